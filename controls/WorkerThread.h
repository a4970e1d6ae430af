#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "model/RunControl.h"

namespace chua {

// Long work of a window on a thread of its own, with the stop flag and progress counter the
// window reads: `work` runs at once on the new thread, then `finished` there, last (a window
// passes one that queues a call to itself). Stop() asks the work to end at its next check;
// the destructor stops it and waits for the thread, so nothing outlives its window.
class WorkerThread {
 public:
  using Work = std::function<void(const RunControl& control)>;

  WorkerThread(Work work, std::function<void()> finished);
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  void Stop() noexcept { stop_.Request(); }
  // Waits for the thread to end; whatever the work wrote is then visible. Idempotent.
  void Wait();
  // How far the work has come, 0 to 1.
  double Fraction() const noexcept { return progress_.Fraction(); }

  // How many workers' threads have been started and not yet waited for, in the program.
  static int Live() noexcept { return live_.load(); }

 private:
  StopFlag stop_;
  Progress progress_;
  std::thread thread_;
  static std::atomic<int> live_;
};

}  // namespace chua
