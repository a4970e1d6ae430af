#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace chua::cli {

// Takes the items of a parallel computation as they finish, in any order and from any
// thread, and hands them to `write` in index order from `first` on, on a thread of its own:
// turning results into text overlaps the computation instead of holding up its workers.
// Items after a gap that never closes (a stopped run) are not written.
template <class T>
class OrderedWriter {
 public:
  OrderedWriter(std::uint64_t first, std::function<void(T&)> write)
      : next_(first), write_(std::move(write)), thread_([this] { Run(); }) {}
  ~OrderedWriter() { Finish(); }
  OrderedWriter(const OrderedWriter&) = delete;
  OrderedWriter& operator=(const OrderedWriter&) = delete;

  void Put(std::uint64_t index, T item) {
    {
      const std::lock_guard lock(mutex_);
      waiting_.emplace(index, std::move(item));
    }
    wake_.notify_one();
  }

  // Writes what can be written, then stops the thread; what `write` touched may be read after.
  void Finish() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return done_ || waiting_.contains(next_); });
      auto it = waiting_.find(next_);
      if (it == waiting_.end()) return;  // done, and the next item will not come
      T item = std::move(it->second);
      waiting_.erase(it);
      lock.unlock();
      write_(item);
      ++next_;
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::uint64_t, T> waiting_;
  std::uint64_t next_;
  bool done_ = false;
  std::function<void(T&)> write_;
  std::thread thread_;
};

}  // namespace chua::cli
