#pragma once

#include <atomic>
#include <cstdint>

namespace chua {

// A request to stop long work, set from any thread or from a signal handler (one lock-free
// atomic store); the work polls it at boundaries where stopping leaves a clean result.
class StopFlag {
 public:
  void Request() noexcept { stop_.store(true, std::memory_order_relaxed); }
  bool Requested() const noexcept { return stop_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> stop_{false};
};
static_assert(std::atomic<bool>::is_always_lock_free);

// How far long work has come, in units the work chooses (steps, periods, values); written by
// the workers, read by whoever shows it.
class Progress {
 public:
  void SetTotal(std::uint64_t total) noexcept { total_.store(total, std::memory_order_relaxed); }
  void Add(std::uint64_t units = 1) noexcept { done_.fetch_add(units, std::memory_order_relaxed); }
  std::uint64_t Done() const noexcept { return done_.load(std::memory_order_relaxed); }
  std::uint64_t Total() const noexcept { return total_.load(std::memory_order_relaxed); }
  // Done over total, within [0, 1]; 0 while the total is unknown.
  double Fraction() const noexcept {
    const std::uint64_t total = Total();
    if (total == 0) return 0.0;
    const std::uint64_t done = Done();
    return done >= total ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
  }

 private:
  std::atomic<std::uint64_t> done_{0};
  std::atomic<std::uint64_t> total_{0};
};

// What the caller of long work hands in: where to look for a stop request and where to count
// progress. Either may be absent.
struct RunControl {
  const StopFlag* stop = nullptr;
  Progress* progress = nullptr;

  bool StopRequested() const noexcept { return stop != nullptr && stop->Requested(); }
  void Advance(std::uint64_t units = 1) const noexcept {
    if (progress != nullptr) progress->Add(units);
  }
};

// How many steps a run takes between two looks at its control: often enough to stop within a
// millisecond, rarely enough that the look costs nothing measurable.
inline constexpr std::uint32_t kStepsPerCheck = 4096;

// How long work ended when it did not fail: stopping on request is an outcome, not an error.
enum class RunEnd { finished, stopped };

}  // namespace chua
