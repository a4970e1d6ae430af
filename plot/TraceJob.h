#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <mutex>
#include <optional>

#include "controls/WorkerThread.h"
#include "model/Method.h"
#include "model/RunControl.h"
#include "render/TraceInputs.h"

namespace chua {

// What a run computed off the GUI thread leaves: its picture (finished, stopped or drawn up to
// a fault) and the fault's message, if any.
struct TraceResult {
  QImage picture;
  RunEnd end = RunEnd::finished;
  QString fault;  // empty: no fault
};

// One plot window's run on a worker thread, from a snapshot of the inputs taken when it was
// started. Now and then the worker leaves a copy of the picture drawn so far, which the
// window takes with TakePartial(); once Finished(), the window takes the result. Stop() asks
// the run to end at its next check (within a few thousand steps); the destructor stops and
// waits.
class TraceJob {
 public:
  TraceJob(TraceInputs inputs, Method method, QSize size);

  void Stop() noexcept { worker_.Stop(); }
  bool Finished() const noexcept { return worker_.Finished(); }
  void Wait() { worker_.Wait(); }
  double Fraction() const noexcept { return worker_.Fraction(); }

  // The picture drawn so far, when a newer one than the last taken is there.
  std::optional<QImage> TakePartial();
  // The result, once Wait() has returned.
  TraceResult TakeResult() { return std::move(result_); }

 private:
  void Run(const TraceInputs& inputs, Method method, QSize size, const RunControl& control);

  std::mutex partialMutex_;
  std::optional<QImage> partial_;  // guarded by partialMutex_
  TraceResult result_;             // the worker's until Wait() returns
  WorkerThread worker_;            // last: it starts once the rest exists, and ends first
};

}  // namespace chua
