#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "model/Method.h"
#include "model/RunControl.h"
#include "model/TimeBase.h"
#include "render/TraceInputs.h"

namespace chua {

// What a run computed off the GUI thread leaves: its picture (finished, stopped or drawn up to
// a fault) and the fault's message, if any.
struct TraceResult {
  QImage picture;
  RunEnd end = RunEnd::finished;
  QString fault;  // empty: no fault
};

// One plot window's run on a thread of its own, from a snapshot of the inputs taken when it
// was started. The callbacks run on the worker thread: `partial` now and then with a deep copy
// of the picture drawn so far, `finished` once, last, when the result is ready. Stop() asks
// the run to end at its next check (within a few thousand steps); the destructor stops and
// waits for the thread.
class TraceJob {
 public:
  using PartialCallback = std::function<void(QImage drawnSoFar)>;
  using FinishedCallback = std::function<void()>;

  TraceJob(TraceInputs inputs, Method method, QSize size, PartialCallback partial,
           FinishedCallback finished);
  ~TraceJob();
  TraceJob(const TraceJob&) = delete;
  TraceJob& operator=(const TraceJob&) = delete;

  void Stop() noexcept { stop_.Request(); }
  // Waits for the thread; then the result may be taken. Idempotent.
  void Wait();
  // The result, once Wait() has returned.
  TraceResult TakeResult();
  // How far the run has come, 0 to 1.
  double Fraction() const noexcept { return progress_.Fraction(); }

  // How many jobs' threads have been started and not yet waited for, in the whole program.
  static int LiveThreads() noexcept { return liveThreads_.load(); }

 private:
  void Run(const TraceInputs& inputs, Method method, QSize size);

  StopFlag stop_;
  Progress progress_;
  PartialCallback partial_;
  FinishedCallback finished_;
  TraceResult result_;
  std::thread thread_;
  static std::atomic<int> liveThreads_;
};

}  // namespace chua
