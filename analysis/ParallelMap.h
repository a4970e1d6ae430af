#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>

#include "analysis/Sweep.h"
#include "model/FloatError.h"
#include "model/RunControl.h"

namespace chua {

// The number of threads that `threads` asks for: itself when positive, otherwise every core.
int ThreadCount(int threads);

// Calls item(i) once for every i in [0, count) on `threads` threads (0: every core; at most
// oneTBB's limit, every core unless the program sets another), each
// call on one thread and no two calls sharing anything through this function. Items not yet
// started when control's stop is requested are skipped. `item` must not throw.
void ParallelMap(std::size_t count, int threads, const RunControl& control,
                 const std::function<void(std::size_t)>& item);

// How a map hands on its finished results: one call at a time (the receiver may keep state
// unguarded), or from the items' threads as each finishes, several at once (the receiver
// guards itself, and what it does with a result, such as turning it into text, runs in
// parallel instead of one result after another).
enum class Delivery { serial, concurrent };

// One computation over the items of `items`, each a function of its index alone, so that the
// results do not depend on the threads: `compute(r)` fills in the result r of item r.index
// (false when the run was stopped during it), on `threads` threads (see ParallelMap), in
// consecutive blocks of `block` items, each block finished before the next starts. Each item
// starts with the thread's fault flags cleared, and an exception leaving it becomes its
// result's fault (with what compute had filled in), so that a failing item ends itself alone.
// `deliver` gets each finished result, one call at a time, in the order they finish, block
// after block: whoever hands them on in index order waits for at most one block of them,
// however many items there are. Items cut short by a stop are not delivered. The progress
// total is `cost` units an item. Result has the members `index` and `fault` (a message).
template <class Result>
RunEnd MapItems(ItemRange items, std::size_t block, int threads, std::uint64_t cost,
                const RunControl& control, const std::function<bool(Result&)>& compute,
                const std::function<void(Result)>& deliver,
                Delivery delivery = Delivery::serial) {
  const std::uint64_t count = items.last - items.first;
  if (control.progress != nullptr) control.progress->SetTotal(count * cost);
  block = std::max<std::size_t>(block, 1);
  std::mutex serial;
  std::atomic<std::uint64_t> delivered = 0;
  for (std::uint64_t first = 0; first < count && !control.StopRequested(); first += block) {
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(block, count - first));
    ParallelMap(size, threads, control, [&](std::size_t k) {
      Result result;
      result.index = items.first + first + k;
      ClearFloatFlags();  // the fault flags belong to the thread
      try {
        if (!compute(result)) return;
      } catch (const std::exception& e) {
        result.fault = e.what();
      }
      if (delivery == Delivery::concurrent) {
        deliver(std::move(result));
      } else {
        const std::lock_guard lock(serial);
        deliver(std::move(result));
      }
      ++delivered;
    });
  }
  return delivered == count ? RunEnd::finished : RunEnd::stopped;
}

}  // namespace chua
