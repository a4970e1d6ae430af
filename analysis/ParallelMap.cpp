#include "analysis/ParallelMap.h"

#include <tbb/blocked_range.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

namespace chua {

int ThreadCount(int threads) { return threads > 0 ? threads : tbb::info::default_concurrency(); }

void ParallelMap(std::size_t count, int threads, const RunControl& control,
                 const std::function<void(std::size_t)>& item) {
  tbb::task_arena arena(ThreadCount(threads));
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

}  // namespace chua
