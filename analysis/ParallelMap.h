#pragma once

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

}  // namespace chua
