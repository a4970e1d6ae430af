/*
 * Runs the Euler integration of the circuit and checks the states, their number and the
 * floating-point faults. EulerRun hands its states to a callback, first the initial one and then
 * one for each step, so n steps deliver n + 1 states. The time base made from the same parameters
 * gives the step dt and the end time tmax. When a step fails, the exception must come before its
 * state reaches the callback.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

#include "model/Euler.h"
#include "model/FloatError.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

// The limit bounds the memory if a run is far longer than expected: states beyond the first 2^22 =
// 4194304 are dropped while the run goes on.
std::vector<CircuitState> Collect(const CircuitParams& p, std::size_t limit = 1u << 22) {
  std::vector<CircuitState> states;
  EulerRun(p, MakeTimeBase(p, p.pontos), [&](const CircuitState& s) {
    if (states.size() < limit) states.push_back(s);
  });
  return states;
}

TEST(EulerStep, FirstStepFromStartUpValues) {
  const CircuitParams p;
  const TimeBase tb = MakeTimeBase(p, p.pontos);
  const CircuitState s = EulerStep(p, tb.dt, InitialState(p));
  EXPECT_EQ(s.t, tb.dt);
  EXPECT_NEAR(static_cast<double>(s.iL), -2.285023e-4, 1e-10);
  // 0.7 * 5.712558e-4 / 0.37 = 0.001080754, added to vC0 = 1.
  EXPECT_NEAR(static_cast<double>(s.vC), 1.001080754, 1e-9);
  EXPECT_NEAR(static_cast<double>(s.vin), 0.59999988, 1e-8);
  // With iL0 = 0 the voltage moves by −G(vC0)·dt/C alone: its step ignores the new iL.
  EXPECT_EQ(s.vC, ((0.7L * tb.dt) / p.C) + 1.0L);
  // The source is taken at the end of the step, t = dt, not at its start, where the cosine is 1.
  EXPECT_EQ(s.vin, Cosine(p.w * tb.dt) * p.F);
}

TEST(EulerRun, DeliversOneStateMoreThanItTakesSteps) {
  CircuitParams p;
  p.ciclos = 0.01L;
  const TimeBase tb = MakeTimeBase(p, p.pontos);
  const std::vector<CircuitState> states = Collect(p);
  ASSERT_EQ(states.size(), *StepCount(tb) + 1);
  EXPECT_EQ(states.front().vin, p.F);
  // A step is taken while t <= tmax, so the last state is the first one past the end, by no more
  // than one step.
  EXPECT_GT(states.back().t, tb.tmax);
  EXPECT_LE(states.back().t - tb.tmax, tb.dt);
  EXPECT_LE(states[states.size() - 2].t, tb.tmax);
}

struct LengthCase {
  const char* name;
  friend void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }
  CircuitParams params;
  std::size_t states;
};

// With a negative tmax the start at t = 0 is already past the end, and the initial state is the
// only one. With ciclos = 0 the test 0 <= 0 still lets one step through.
constexpr LengthCase kLengthCases[] = {
    {"NegativeEndTimeTakesNoStep", {.ciclos = -1.0L}, 1},
    {"NegativeFrequencyTakesNoStep", {.w = -1.1L}, 1},
    {"ZeroCiclosTakesOneStep", {.ciclos = 0.0L}, 2},
};

class EulerLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(EulerLengthTest, DeliversTheInitialStateAndItsSteps) {
  EXPECT_EQ(Collect(GetParam().params).size(), GetParam().states);
}

INSTANTIATE_TEST_SUITE_P(Cases, EulerLengthTest, testing::ValuesIn(kLengthCases), test::RowName);

struct FaultCase {
  const char* name;
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
  CircuitParams params;
  const char* message;
  std::size_t delivered;  // states delivered before the fault; 0: more than one
};

// The rows tell x/0 from 0/0. In ZeroCapacitanceZeroNumerator, iL0 = 0 and vC0 = 0 leave no
// current through the diode either, hence 0/0. In the last row the step is so coarse that the
// states grow until they overflow.
constexpr FaultCase kFaultCases[] = {
    {"ZeroInductance", {.L = 0}, "Floating point division by zero", 1},
    // iL0 = 0 and vC0 = F make the first numerator exactly zero: 0/0.
    {"ZeroInductanceZeroNumerator", {.L = 0, .vC0 = 0.6L}, "Invalid floating point operation", 1},
    {"ZeroCapacitance", {.C = 0}, "Floating point division by zero", 1},
    {"ZeroCapacitanceZeroNumerator", {.C = 0, .vC0 = 0}, "Invalid floating point operation", 1},
    // The current's 0/0 comes before the voltage's division by zero in the same step.
    {"BothZeroCurrentFirst", {.L = 0, .C = 0, .vC0 = 0.6L}, "Invalid floating point operation", 1},
    {"BothZeroCurrentDividesFirst",
     {.L = 0, .C = 0, .vC0 = 0},
     "Floating point division by zero",
     1},
    {"UnstableStepOverflows", {.ciclos = 20000, .pontos = 1.5L}, "Floating point overflow", 0},
};

class EulerFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(EulerFaultTest, ThrowsBeforeDeliveringTheFailingStep) {
  const FaultCase& c = GetParam();
  const CircuitParams& p = c.params;
  std::vector<CircuitState> states;
  EXPECT_THAT(
      [&] {
        EulerRun(p, MakeTimeBase(p, p.pontos), [&](const CircuitState& s) { states.push_back(s); });
      },
      testing::ThrowsMessage<FloatError>(testing::StrEq(c.message)));
  if (c.delivered) {
    EXPECT_EQ(states.size(), c.delivered);
  } else {
    EXPECT_GT(states.size(), 1u);
  }
  for (const CircuitState& s : states) {
    EXPECT_TRUE(std::isfinite(s.iL) && std::isfinite(s.vC) && std::isfinite(s.vin));
  }
  // A flag left set would look like a fault of the next computation that checks the flags.
  EXPECT_EQ(PendingFloatFlags(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, EulerFaultTest, testing::ValuesIn(kFaultCases), test::RowName);

TEST(EulerRun, RefusesARunThatNeverEnds) {
  CircuitParams p;
  p.pontos = 0.5L;  // dt < 0
  int delivered = 0;
  // With dt < 0 time runs away from tmax and would never pass it; the refusal comes before even
  // the initial state is delivered.
  EXPECT_THROW(EulerRun(p, MakeTimeBase(p, p.pontos), [&](const CircuitState&) { ++delivered; }),
               SetupError);
  EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace chua
