#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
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
// Items after a gap that never closes (a stopped run) are not written. At most `hold` items
// wait: Put waits for the writing beyond that, so that a slow reader of the output holds up
// the work instead of letting it pile up (the work must hand the items on in blocks of at
// most `hold` consecutive ones, each block whole before the next begins, or Put may wait for
// ever).
template <class T>
class OrderedWriter {
 public:
  OrderedWriter(std::uint64_t first, std::function<void(T&)> write,
                std::size_t hold = static_cast<std::size_t>(-1))
      : next_(first),
        hold_(std::max<std::size_t>(hold, 1)),
        write_(std::move(write)),
        thread_([this] { Run(); }) {}
  ~OrderedWriter() { Finish(); }
  OrderedWriter(const OrderedWriter&) = delete;
  OrderedWriter& operator=(const OrderedWriter&) = delete;

  void Put(std::uint64_t index, T item) {
    {
      std::unique_lock lock(mutex_);
      written_.wait(lock, [&] { return waiting_.size() < hold_ || done_; });
      waiting_.emplace(index, std::move(item));
      most_ = std::max(most_, waiting_.size());
    }
    wake_.notify_one();
  }

  // The most items that ever waited at once.
  std::size_t MostWaiting() {
    const std::lock_guard lock(mutex_);
    return most_;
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
      written_.notify_all();
      lock.unlock();
      write_(item);
      ++next_;
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  std::map<std::uint64_t, T> waiting_;
  std::uint64_t next_;
  std::size_t hold_;
  std::size_t most_ = 0;
  bool done_ = false;
  std::function<void(T&)> write_;
  std::thread thread_;
};

}  // namespace chua::cli
