// The map commands whole, in process: the analysis, the rows' text, the writing and the
// picture, as `chua-sim bifurcation` and `plane` run them; the argument is the number of
// threads (0: all). Against the analysis alone (analysis_bench), the difference is what the
// command adds after and around the work.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/ParallelMap.h"
#include "cli/AnalysisCommands.h"

namespace {

// Runs one command with its rows (and any other output) going nowhere.
void RunCommand(benchmark::State& state,
                int (*command)(const std::vector<std::string>&, std::FILE*, std::FILE*),
                std::vector<std::string> args) {
  const int threads = chua::ThreadCount(static_cast<int>(state.range(0)));
  args.insert(args.end(), {"--threads", std::to_string(threads), "--quiet"});
  std::FILE* out = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    const int status = command(args, out, out);
    if (status != 0) state.SkipWithError("the command failed");
  }
  std::fclose(out);
  state.counters["threads"] = threads;
}

std::string Picture(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

// 800 values of F from 0.1 to 1.0, 200 transient and 100 sampled periods each, exact method.
void BM_BifurcationCommand(benchmark::State& state) {
  RunCommand(state, chua::cli::BifurcationCommand,
             {"--param", "F", "--from", "0.1", "--to", "1.0", "--count", "800"});
}
BENCHMARK(BM_BifurcationCommand)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with its picture.
void BM_BifurcationCommandWithPicture(benchmark::State& state) {
  const std::string png = Picture("chua-command-bench-diagram.png");
  RunCommand(state, chua::cli::BifurcationCommand,
             {"--param", "F", "--from", "0.1", "--to", "1.0", "--count", "800", "--png", png});
  std::filesystem::remove(png);
}
BENCHMARK(BM_BifurcationCommandWithPicture)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A 30 x 20 plane of F and w with its picture.
void BM_PlaneCommand(benchmark::State& state) {
  const std::string png = Picture("chua-command-bench-plane.png");
  RunCommand(state, chua::cli::PlaneCommand,
             {"--x", "F", "0.1", "1.0", "30", "--y", "w", "0.5", "1.5", "20", "--png", png});
  std::filesystem::remove(png);
}
BENCHMARK(BM_PlaneCommand)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
