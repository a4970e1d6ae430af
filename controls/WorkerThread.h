#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "model/RunControl.h"

namespace chua {

// Long work of a window on a thread of its own, with the stop flag and progress counter the
// window reads. `work` runs at once on the new thread. The window polls Finished() from its
// own thread (a timer) and then takes the work's results, so that nothing crosses between
// the threads but these atomics and what Wait() publishes. Stop() asks the work to end at
// its next check; the destructor stops it and waits for the thread, so nothing outlives its
// window.
class WorkerThread {
 public:
  using Work = std::function<void(const RunControl& control)>;

  explicit WorkerThread(Work work);
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  void Stop() noexcept { stop_.Request(); }
  // Whether the work has returned; Wait() then returns at once.
  bool Finished() const noexcept { return finished_.load(std::memory_order_acquire); }
  // Waits for the thread to end; whatever the work wrote is then visible. Idempotent.
  void Wait();
  // How far the work has come, 0 to 1.
  double Fraction() const noexcept { return progress_.Fraction(); }

  // How many workers' threads have been started and not yet waited for, in the program.
  static int Live() noexcept { return live_.load(); }

 private:
  StopFlag stop_;
  Progress progress_;
  std::atomic<bool> finished_{false};
  std::thread thread_;
  static std::atomic<int> live_;
};

}  // namespace chua
