#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

#include "model/Euler.h"
#include "model/FloatError.h"

namespace chua {
namespace {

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
  EXPECT_NEAR(static_cast<double>(s.vC), 1.001080754, 1e-9);
  EXPECT_NEAR(static_cast<double>(s.vin), 0.59999988, 1e-8);
  // With iL0 = 0 the voltage moves by −G(vC0)·dt/C alone: its step ignores the new iL.
  EXPECT_EQ(s.vC, ((0.7L * tb.dt) / p.C) + 1.0L);
  EXPECT_EQ(s.vin, Cosine(p.w * tb.dt) * p.F);
}

TEST(EulerRun, DeliversOneStateMoreThanItTakesSteps) {
  CircuitParams p;
  p.ciclos = 0.01L;
  const TimeBase tb = MakeTimeBase(p, p.pontos);
  const std::vector<CircuitState> states = Collect(p);
  ASSERT_EQ(states.size(), *StepCount(tb) + 1);
  EXPECT_EQ(states.front().vin, p.F);
  EXPECT_GT(states.back().t, tb.tmax);
  EXPECT_LE(states.back().t - tb.tmax, tb.dt);
  EXPECT_LE(states[states.size() - 2].t, tb.tmax);
}

struct LengthCase {
  const char* name;
  friend void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }
  long double w, ciclos;
  std::size_t states;
};

constexpr LengthCase kLengthCases[] = {
    {"NegativeEndTimeTakesNoStep", 1.1L, -1.0L, 1},
    {"NegativeFrequencyTakesNoStep", -1.1L, 100.0L, 1},
    {"ZeroCiclosTakesOneStep", 1.1L, 0.0L, 2},
};

class EulerLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(EulerLengthTest, DeliversTheInitialStateAndItsSteps) {
  CircuitParams p;
  p.w = GetParam().w;
  p.ciclos = GetParam().ciclos;
  EXPECT_EQ(Collect(p).size(), GetParam().states);
}

INSTANTIATE_TEST_SUITE_P(Cases, EulerLengthTest, testing::ValuesIn(kLengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FaultCase {
  const char* name;
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
  long double L, C, iL0, vC0, pontos, ciclos;
  const char* message;
  std::size_t delivered;  // states delivered before the fault
};

constexpr FaultCase kFaultCases[] = {
    {"ZeroInductance", 0, 0.37L, 0, 1, 10000, 100, "Floating point division by zero", 1},
    // iL0 = 0 and vC0 = F make the first numerator exactly zero: 0/0.
    {"ZeroInductanceZeroNumerator", 0, 0.37L, 0, 0.6L, 10000, 100,
     "Invalid floating point operation", 1},
    {"ZeroCapacitance", 1, 0, 0, 1, 10000, 100, "Floating point division by zero", 1},
    {"ZeroCapacitanceZeroNumerator", 1, 0, 0, 0, 10000, 100, "Invalid floating point operation", 1},
    // The current's 0/0 comes before the voltage's division by zero in the same step.
    {"BothZeroCurrentFirst", 0, 0, 0, 0.6L, 10000, 100, "Invalid floating point operation", 1},
    {"BothZeroCurrentDividesFirst", 0, 0, 0, 0, 10000, 100, "Floating point division by zero", 1},
    {"UnstableStepOverflows", 1, 0.37L, 0, 1, 1.5L, 20000, "Floating point overflow", 0},
};

class EulerFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(EulerFaultTest, ThrowsBeforeDeliveringTheFailingStep) {
  const FaultCase& c = GetParam();
  CircuitParams p;
  p.L = c.L;
  p.C = c.C;
  p.iL0 = c.iL0;
  p.vC0 = c.vC0;
  p.pontos = c.pontos;
  p.ciclos = c.ciclos;
  std::vector<CircuitState> states;
  try {
    EulerRun(p, MakeTimeBase(p, p.pontos), [&](const CircuitState& s) { states.push_back(s); });
    FAIL() << "no error";
  } catch (const FloatError& e) {
    EXPECT_STREQ(e.what(), c.message);
  }
  if (c.delivered) {
    EXPECT_EQ(states.size(), c.delivered);
  } else {
    EXPECT_GT(states.size(), 1u);
  }
  for (const CircuitState& s : states) {
    EXPECT_TRUE(std::isfinite(s.iL) && std::isfinite(s.vC) && std::isfinite(s.vin));
  }
  EXPECT_EQ(PendingFloatFlags(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, EulerFaultTest, testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EulerRun, RefusesARunThatNeverEnds) {
  CircuitParams p;
  p.pontos = 0.5L;  // dt < 0
  int delivered = 0;
  EXPECT_THROW(EulerRun(p, MakeTimeBase(p, p.pontos), [&](const CircuitState&) { ++delivered; }),
               SetupError);
  EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace chua
