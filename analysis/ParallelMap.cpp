#include "analysis/ParallelMap.h"

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>

#if defined(__SANITIZE_THREAD__)
#include <atomic>
#include <thread>
#include <vector>
#endif

namespace chua {

int ThreadCount(int threads) { return threads > 0 ? threads : tbb::info::default_concurrency(); }

#if defined(__SANITIZE_THREAD__)

// ThreadSanitizer cannot see oneTBB's own synchronisation (the library is not instrumented),
// so it would report every hand-over from the caller to a worker. Under it the same map runs
// on plain threads taking the next index in turn, whose start and join it does see, so that
// what it checks is the items' own sharing.
void ParallelMap(std::size_t count, int threads, const RunControl& control,
                 const std::function<void(std::size_t)>& item) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) {
      if (control.StopRequested()) return;
      item(i);
    }
  };
  std::vector<std::thread> workers;
  for (int t = 1; t < ThreadCount(threads); ++t) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
}

#else

void ParallelMap(std::size_t count, int threads, const RunControl& control,
                 const std::function<void(std::size_t)>& item) {
  // oneTBB runs at most its own limit of threads (every core unless told otherwise) and warns
  // of an arena asking more; more threads could not change the results anyway.
  const auto most = tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism);
  tbb::task_arena arena(static_cast<int>(std::min<std::size_t>(ThreadCount(threads), most)));
  arena.execute([&] {
    // One item per task: items are long (hundreds of periods) and of uneven cost.
    tbb::parallel_for(
        tbb::blocked_range<std::size_t>(0, count, 1),
        [&](const tbb::blocked_range<std::size_t>& range) {
          for (std::size_t i = range.begin(); i != range.end(); ++i) {
            if (control.StopRequested()) return;
            item(i);
          }
        },
        tbb::simple_partitioner());
  });
}

#endif

}  // namespace chua
