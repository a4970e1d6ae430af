/*
 * Checks the comparison of a numerical run with the exact solution, and the measures taken from
 * it. The first tests run real circuits over one source period and look at the kept states, the
 * exact values beside them, the order of the error and the report of a fault. The later ones use
 * small hand-made traces whose results can be worked out by eye.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/Comparison.h"
#include "model/Exact.h"

namespace chua {
namespace {

// One source period of the start-up circuit on a grid of `points` per period.
CircuitParams OnePeriod(long double points) {
  CircuitParams p;
  p.ciclos = 1.0L;
  // Euler takes its point count from pontos and the trapezoidal rule from pct, so setting both
  // lets either method use this circuit.
  p.pontos = points;
  p.pct = points;
  return p;
}

TEST(CompareWithExactTest, KeepsTheMethodsOwnStatesFirstAndLastIncluded) {
  const CircuitParams p = OnePeriod(2001.0L);
  std::vector<CircuitState> run;
  RunMethod(Method::euler, p, MethodTimeBase(p, Method::euler),
            [&](const CircuitState& s) { run.push_back(s); });
  const ComparedTrace trace = CompareWithExact(p, Method::euler, 100, {});
  ASSERT_TRUE(trace.fault.empty());
  ASSERT_GE(trace.states.size(), 100u);
  ASSERT_LE(trace.states.size(), 102u);
  EXPECT_EQ(trace.states.front().t, run.front().t);
  EXPECT_EQ(trace.states.back().t, run.back().t);
  EXPECT_EQ(trace.states.back().vC, run.back().vC);
  // Each kept state is one of the run's, in order, bit for bit.
  std::size_t at = 0;
  // `at` only moves forward, so a kept state that is out of order or not in the run drives it to
  // the end and fails the bound check.
  for (const CircuitState& kept : trace.states) {
    while (at < run.size() && run[at].t != kept.t) ++at;
    ASSERT_LT(at, run.size());
    EXPECT_EQ(run[at].iL, kept.iL);
    EXPECT_EQ(run[at].vC, kept.vC);
  }
}

TEST(CompareWithExactTest, ExactColumnIsTheExactSolutionFromTheStart) {
  const CircuitParams p = OnePeriod(1001.0L);
  const ComparedTrace trace = CompareWithExact(p, Method::trapezoid, 50, {});
  ASSERT_TRUE(trace.fault.empty());
  const ExactFlow flow(p);
  for (std::size_t i = 0; i < trace.states.size(); ++i) {
    // Carried from sample to sample, or taken in one go from t = 0: the same solution.
    const CircuitState direct = flow.Advance(InitialState(p), trace.states[i].t);
    EXPECT_EQ(trace.exact[i].t, trace.states[i].t);
    // The times must match exactly, but the two routes to the state round differently, hence a
    // tolerance here.
    EXPECT_NEAR(static_cast<double>(trace.exact[i].iL), static_cast<double>(direct.iL), 1e-13);
    EXPECT_NEAR(static_cast<double>(trace.exact[i].vC), static_cast<double>(direct.vC), 1e-13);
  }
}

// Against the exact solution the distance is the integrators' error: it goes to zero with the
// step, halving with it (both runs are first order against the exact solution), inside one
// diode piece and across them.
struct OrderCase {
  const char* name;
  Method method;
  long double E1;
  // Coarse error over fine error when the step is halved: about 2 for first order, where second
  // order would give 4.
  double ratio;
};

constexpr OrderCase kOrderCases[] = {
    {"Euler", Method::euler, 1.0L, 2.0},
    {"EulerInOnePiece", Method::euler, 100.0L, 2.0},
    {"Trapezoid", Method::trapezoid, 1.0L, 2.0},
    {"TrapezoidInOnePiece", Method::trapezoid, 100.0L, 2.0},
};

class ConvergenceTest : public testing::TestWithParam<OrderCase> {};

TEST_P(ConvergenceTest, ErrorAtTheEndHalvesWithTheStep) {
  const OrderCase& c = GetParam();
  auto endError = [&](long double points) {
    CircuitParams p = OnePeriod(points);
    p.E1 = c.E1;
    const ComparedTrace t = CompareWithExact(p, c.method, 10, {});
    EXPECT_TRUE(t.fault.empty());
    return static_cast<double>(StateDistance(t.states.back(), t.exact.back()));
  };
  // N points span N − 1 steps, so these runs take 2000 and 4000 steps and the second step is
  // exactly half the first.
  const double coarse = endError(2001.0L), fine = endError(4001.0L);
  ASSERT_GT(fine, 0.0);
  EXPECT_NEAR(coarse / fine, c.ratio, 0.15 * c.ratio);
}

INSTANTIATE_TEST_SUITE_P(Methods, ConvergenceTest, testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompareWithExactTest, FaultEndsTheTraceAndIsNamed) {
  CircuitParams p = OnePeriod(1001.0L);
  // The zero capacitance must surface as text in `fault`, not as an exception leaving the call.
  p.C = 0.0L;
  const ComparedTrace trace = CompareWithExact(p, Method::euler, 10, {});
  EXPECT_EQ(trace.fault, "Floating point division by zero");
}

// Puts the gap in one state component and zeros the exact side, so the distance at each time is
// the gap itself.
ComparedTrace Trace(std::vector<std::pair<long double, long double>> timeAndGap) {
  ComparedTrace t;
  for (const auto& [time, gap] : timeAndGap) {
    t.states.push_back({time, 0.0L, gap, 0.0L});
    t.exact.push_back({time, 0.0L, 0.0L, 0.0L});
  }
  return t;
}

struct DivergenceCase {
  const char* name;
  std::vector<std::pair<long double, long double>> trace;
  std::optional<long double> when;
};

// In the first row 0.2 at time 2 is the first gap above 0.1, and the return to 0.01 does not undo
// it. The second row pins the comparison as strict: a gap equal to the threshold does not count.
const DivergenceCase kDivergenceCases[] = {
    {"FirstTimeBeyond", {{0, 0}, {1, 0.05L}, {2, 0.2L}, {3, 0.01L}, {4, 0.3L}}, 2.0L},
    {"AtTheThresholdIsNotBeyond", {{0, 0}, {1, 0.1L}, {2, 0.1L}}, std::nullopt},
    {"NeverBeyond", {{0, 0}, {1, 0.01L}}, std::nullopt},
    {"Empty", {}, std::nullopt},
};

class DivergenceTest : public testing::TestWithParam<DivergenceCase> {};

TEST_P(DivergenceTest, FirstTimeTheDistanceExceedsTheThreshold) {
  EXPECT_EQ(DivergenceTime(Trace(GetParam().trace), 0.1L), GetParam().when);
}

INSTANTIATE_TEST_SUITE_P(Traces, DivergenceTest, testing::ValuesIn(kDivergenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AttractorSizeTest, IsTheLargerRangeOfCurrentAndVoltage) {
  const std::vector<CircuitState> states = {
      {0, -1.0L, 0.5L, 0}, {1, 2.0L, -0.5L, 0}, {2, 0.0L, 3.0L, 0}};
  // Current spans −1 to 2 and voltage −0.5 to 3, so 3.5 wins; without the last state the voltage
  // spans only 1 and the current's 3 wins.
  EXPECT_EQ(AttractorSize(states), 3.5L);
  EXPECT_EQ(AttractorSize(std::span(states).first(2)), 3.0L);
  EXPECT_EQ(AttractorSize({}), 0.0L);
}

}  // namespace
}  // namespace chua
