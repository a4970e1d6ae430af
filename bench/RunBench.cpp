// Time per step of the start-up runs, against a bare loop of the same arithmetic and against
// the same Euler step in plain double.
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/Euler.h"
#include "model/Method.h"
#include "model/Trapezoid.h"

namespace {

using chua::CircuitParams;
using chua::CircuitState;

void SetPerStep(benchmark::State& state, std::int64_t steps) {
  state.counters["ns_per_step"] =
      benchmark::Counter(static_cast<double>(steps) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EulerRun(benchmark::State& state) {
  const CircuitParams p;
  const chua::TimeBase tb = chua::MakeTimeBase(p, p.pontos);
  std::int64_t steps = 0;
  for (auto _ : state) {
    CircuitState last;
    steps = -1;
    chua::EulerRun(p, tb, [&](const CircuitState& s) {
      last = s;
      ++steps;
    });
    benchmark::DoNotOptimize(last);
  }
  SetPerStep(state, steps);
}

void BM_TrapezoidRun(benchmark::State& state) {
  const CircuitParams p;
  const chua::TimeBase tb = chua::MakeTimeBase(p, p.pct);
  std::int64_t steps = 0;
  for (auto _ : state) {
    CircuitState last;
    steps = -1;
    chua::TrapezoidRun(p, tb, [&](const CircuitState& s) {
      last = s;
      ++steps;
    });
    benchmark::DoNotOptimize(last);
  }
  SetPerStep(state, steps);
}

// The same run watching a stop flag and counting progress, as the windows and chua-sim run it.
void BM_EulerRunControlled(benchmark::State& state) {
  const CircuitParams p;
  const chua::TimeBase tb = chua::MakeTimeBase(p, p.pontos);
  std::int64_t steps = 0;
  chua::StopFlag stop;
  chua::Progress progress;
  for (auto _ : state) {
    CircuitState last;
    steps = -1;
    chua::EulerRun(p, tb, chua::RunControl{&stop, &progress}, [&](const CircuitState& s) {
      last = s;
      ++steps;
    });
    benchmark::DoNotOptimize(last);
  }
  SetPerStep(state, steps);
}

// A run of each method through the method table, as chua-sim and the windows start it: the
// consumer is reached by one indirect call a state (against BM_EulerRun and BM_TrapezoidRun).
void BM_MethodRun(benchmark::State& state, chua::Method method) {
  const CircuitParams p;
  const chua::TimeBase tb = chua::MethodTimeBase(p, method);
  std::int64_t steps = 0;
  for (auto _ : state) {
    CircuitState last;
    steps = -1;
    chua::RunMethod(method, p, tb, [&](const CircuitState& s) {
      last = s;
      ++steps;
    });
    benchmark::DoNotOptimize(last);
  }
  SetPerStep(state, steps);
}

// The reference for the library's overhead: the same operations written out by hand, with
// one fault test per step.
void BM_EulerBareLoop(benchmark::State& state) {
  const CircuitParams p;
  const chua::TimeBase tb = chua::MakeTimeBase(p, p.pontos);
  std::int64_t steps = 0;
  for (auto _ : state) {
    long double t = 0, iL = p.iL0, vC = p.vC0, vin = p.F;
    steps = 0;
    chua::ClearFloatFlags();
    while (t <= tb.tmax) {
      const long double g = std::fabs(vC) <= p.E1 ? (-p.m1) * vC
                            : vC > 0              ? ((-p.m2) * vC + p.m2 * p.E1) - p.m1 * p.E1
                                                  : ((-p.m2) * vC - p.m2 * p.E1) + p.m1 * p.E1;
      const long double newIL = ((((vin - p.R * iL) - vC) * tb.dt) / p.L) + iL;
      const long double newVC = (((iL - g) * tb.dt) / p.C) + vC;
      t = t + tb.dt;
      vin = chua::Cosine(p.w * t) * p.F;
      iL = newIL;
      vC = newVC;
      if (chua::PendingFloatFlags()) state.SkipWithError("fault");
      ++steps;
    }
    benchmark::DoNotOptimize(iL);
    benchmark::DoNotOptimize(vC);
    benchmark::DoNotOptimize(vin);
  }
  SetPerStep(state, steps);
}

// What the 80-bit arithmetic costs: the same Euler step in double, with the double cosine.
void BM_EulerDouble(benchmark::State& state) {
  const double L = 1, C = 0.37, R = 1.85, m1 = 0.7, m2 = 0.4, E1 = 1, F = 0.6, w = 1.1;
  const double period = 2 * 3.14159265358979323846 / w;
  const double tmax = period * 100, dt = period / (10000 - 1);
  std::int64_t steps = 0;
  for (auto _ : state) {
    double t = 0, iL = 0, vC = 1, vin = F;
    steps = 0;
    while (t <= tmax) {
      const double g = std::fabs(vC) <= E1 ? (-m1) * vC
                       : vC > 0            ? ((-m2) * vC + m2 * E1) - m1 * E1
                                           : ((-m2) * vC - m2 * E1) + m1 * E1;
      const double newIL = ((((vin - R * iL) - vC) * dt) / L) + iL;
      const double newVC = (((iL - g) * dt) / C) + vC;
      t = t + dt;
      vin = std::cos(w * t) * F;
      iL = newIL;
      vC = newVC;
      ++steps;
    }
    benchmark::DoNotOptimize(iL);
    benchmark::DoNotOptimize(vC);
  }
  SetPerStep(state, steps);
}

BENCHMARK(BM_EulerRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EulerRunControlled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EulerBareLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrapezoidRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EulerDouble)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MethodRun, euler, chua::Method::euler)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MethodRun, trapezoid, chua::Method::trapezoid)->Unit(benchmark::kMillisecond);

}  // namespace
