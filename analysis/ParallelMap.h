#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>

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

// ParallelMap over [0, count) in consecutive blocks of `block` items, each block finished
// before the next starts: whoever hands the results on in index order waits for at most one
// block of them, however many items there are.
inline void ParallelMapInBlocks(std::size_t count, std::size_t block, int threads,
                                const RunControl& control,
                                const std::function<void(std::size_t)>& item) {
  block = std::max<std::size_t>(block, 1);
  for (std::size_t first = 0; first < count && !control.StopRequested(); first += block)
    ParallelMap(std::min(block, count - first), threads, control,
                [&](std::size_t i) { item(first + i); });
}

}  // namespace chua
