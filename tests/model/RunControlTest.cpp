/*
 * Checks that a run given a RunControl computes the same states as one without, counts its steps
 * in Progress and obeys its StopFlag. The parameterized tests record an uncontrolled run with
 * Plain and use it as the yardstick for what Run collects under a control. Further tests cover a
 * run that faults while being controlled, and the estimate of ApproximateStepCount against the
 * exact StepCount. The stop tests rely on the flag being looked at only every kStepsPerCheck
 * steps, so their expected state counts follow from that constant.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "model/Method.h"
#include "model/RunControl.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

// Bit-for-bit equality of two states, so that a run with a control is seen to compute the same
// numbers as one without (NaN payloads and signed zeros included).
bool SameBits(const CircuitState& a, const CircuitState& b) {
  const long double x[4] = {a.t, a.iL, a.vC, a.vin};
  const long double y[4] = {b.t, b.iL, b.vC, b.vin};
  // Ten bytes hold the 80-bit value; the rest of each long double is padding whose content means
  // nothing.
  for (int i = 0; i < 4; ++i)
    if (std::memcmp(&x[i], &y[i], 10) != 0) return false;
  return true;
}

struct ControlCase {
  const char* name;
  friend void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }
  Method method;
  CircuitParams params;
};

// A cycle of n points has n - 1 steps, so with the default 10000 points EulerShort's 0.01 cycle
// takes about 100 steps.
const ControlCase kControlCases[] = {
    {"Euler", Method::euler, {.ciclos = 3}},
    {"Trapezoid", Method::trapezoid, {.ciclos = 30}},
    // A run shorter than one check interval never looks at its stop flag.
    {"EulerShort", Method::euler, {.ciclos = 0.01L}},
};

class ControlledRunTest : public testing::TestWithParam<ControlCase> {
 protected:
  const CircuitParams& p() const { return GetParam().params; }
  TimeBase Base() const { return MakeTimeBase(p(), PointsPerCycle(p(), GetParam().method)); }

  // Appends every delivered state to states, and requests the stop from inside the callback once
  // exactly stopAfter states are there. The size is at least 1 after the push, so stopAfter = 0
  // requests nothing and the caller must set the flag itself to stop a run from its start.
  RunEnd Run(const RunControl& control, std::vector<CircuitState>& states,
             std::size_t stopAfter = 0, StopFlag* stop = nullptr) const {
    auto collect = [&](const CircuitState& s) {
      states.push_back(s);
      if (stop && states.size() == stopAfter) stop->Request();
    };
    return RunMethod(GetParam().method, p(), Base(), control, collect);
  }

  std::vector<CircuitState> Plain() const {
    std::vector<CircuitState> states;
    auto collect = [&](const CircuitState& s) { states.push_back(s); };
    RunMethod(GetParam().method, p(), Base(), collect);
    return states;
  }
};

TEST_P(ControlledRunTest, SameStatesAndEveryStepCounted) {
  const std::vector<CircuitState> plain = Plain();
  StopFlag stop;
  Progress progress;
  std::vector<CircuitState> states;
  EXPECT_EQ(Run({&stop, &progress}, states), RunEnd::finished);
  ASSERT_EQ(states.size(), plain.size());
  for (std::size_t i = 0; i < states.size(); ++i)
    ASSERT_TRUE(SameBits(states[i], plain[i])) << "state " << i;
  EXPECT_EQ(progress.Done(), *StepCount(Base()));
  // The initial state is delivered without a step, so n states mean n - 1 steps.
  EXPECT_EQ(progress.Done(), states.size() - 1);
}

struct StopCase {
  const char* name;
  std::size_t requestAfter;  // states delivered when the stop is requested; 0: before the run
};

TEST_P(ControlledRunTest, StopEndsAtTheNextCheckWithTheSameStates) {
  const std::vector<CircuitState> plain = Plain();
  // More than kStepsPerCheck + 1 states means more than kStepsPerCheck steps, so the run still has
  // work left when it comes to its first check.
  const bool reachesACheck = plain.size() > kStepsPerCheck + 1;
  for (const StopCase& c : {StopCase{"BeforeTheRun", 0}, StopCase{"DuringTheRun", 10}}) {
    SCOPED_TRACE(c.name);
    StopFlag stop;
    if (c.requestAfter == 0) stop.Request();
    Progress progress;
    std::vector<CircuitState> states;
    // The run goes on to the check after step kStepsPerCheck and stops there, its last
    // state delivered whole; a shorter run just finishes.
    const RunEnd end = Run({&stop, &progress}, states, c.requestAfter, &stop);
    EXPECT_EQ(end, reachesACheck ? RunEnd::stopped : RunEnd::finished);
    // Both requests are made before the first check, so they must end the run at the same state,
    // whichever came earlier.
    const std::size_t expected = reachesACheck ? kStepsPerCheck + 1 : plain.size();
    ASSERT_EQ(states.size(), expected);
    EXPECT_TRUE(SameBits(states.back(), plain[expected - 1]));
    EXPECT_EQ(progress.Done(), expected - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, ControlledRunTest, testing::ValuesIn(kControlCases), test::RowName);

TEST(ControlledRun, AFaultStillThrowsAfterTheStatesBeforeIt) {
  // The step is period / (1.5 - 1), two whole periods, so coarse that the Euler states run away
  // until the arithmetic faults. The 20000 cycles leave room for about 10000 such steps.
  const CircuitParams p{.ciclos = 20000, .pontos = 1.5L};
  StopFlag stop;
  Progress progress;
  std::size_t states = 0;
  EXPECT_THROW(EulerRun(p, MakeTimeBase(p, p.pontos), RunControl{&stop, &progress},
                        [&](const CircuitState&) { ++states; }),
               FloatError);
  EXPECT_GT(states, 1u);
  // Only an upper bound: the count at the moment of the fault may lag behind the states delivered.
  EXPECT_LE(progress.Done(), states);
}

struct ApproximateCase {
  const char* name;
  friend void PrintTo(const ApproximateCase& c, std::ostream* os) { *os << c.name; }
  TimeBase tb;
};

// The values are period, tmax and dt. A step is taken from each time up to and including tmax, so
// EndOnAStep has 11 steps (from 0 to 10), ZeroEnd has 1 and NegativeEnd has 0.
constexpr ApproximateCase kApproximateCases[] = {
    {"ThousandsOfSteps", {0, 628.318530717958647703L, 0.0571256361656959195L}},
    {"EndOnAStep", {0, 10.0L, 1.0L}},
    {"ZeroEnd", {0, 0.0L, 0.5L}},
    {"NegativeEnd", {0, -1.0L, 0.5L}},
};

class ApproximateStepCountTest : public testing::TestWithParam<ApproximateCase> {};

TEST_P(ApproximateStepCountTest, WithinOneStepOfTheCount) {
  const TimeBase& tb = GetParam().tb;
  const std::uint64_t exact = *StepCount(tb);
  const std::uint64_t approximate = ApproximateStepCount(tb);
  // Adding 1 on either side avoids exact - 1, which would wrap around in the unsigned type when
  // the exact count is 0.
  EXPECT_LE(approximate, exact + 1);
  EXPECT_GE(approximate + 1, exact);
}

INSTANTIATE_TEST_SUITE_P(Bases, ApproximateStepCountTest, testing::ValuesIn(kApproximateCases),
                         test::RowName);

TEST(ApproximateStepCount, ZeroForARunThatNeverEnds) {
  // A negative step moves the time away from tmax; a step of 1e-30 is rounded away long before the
  // time gets near 1e30.
  EXPECT_EQ(ApproximateStepCount({1.0L, 1.0L, -1.0L}), 0u);
  EXPECT_EQ(ApproximateStepCount({1.0L, 1e30L, 1e-30L}), 0u);
}

}  // namespace
}  // namespace chua
