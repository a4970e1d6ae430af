// The cosine (and the sine) against the C library's: one call waiting on the previous
// result, independent calls, and the start-up Euler run with each; the same chain of calls
// in binades up to 2^63; a long Euler run whose w·t passes 2^20, timed on each side; and
// the number of arguments of such a run that the fast path leaves to MPFR.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/Cosine.h"
#include "model/CosineFastPath.h"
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

// The same chain with arguments in [2^e, 2^(e+1)), spaced as the start-up run spaces them
// relative to a table step (about 2/5 of π/512) but scaled to the binade.
template <long double (*cosine)(long double)>
void BM_CosineLatencyInBinade(benchmark::State& state) {
  const long double low = std::ldexp(1.0L, static_cast<int>(state.range(0)));
  const long double spacing = low * 0x1p-12L;
  long double x = low * 1.25L;
  for (auto _ : state) {
    x = x + spacing + cosine(x) * (spacing * 0x1p-20L);
    if (x > 2 * low * 0.9375L) x = low * 1.25L;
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

// The start-up circuit run for 300,000 source periods at 100 points per period, as a user's
// long transient: w·t passes 2^20 after about 166,886 periods. ns_per_step_below and
// ns_per_step_above time the steps on either side.
void BM_EulerRunAcrossTwoTo20(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  CircuitParams p;
  p.ciclos = 300000;
  p.pontos = 100;
  const chua::TimeBase tb = chua::MakeTimeBase(p, p.pontos);
  double below = 0, above = 0;
  std::int64_t stepsBelow = 0, stepsAbove = 0;
  for (auto _ : state) {
    std::int64_t step = -1, crossing = -1;
    Clock::time_point crossed;
    const Clock::time_point start = Clock::now();
    chua::EulerRun(p, tb, [&](const CircuitState& s) {
      ++step;
      if (crossing < 0 && p.w * s.t >= 0x1p20L) {
        crossing = step;
        crossed = Clock::now();
      }
    });
    const Clock::time_point end = Clock::now();
    below += std::chrono::duration<double, std::nano>(crossed - start).count();
    above += std::chrono::duration<double, std::nano>(end - crossed).count();
    stepsBelow += crossing;
    stepsAbove += step - crossing;
  }
  state.counters["ns_per_step_below"] = below / static_cast<double>(stepsBelow);
  state.counters["ns_per_step_above"] = above / static_cast<double>(stepsAbove);
}

// How many of that long run's arguments w·t the fast path leaves to MPFR, for the cosine
// and for the sine (one pass; the count does not depend on timing).
void BM_FallbacksOnLongRun(benchmark::State& state) {
  CircuitParams p;
  p.ciclos = 300000;
  p.pontos = 100;
  const chua::TimeBase tb = chua::MakeTimeBase(p, p.pontos);
  std::int64_t arguments = 0, cosine = 0, sine = 0;
  for (auto _ : state) {
    arguments = cosine = sine = 0;
    chua::EulerRun(p, tb, [&](const CircuitState& s) {
      const long double x = p.w * s.t;
      ++arguments;
      cosine += !chua::FastCosine(x).has_value();
      sine += !chua::FastSine(x).has_value();
    });
  }
  state.counters["arguments"] = static_cast<double>(arguments);
  state.counters["cosine_fallbacks"] = static_cast<double>(cosine);
  state.counters["sine_fallbacks"] = static_cast<double>(sine);
}

BENCHMARK(BM_CosineLatency<chua::Cosine>)->Name("BM_CosineLatency");
BENCHMARK(BM_CosineLatency<CLibCosine>)->Name("BM_CLibCosineLatency");
BENCHMARK(BM_CosineLatency<chua::Sine>)->Name("BM_SineLatency");
BENCHMARK(BM_CosineLatencyInBinade<chua::Cosine>)
    ->Name("BM_CosineLatencyInBinade")
    ->Arg(0)
    ->Arg(19)
    ->Arg(20)
    ->Arg(40)
    ->Arg(62);
BENCHMARK(BM_CosineLatencyInBinade<chua::Sine>)->Name("BM_SineLatencyInBinade")->Arg(0)->Arg(40);
BENCHMARK(BM_CosineThroughput<chua::Cosine>)->Name("BM_CosineThroughput");
BENCHMARK(BM_CosineThroughput<CLibCosine>)->Name("BM_CLibCosineThroughput");
BENCHMARK(BM_EulerRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EulerRunWithCLibCosine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EulerRunRatio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EulerRunAcrossTwoTo20)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FallbacksOnLongRun)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
