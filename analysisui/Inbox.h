#pragma once

#include <mutex>
#include <utility>
#include <vector>

namespace chua {

// Results handed from a worker to the GUI thread: the worker puts, the GUI takes all there
// are when it next looks.
template <class T>
class Inbox {
 public:
  void Put(T item) {
    const std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
  }
  std::vector<T> Take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(items_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<T> items_;
};

}  // namespace chua
