// The exact solution against the Euler run on the same grid, and the stroboscopic stepping
// (one state per source period) that the analysis uses.
#include <benchmark/benchmark.h>

#include "model/Euler.h"
#include "model/Exact.h"

namespace {

using chua::CircuitParams;
using chua::CircuitState;

void SetPer(benchmark::State& state, const char* name, std::int64_t units) {
  state.counters[name] =
      benchmark::Counter(static_cast<double>(units) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <bool exact>
void BM_DefaultRunOnTheEulerGrid(benchmark::State& state) {
  const CircuitParams p;
  const chua::TimeBase tb = chua::MakeTimeBase(p, p.pontos);
  std::int64_t states = 0;
  for (auto _ : state) {
    CircuitState last;
    states = 0;
    auto keep = [&](const CircuitState& s) {
      last = s;
      ++states;
    };
    if constexpr (exact)
      chua::ExactRun(p, tb, keep);
    else
      chua::EulerRun(p, tb, keep);
    benchmark::DoNotOptimize(last);
  }
  state.counters["states"] = static_cast<double>(states);
  SetPer(state, "ns_per_state", states);
}
BENCHMARK(BM_DefaultRunOnTheEulerGrid<false>)->Name("EulerRun")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultRunOnTheEulerGrid<true>)->Name("ExactRun")->Unit(benchmark::kMillisecond);

// 1,000 periods of a circuit from its start, one Advance per period.
void PeriodByPeriod(benchmark::State& state, const CircuitParams& p) {
  const chua::ExactFlow flow(p);
  constexpr int kPeriods = 1000;
  for (auto _ : state) {
    CircuitState s = chua::InitialState(p);
    for (int k = 1; k <= kPeriods; ++k)
      s = flow.Advance(s, static_cast<long double>(k) * flow.Period());
    benchmark::DoNotOptimize(s);
  }
  state.counters["us_per_period"] =
      benchmark::Counter(1e6 / kPeriods * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The default circuit.
void BM_ExactPeriodByPeriod(benchmark::State& state) { PeriodByPeriod(state, CircuitParams{}); }
BENCHMARK(BM_ExactPeriodByPeriod)->Unit(benchmark::kMillisecond);

// The period-1 orbit of examples/periodo-1.cha (F = 0.5), started on it.
void BM_ExactPeriodByPeriodPeriodOne(benchmark::State& state) {
  PeriodByPeriod(state, CircuitParams{.F = 0.5L, .iL0 = -0.317750027805691L,
                                      .vC0 = 1.20171440252041L});
}
BENCHMARK(BM_ExactPeriodByPeriodPeriodOne)->Unit(benchmark::kMillisecond);

// F = 1.2: a periodic motion crossing a break point four times a period.
void BM_ExactPeriodByPeriodStrongSource(benchmark::State& state) {
  PeriodByPeriod(state, CircuitParams{.F = 1.2L});
}
BENCHMARK(BM_ExactPeriodByPeriodStrongSource)->Unit(benchmark::kMillisecond);

// The same with the tangent map and the trace integral carried along.
void BM_ExactPeriodByPeriodWithTangent(benchmark::State& state) {
  const CircuitParams p;
  const chua::ExactFlow flow(p);
  constexpr int kPeriods = 1000;
  for (auto _ : state) {
    CircuitState s = chua::InitialState(p);
    chua::Tangent J;
    long double trace = 0;
    for (int k = 1; k <= kPeriods; ++k)
      s = flow.Advance(s, static_cast<long double>(k) * flow.Period(), J, &trace);
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(J);
  }
  state.counters["us_per_period"] =
      benchmark::Counter(1e6 / kPeriods * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ExactPeriodByPeriodWithTangent)->Unit(benchmark::kMillisecond);

// Preparing a flow: the three pieces' propagators from MPFR.
void BM_ExactFlowPreparation(benchmark::State& state) {
  const CircuitParams p;
  for (auto _ : state) {
    chua::ExactFlow flow(p);
    benchmark::DoNotOptimize(flow);
  }
}
BENCHMARK(BM_ExactFlowPreparation)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
