// The analysis's cost per source period: stroboscopic stepping of the exact flow (plain and
// with the tangent map), the fixed-step sections for comparison, the Lyapunov exponents of the
// default circuit, the orbit diagram over F on one thread and on all, and the periodic-orbit
// solver: one Newton step against two periods of plain stepping, and a continued branch.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "analysis/Attractor.h"
#include "analysis/Continuation.h"
#include "analysis/OrbitDiagram.h"
#include "analysis/OrbitRun.h"
#include "analysis/ParallelMap.h"
#include "analysis/PeriodicOrbit.h"
#include "model/Method.h"
#include "model/Sampler.h"

namespace {

using chua::CircuitParams;
using chua::CircuitState;

void SetPerPeriod(benchmark::State& state, std::int64_t periods) {
  state.counters["us_per_period"] = benchmark::Counter(
      static_cast<double>(periods) * static_cast<double>(state.iterations()) * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 100 transient and 1,000 sampled periods of the default circuit.
constexpr chua::SectionSettings kSection{.transient = 100, .periods = 1000};

// The sampler of the default circuit at phase 0 through the method table, as RunOrbit makes it.
std::unique_ptr<chua::Sampler> SampleMethod(chua::Method method) {
  return chua::MethodOf(method).sampler(CircuitParams{}, 0.0L);
}

template <class MakeSampler>
void Section(benchmark::State& state, MakeSampler make, bool exponents,
             chua::SectionSettings settings = kSection) {
  for (auto _ : state) {
    const std::unique_ptr<chua::Sampler> sampler = make();
    CircuitState last;
    const chua::OrbitEnd end = chua::RunSampled(
        *sampler, settings, exponents, {}, [&](std::uint64_t, const CircuitState& s) { last = s; });
    benchmark::DoNotOptimize(last);
    benchmark::DoNotOptimize(end);
  }
  SetPerPeriod(state, static_cast<std::int64_t>(chua::OrbitPeriods(settings)));
}

void BM_ExactSection(benchmark::State& state) {
  Section(
      state, [] { return SampleMethod(chua::Method::exact); }, false);
}
BENCHMARK(BM_ExactSection)->Unit(benchmark::kMillisecond);

void BM_ExactSectionWithTangent(benchmark::State& state) {
  Section(
      state, [] { return SampleMethod(chua::Method::exact); }, true);
}
BENCHMARK(BM_ExactSectionWithTangent)->Unit(benchmark::kMillisecond);

void BM_TrapezoidSection(benchmark::State& state) {
  Section(
      state, [] { return SampleMethod(chua::Method::trapezoid); }, false);
}
BENCHMARK(BM_TrapezoidSection)->Unit(benchmark::kMillisecond);

void BM_EulerSection(benchmark::State& state) {
  Section(state, [] { return SampleMethod(chua::Method::euler); }, false,
          {.transient = 10, .periods = 100});
}
BENCHMARK(BM_EulerSection)->Unit(benchmark::kMillisecond);

// The Lyapunov exponents of the default circuit from 200 transient and 100,000 periods.
void BM_ExactLyapunov(benchmark::State& state) {
  Section(state, [] { return SampleMethod(chua::Method::exact); }, true,
          {.transient = 200, .periods = 100000});
}
BENCHMARK(BM_ExactLyapunov)->Unit(benchmark::kMillisecond)->Iterations(3);

// The default circuit's period-1 saddle, near which the orbit benchmarks work.
constexpr long double kSaddle[2] = {1.92917509961539656L, -2.89751062200674679L};

// One Newton step's work: P with its tangent, the trace integral and the pieces entered
// (the 2×2 solve beside it is a few operations).
void BM_OrbitNewtonStep(benchmark::State& state) {
  const chua::StroboscopicMap map(CircuitParams{}, 0.0L);
  for (auto _ : state) {
    chua::StroboscopicMap::Image image = map.Apply(kSaddle, 1);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_OrbitNewtonStep)->Unit(benchmark::kMicrosecond);

// Two source periods of plain stepping from the same state, the yardstick of a step.
void BM_TwoPeriodsStepping(benchmark::State& state) {
  const chua::ExactFlow flow{CircuitParams{}};
  for (auto _ : state) {
    CircuitState s{0.0L, kSaddle[0], kSaddle[1], 0.0L};
    s = flow.Advance(s, flow.Period());
    s = flow.Advance(s, 2.0L * flow.Period());
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_TwoPeriodsStepping)->Unit(benchmark::kMicrosecond);

// The whole solve of the saddle from a guess 0.01 off: the flow's preparation, five steps
// and the orbit's figures.
void BM_OrbitFromGuess(benchmark::State& state) {
  const chua::CircuitState guess{0.0L, kSaddle[0] + 0.01L, kSaddle[1] - 0.01L, 0.0L};
  for (auto _ : state) {
    std::optional<chua::PeriodicOrbit> orbit =
        chua::FindPeriodicOrbit(CircuitParams{}, guess, chua::OrbitSettings{});
    benchmark::DoNotOptimize(orbit);
  }
}
BENCHMARK(BM_OrbitFromGuess)->Unit(benchmark::kMicrosecond);

// The start-up circuit's period-1 branch over F from 0.5 to 0.6 with steps of at most 0.001,
// its period doubling located; the time per point is the figure.
void BM_ContinueBranch(benchmark::State& state) {
  chua::ContinuationSettings s;
  s.from = 0.5L;
  s.to = 0.6L;
  s.maxStep = 0.001L;
  std::size_t points = 0;
  for (auto _ : state) {
    const chua::Branch branch = chua::ContinueBranch(CircuitParams{}, &CircuitParams::F,
                                                     std::nullopt, s);
    points = branch.points.size();
    benchmark::DoNotOptimize(branch);
  }
  state.counters["points"] = static_cast<double>(points);
  state.counters["ms_per_point"] = benchmark::Counter(
      static_cast<double>(points) * static_cast<double>(state.iterations()) * 1e-3,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ContinueBranch)->Unit(benchmark::kMillisecond);

}  // namespace

// The orbit diagram of the default circuit over F: 400 values from 0.1 to 0.9, 200 transient
// and 100 sampled periods each, exact method; the argument is the number of threads (0: all).
void BM_OrbitDiagram(benchmark::State& state) {
  chua::DiagramSettings s;
  s.sweep = {&CircuitParams::F, 0.1L, 0.9L, 400};
  s.section = {.transient = 200, .periods = 100};
  s.threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::uint64_t samples = 0;
    chua::OrbitDiagram(CircuitParams{}, chua::Method::exact, s, {},
                       [&](chua::CircuitResult v) { samples += v.samples.size(); });
    benchmark::DoNotOptimize(samples);
  }
  state.counters["threads"] = chua::ThreadCount(s.threads);
}
BENCHMARK(BM_OrbitDiagram)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The basins of two coexisting cycles (F = 0.58, a symmetric pair of period 2): 400 × 400
// initial states over iL0 in [−3, 3] and vC0 in [−4, 4], at most 200 + 50 periods each, on
// every core; the argument is the circuit's F times 100 (61: a period-3 cycle beside a
// chaotic set, whose states all run the whole 250 periods).
void BM_BasinMap(benchmark::State& state) {
  const CircuitParams p{.F = static_cast<long double>(state.range(0)) / 100.0L};
  chua::StateGrid grid;
  grid.x = {&CircuitParams::iL0, -3.0L, 3.0L, 400};
  grid.y = {&CircuitParams::vC0, -4.0L, 4.0L, 400};
  chua::AttractorSettings settings;
  settings.section = {.transient = 200, .periods = 50};
  settings.scale = 4.0L;
  for (auto _ : state) {
    std::uint64_t periods = 0;
    chua::BasinMap(p, grid, settings, {}, [&](const chua::BasinPoint& b) { periods += b.periods; });
    state.counters["periods_per_state"] = static_cast<double>(periods) / 160000.0;
  }
}
BENCHMARK(BM_BasinMap)
    ->Arg(58)
    ->Arg(61)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
