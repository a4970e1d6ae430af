/*
 * Checks the once-per-period samples that RunOrbit delivers against states computed another way.
 * The grid tests run EulerRun or TrapezoidRun over the same circuit, keep every state, and require
 * each sample to equal the state at the step the phase and transient lead to. Other tests cover
 * sample-time drift, settings that SectionProblem refuses, stops requested before or during a run,
 * and a fault in the middle of one. RunOrbit hands samples out through a callback, so the tests
 * count or collect them there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/Orbit.h"
#include "model/Euler.h"
#include "model/FloatError.h"
#include "model/Sampler.h"
#include "model/Trapezoid.h"

namespace chua {
namespace {

// Compares the 10 bytes that an 80-bit x87 long double really uses; the padding after them may
// differ between equal values. Unlike ==, this tells -0 from +0 and lets a NaN equal itself.
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

bool SameState(const CircuitState& a, const CircuitState& b) {
  return SameBits(a.t, b.t) && SameBits(a.iL, b.iL) && SameBits(a.vC, b.vC) &&
         SameBits(a.vin, b.vin);
}

std::vector<CircuitState> Section(const CircuitParams& p, Method method, const SectionSettings& s) {
  // The callback's sample index is ignored here, so the vector's order is the order of delivery.
  std::vector<CircuitState> samples;
  RunOrbit(p, method, s, false, {},
           [&](std::uint64_t, const CircuitState& x) { samples.push_back(x); });
  return samples;
}

struct GridRow {
  const char* name;
  friend void PrintTo(const GridRow& r, std::ostream* os) { *os << r.name; }
  CircuitParams p;
  Method method;
  long double phase;
  std::uint64_t phaseSteps;  // φ/(2π) of the steps per period, rounded
};

constexpr GridRow kGrids[] = {
    {"Euler", {.pontos = 201}, Method::euler, 0.0L, 0},
    {"EulerPhase", {.pontos = 201}, Method::euler, 1.0L, 32},          // 200/2π = 31.83
    {"EulerPhaseRoundsUp", {.pontos = 201}, Method::euler, 3.1L, 99},  // 98.68
    {"Trapezoid", {.pct = 101}, Method::trapezoid, 0.0L, 0},
    {"TrapezoidPhase", {.pct = 101}, Method::trapezoid, 4.0L, 64},  // 63.66
};

class GridSection : public testing::TestWithParam<GridRow> {};

// The samples are the fixed-step run's own states, bit for bit, every (points − 1) steps
// from the phase's step on.
TEST_P(GridSection, SamplesAreTheRunsStatesEveryPeriod) {
  const GridRow& row = GetParam();
  const SectionSettings s{.transient = 3, .periods = 12, .phase = row.phase};
  CircuitParams p = row.p;
  // The run must outlast the last sample. The furthest is EulerPhaseRoundsUp at step 99 + (3 +
  // 11)·200 = 2899, inside the 17·200 = 3400 steps of 17 cycles.
  p.ciclos = 17;
  const std::uint64_t perPeriod = StepsPerPeriod(row.method == Method::euler ? p.pontos : p.pct);
  EXPECT_EQ(PhaseSteps(row.phase, perPeriod), row.phaseSteps);
  std::vector<CircuitState> run;
  auto keep = [&](const CircuitState& x) { run.push_back(x); };
  const TimeBase tb = MakeTimeBase(p, row.method == Method::euler ? p.pontos : p.pct);
  if (row.method == Method::euler)
    EulerRun(p, tb, keep);
  else
    TrapezoidRun(p, tb, keep);
  const std::vector<CircuitState> section = Section(p, row.method, s);
  ASSERT_EQ(section.size(), 12u);
  for (std::uint64_t k = 0; k < section.size(); ++k) {
    // For EulerPhase the first sample, k = 0, is step 32 + 3·200 = 632: the transient counts whole
    // periods after the phase's step.
    const std::uint64_t step = row.phaseSteps + (s.transient + k) * perPeriod;
    ASSERT_LT(step, run.size());
    EXPECT_TRUE(SameState(section[k], run[step])) << "k = " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, GridSection, testing::ValuesIn(kGrids),
                         [](const auto& info) { return std::string(info.param.name); });

// The accumulated grid time drifts from k·T by the rounding of dt and of each addition: a
// few units in the last place per period, far below the step.
TEST(GridSection, SampleTimesDriftFromWholePeriodsByRoundingOnly) {
  const CircuitParams p;
  const std::vector<CircuitState> s =
      Section(p, Method::trapezoid, {.transient = 0, .periods = 200});
  const long double T = SourcePeriod(p);
  const long double dt = TimeStep(T, p.pct);
  long double worst = 0;
  for (std::size_t k = 0; k < s.size(); ++k)
    worst = std::max(worst, std::fabs(s[k].t - static_cast<long double>(k) * T));
  // The lower bound shows that times are summed step by step: a time computed as k·T would give a
  // worst difference of exactly zero.
  EXPECT_GT(worst, 0.0L);
  EXPECT_LT(worst, 1e-9L * dt);
}

struct ProblemRow {
  const char* name;
  friend void PrintTo(const ProblemRow& r, std::ostream* os) { *os << r.name; }
  CircuitParams p;
  Method method;
  SectionSettings s;
  bool refused;
};

// Only the grid of the chosen method matters: a fractional pct is refused for the trapezoid and
// accepted for Euler. The phase range is half open, so 6.283185 passes while kTwoPi itself does
// not.
constexpr ProblemRow kProblems[] = {
    {"Defaults", {}, Method::euler, {}, false},
    {"PhaseBelowTwoPi", {}, Method::trapezoid, {.phase = 6.283185L}, false},
    {"PhaseTwoPi", {}, Method::euler, {.phase = kTwoPi}, true},
    {"NegativePhase", {}, Method::euler, {.phase = -0.1L}, true},
    {"NoSample", {}, Method::euler, {.periods = 0}, true},
    {"FractionalPontos", {.pontos = 100.5L}, Method::euler, {}, true},
    {"OnePontos", {.pontos = 1}, Method::euler, {}, true},
    {"FractionalPctWithEulerIsFine", {.pct = 10.5L}, Method::euler, {}, false},
    {"FractionalPct", {.pct = 10.5L}, Method::trapezoid, {}, true},
};

class SectionProblems : public testing::TestWithParam<ProblemRow> {};

TEST_P(SectionProblems, AreFoundBeforeAnyWork) {
  const ProblemRow& row = GetParam();
  EXPECT_EQ(!SectionProblem(row.p, row.method, row.s).empty(), row.refused);
}

INSTANTIATE_TEST_SUITE_P(Table, SectionProblems, testing::ValuesIn(kProblems),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Section, StopsAtAPeriodBoundaryAndCountsPeriods) {
  StopFlag stop;
  Progress progress;
  std::uint64_t delivered = 0;
  const OrbitEnd end = RunOrbit({.pct = 101}, Method::trapezoid, {.transient = 5, .periods = 50},
                                false, {&stop, &progress}, [&](std::uint64_t k, auto&) {
                                  // The request comes inside the tenth sample's callback, k = 9,
                                  // and no eleventh follows. Progress also counts the transient,
                                  // hence 5 + 10 = 15 periods done.
                                  delivered = k + 1;
                                  if (k == 9) stop.Request();
                                });
  EXPECT_EQ(end.end, RunEnd::stopped);
  EXPECT_EQ(delivered, 10u);
  EXPECT_EQ(progress.Done(), 15u);

  Progress whole;
  RunOrbit({.pct = 101}, Method::trapezoid, {.transient = 5, .periods = 50}, false,
           {nullptr, &whole}, [](auto, auto&) {});
  EXPECT_EQ(whole.Done(), OrbitPeriods({.transient = 5, .periods = 50}));
}

struct StopRow {
  const char* name;
  friend void PrintTo(const StopRow& r, std::ostream* os) { *os << r.name; }
  Method method;
  CircuitParams p;  // half a period takes far more than kStepsPerCheck steps
};

// Each method gets a long way to its first sample: the grids by 1e7 steps per period, the exact
// flow by a small w, which makes the period 2π·1e5.
const StopRow kStopRows[] = {
    {"Euler", Method::euler, {.pontos = 1e7L + 1}},
    {"Trapezoid", Method::trapezoid, {.pct = 1e7L + 1}},
    {"Exact", Method::exact, {.w = 1e-5L}},
};

class SectionStop : public testing::TestWithParam<StopRow> {};

// A stop asked for before the run ends it within the first stretch of steps, not at the end
// of the half period up to the first sample (phase π): the state it stopped at is early.
TEST_P(SectionStop, EndsWithinAPeriod) {
  const StopRow& row = GetParam();
  StopFlag stop;
  stop.Request();
  std::uint64_t delivered = 0;
  const OrbitEnd end = RunOrbit(row.p, row.method, {.transient = 1, .periods = 1, .phase = 3.0L},
                                false, {&stop, nullptr}, [&](auto, auto&) { ++delivered; });
  EXPECT_EQ(end.end, RunEnd::stopped);
  EXPECT_EQ(delivered, 0u);
  const long double firstSample = 3.0L / row.p.w;
  // Some time must have passed, so the flag is looked at after work has begun. On the 1e7-step
  // grids, phase 3 lies about 4.77 million steps in, and a hundredth of that is about 47,700
  // steps.
  EXPECT_GT(end.last.t, 0.0L);
  EXPECT_LT(end.last.t, firstSample / 100) << static_cast<double>(end.last.t);
}

INSTANTIATE_TEST_SUITE_P(Table, SectionStop, testing::ValuesIn(kStopRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Section, AFaultThrowsItsMessageAfterTheSamplesBeforeIt) {
  // A tiny inductance drives the current past the 80-bit range at the first step.
  std::uint64_t delivered = 0;
  EXPECT_THAT(
      [&] {
        RunOrbit({.L = 1e-4930L, .pontos = 11}, Method::euler, {.transient = 0, .periods = 50},
                 false, {}, [&](auto, auto&) { ++delivered; });
      },
      testing::ThrowsMessage<FloatError>(testing::StrEq("Floating point overflow")));
  // With no transient the initial state is itself a sample, delivered before the step that
  // overflows, so the callback has run at least once when the exception arrives.
  EXPECT_GE(delivered, 1u);
}

}  // namespace
}  // namespace chua
