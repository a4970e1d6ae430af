// ParallelMap on plain std::threads, for the ThreadSanitizer build only
// (CHUA_PARALLEL_MAP_THREADS). Debian's oneTBB is not built with the sanitizer, so the hand-over of
// a task from one thread to another inside it is invisible and every value a task reads looks like
// a race. Here each hand-over is a thread start, a join or an atomic the sanitizer sees, and what
// it checks is the items' own sharing: the prepared circuit, the progress counter, the stop flag,
// the delivery.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "analysis/ParallelMap.h"

namespace chua {

int ThreadCount(int threads) {
  if (threads > 0) return threads;
  cpu_set_t cpus;
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) return std::max(1, CPU_COUNT(&cpus));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void ParallelMap(std::size_t count, int threads, const RunControl& control,
                 const std::function<void(std::size_t)>& item) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
      if (control.StopRequested()) return;
      item(i);
    }
  };
  const std::size_t helpers =
      std::min(static_cast<std::size_t>(ThreadCount(threads)), std::max<std::size_t>(count, 1)) - 1;
  std::vector<std::thread> pool;
  pool.reserve(helpers);
  for (std::size_t t = 0; t < helpers; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

}  // namespace chua
