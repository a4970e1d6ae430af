#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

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
// started. The callbacks run on the worker thread: `partial` now and then with a deep copy of
// the picture drawn so far, `finished` once, last, when the result is ready. Stop() asks the
// run to end at its next check (within a few thousand steps); the destructor stops and waits.
class TraceJob {
 public:
  using PartialCallback = std::function<void(QImage drawnSoFar)>;

  TraceJob(TraceInputs inputs, Method method, QSize size, PartialCallback partial,
           std::function<void()> finished);

  void Stop() noexcept { worker_.Stop(); }
  void Wait() { worker_.Wait(); }
  // The result, once Wait() has returned.
  TraceResult TakeResult() { return std::move(result_); }
  double Fraction() const noexcept { return worker_.Fraction(); }

 private:
  void Run(const TraceInputs& inputs, Method method, QSize size, const RunControl& control);

  PartialCallback partial_;
  TraceResult result_;
  WorkerThread worker_;  // last: it starts once the rest exists, and ends before it goes
};

}  // namespace chua
