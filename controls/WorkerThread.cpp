/*
 * Runs the work on its own thread and counts in live_ the threads not yet joined.
 */
#include "controls/WorkerThread.h"

namespace chua {

std::atomic<int> WorkerThread::live_{0};

WorkerThread::WorkerThread(Work work) {
  live_.fetch_add(1);
  thread_ = std::thread([this, work = std::move(work)] {
    work(RunControl{&stop_, &progress_});
    finished_.store(true, std::memory_order_release);
  });
}

WorkerThread::~WorkerThread() {
  Stop();
  Wait();
}

void WorkerThread::Wait() {
  // A second Wait(), such as the destructor's, stops here, so live_ drops once per worker.
  if (!thread_.joinable()) return;
  thread_.join();
  live_.fetch_sub(1);
}

}  // namespace chua
