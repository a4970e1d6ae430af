// The cosine (and the sine) against the C library's: one call waiting on the previous
// result, independent calls, and the start-up Euler run with each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/Euler.h"

namespace {

using chua::CircuitParams;
using chua::CircuitState;

// The cosine the program used before, kept here only as the yardstick.
long double CLibCosine(long double x) {
  if (std::fabs(x) >= 0x1p63L) return 0.0L;
  return std::cos(x);
}

// The start-up run's argument spacing, w·dt, and its largest argument, w·tmax.
constexpr long double kRunSpacing = 6.2838e-4L;
constexpr long double kRunEnd = 628.32L;

// Each argument depends on the previous result, so calls cannot overlap.
template <long double (*cosine)(long double)>
void BM_CosineLatency(benchmark::State& state) {
  long double x = 0.0L;
  for (auto _ : state) {
    x = x + kRunSpacing + cosine(x) * 0x1p-40L;
    if (x > kRunEnd) x -= kRunEnd;
  }
  benchmark::DoNotOptimize(x);
  state.SetItemsProcessed(state.iterations());
}

// Independent calls over the start-up run's arguments.
template <long double (*cosine)(long double)>
void BM_CosineThroughput(benchmark::State& state) {
  std::vector<long double> arguments(4096);
  for (std::size_t i = 0; i < arguments.size(); ++i)
    arguments[i] = kRunSpacing * 243.0L * static_cast<long double>(i);
  for (auto _ : state) {
    long double sum = 0.0L;
    for (long double x : arguments) sum += cosine(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(arguments.size()));
}

// EulerRun's loop with the C library's cosine for vin, step for step the same arithmetic.
template <class Consumer>
void EulerRunWithCLibCosine(const CircuitParams& p, const chua::TimeBase& tb, Consumer&& consume) {
  chua::RequireRunEnds(tb);
  CircuitState state = chua::InitialState(p);
  consume(std::as_const(state));
  chua::ClearFloatFlags();
  const long double dt = tb.dt;
  while (state.t <= tb.tmax) {
    CircuitState next;
    next.iL = chua::EulerCurrent(p, dt, state);
    next.vC = chua::EulerVoltage(p, dt, state);
    next.t = state.t + dt;
    next.vin = CLibCosine(p.w * next.t) * p.F;
    chua::Settle(next);
    if (unsigned flags = chua::PendingFloatFlags()) [[unlikely]]
      chua::ThrowFloatError(flags);
    state = next;
    consume(std::as_const(state));
  }
}

CircuitState RunEuler() {
  const CircuitParams p;
  const chua::TimeBase tb = chua::MakeTimeBase(p, p.pontos);
  CircuitState last;
  chua::EulerRun(p, tb, [&](const CircuitState& s) { last = s; });
  return last;
}

CircuitState RunEulerWithCLibCosine() {
  const CircuitParams p;
  const chua::TimeBase tb = chua::MakeTimeBase(p, p.pontos);
  CircuitState last;
  EulerRunWithCLibCosine(p, tb, [&](const CircuitState& s) { last = s; });
  return last;
}

void BM_EulerRun(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RunEuler());
}

void BM_EulerRunWithCLibCosine(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RunEulerWithCLibCosine());
}

// Both runs in turn within one benchmark; `ratio` is the time of the run with Cosine over
// the time of the run with the C library's cosine.
void BM_EulerRunRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{}, clib{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(RunEuler());
    const Clock::time_point middle = Clock::now();
    benchmark::DoNotOptimize(RunEulerWithCLibCosine());
    ours += middle - start;
    clib += Clock::now() - middle;
  }
  state.counters["ratio"] =
      std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(clib).count();
}

BENCHMARK(BM_CosineLatency<chua::Cosine>)->Name("BM_CosineLatency");
BENCHMARK(BM_CosineLatency<CLibCosine>)->Name("BM_CLibCosineLatency");
BENCHMARK(BM_CosineLatency<chua::Sine>)->Name("BM_SineLatency");
BENCHMARK(BM_CosineThroughput<chua::Cosine>)->Name("BM_CosineThroughput");
BENCHMARK(BM_CosineThroughput<CLibCosine>)->Name("BM_CLibCosineThroughput");
BENCHMARK(BM_EulerRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EulerRunWithCLibCosine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EulerRunRatio)->Unit(benchmark::kMillisecond);

}  // namespace
