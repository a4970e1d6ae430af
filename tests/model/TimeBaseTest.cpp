/*
 * Checks the time base of a run: period, end time and step, the faults its setup can raise,
 * whether the run ends at all, and how many steps it takes. The yardstick for the last two is the
 * loop a run performs, adding dt to a long double from 0 while the time is at most tmax. Many
 * cases are therefore built around rounding, where a small step may be lost or rounded up to a
 * whole unit. The last tests cover the axis range of each plotted variable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdint>
#include <limits>

#include "model/FloatError.h"
#include "model/TimeBase.h"
#include "tests/model/Reference.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

using test::ParseExact;

TEST(TimeBase, StartUpValuesMatchTheReferenceBitForBit) {
  const test::ReferenceInfo info = test::ReadReferenceInfo();
  const CircuitParams p;
  const TimeBase euler = MakeTimeBase(p, p.pontos);
  const TimeBase trapezoid = MakeTimeBase(p, p.pct);
  EXPECT_EQ(kTwoPi, 2.0L * 3.141592653589793238462643383279502884L);
  EXPECT_EQ(euler.period, ParseExact(info.items.at("period")));
  EXPECT_EQ(euler.tmax, ParseExact(info.items.at("tmax")));
  EXPECT_EQ(euler.dt, ParseExact(info.items.at("dt_euler")));
  EXPECT_EQ(trapezoid.dt, ParseExact(info.items.at("dt_trapezoid")));
  // 100 cycles of 9999 steps each. In exact arithmetic the time would land on tmax and one more
  // step would follow; accumulated rounding has carried it just past tmax instead.
  EXPECT_EQ(StepCount(euler), 999900u);
  EXPECT_EQ(StepCount(trapezoid), 99900u);
}

TEST(TimeBase, CiclosZeroTakesExactlyOneStep) {
  CircuitParams p;
  // tmax is then 0, and since the loop's test includes equality, the step from t = 0 is still
  // taken.
  p.ciclos = 0;
  EXPECT_EQ(StepCount(MakeTimeBase(p, p.pontos)), 1u);
}

struct SetupFaultCase {
  const char* name;
  friend void PrintTo(const SetupFaultCase& c, std::ostream* os) { *os << c.name; }
  CircuitParams params;
  long double points;
  const char* message;
};

// The period is 2π / w and the step is period / (points - 1), so w = 0 and a single point each
// divide by zero. In the last case the period is about 6.3e5, and 1e4931 times that exceeds the
// largest long double, about 1.2e4932.
constexpr SetupFaultCase kSetupFaults[] = {
    {"ZeroFrequency", {.w = 0.0L}, 10000.0L, "Floating point division by zero"},
    {"OnePoint", {}, 1.0L, "Floating point division by zero"},
    {"EndTimeOverflows", {.w = 1e-5L, .ciclos = 1e4931L}, 10000.0L, "Floating point overflow"},
};

class SetupFaultTest : public testing::TestWithParam<SetupFaultCase> {};

TEST_P(SetupFaultTest, ThrowsItsMessage) {
  const SetupFaultCase& c = GetParam();
  EXPECT_THAT([&] { MakeTimeBase(c.params, c.points); },
              testing::ThrowsMessage<FloatError>(testing::StrEq(c.message)));
  // No exception flag may stay raised once the fault has been thrown.
  EXPECT_EQ(PendingFloatFlags(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetupFaultTest, testing::ValuesIn(kSetupFaults), test::RowName);

struct EndCase {
  const char* name;
  friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
  long double tmax, dt;
  bool ends;
};

// 2^9 holds the start-up tmax (571.2); its binade's unit in the last place is 2^(9 − 63).
constexpr long double kUnitNearTmax = 0x1p-54L;
// With a negative end time the start at 0 is already past it, so the step doesn't matter. A step
// of 2^-55 adds up exactly until the time is 512; there it is half a unit, a tie that rounds back
// to the even 512. So the time gets stuck below 571, and PowerOfTwoEndTime reaches its tmax but
// cannot pass it. The least bit more than half a unit rounds up to a whole one and the run ends.
const EndCase kEndCases[] = {
    {"StartUp", 571.198664289053316123L, 0.000571255789868040120122L, true},
    {"NegativeEndTime", -1.0L, -1.0L, true},
    {"ZeroEndTime", 0.0L, 1e-30L, true},
    {"ZeroStep", 571.0L, 0.0L, false},
    {"NegativeStep", 571.0L, -0.001L, false},
    {"HalfUnitStalls", 571.0L, kUnitNearTmax / 2, false},
    {"JustAboveHalfUnitEnds", 571.0L, std::nextafter(kUnitNearTmax / 2, 1.0L), true},
    {"TinyStepStallsEarlier", 571.0L, 1e-30L, false},
    {"PowerOfTwoEndTime", 512.0L, kUnitNearTmax / 2, false},
};

class RunEndsTest : public testing::TestWithParam<EndCase> {};

TEST_P(RunEndsTest, TellsWhetherTheTimePassesTmax) {
  const EndCase& c = GetParam();
  const TimeBase tb{1.0L, c.tmax, c.dt};
  EXPECT_EQ(RunEnds(tb), c.ends);
  if (c.ends) {
    EXPECT_NO_THROW(RequireRunEnds(tb));
  } else {
    EXPECT_THROW(RequireRunEnds(tb), SetupError);
    // A run that doesn't end has no step count, so callers must test the optional before using it.
    EXPECT_FALSE(StepCount(tb).has_value());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RunEndsTest, testing::ValuesIn(kEndCases), test::RowName);

// The criterion against the accumulation itself, in the binade [1, 2) where a step of
// half a unit stalls and one just above it moves by a whole unit.
TEST(RunEnds, AgreesWithTheAccumulation) {
  const long double unit = 0x1p-63L;
  for (long double dt : {unit / 2, std::nextafter(unit / 2, 1.0L)}) {
    // tmax lies 64 units above the start, so a step that moves passes it after 65 additions; the
    // limit of 1000 ends the loop for one that stalls. Starting at 1 matters, as getting there
    // from 0 would take about 2^64 steps.
    const TimeBase tb{1.0L, 1.0L + 64 * unit, dt};
    long double t = 1.0L;
    for (int steps = 0; t <= tb.tmax && steps < 1000; ++steps) t += tb.dt;
    EXPECT_EQ(t > tb.tmax, RunEnds(tb)) << static_cast<double>(dt / unit);
  }
}

// The count as a run makes it: the accumulation itself, step by step.
std::uint64_t AccumulatedSteps(const TimeBase& tb) {
  std::uint64_t steps = 0;
  // With tmax = 1000 and dt = 0.25 this gives 4001 steps: one from each of the times 0, 0.25 …
  // 1000. A tmax just below 1000 gives 4000. The loop returns only if the run ends.
  for (long double t = 0.0L; t <= tb.tmax; t += tb.dt) ++steps;
  return steps;
}

TimeBase DefaultBase(long double ciclos, long double points) {
  CircuitParams p;
  p.ciclos = ciclos;
  return MakeTimeBase(p, points);
}

struct CountCase {
  const char* name;
  TimeBase tb;
};

// Found by argument-dependent lookup; without it gtest would print a failing case as raw bytes.
void PrintTo(const CountCase& row, std::ostream* os) { *os << row.name; }

// The smallest subnormal, 2^-16445. In subnormalSteps tmax is 2^20 of these and the step 3, which
// makes 349526 steps.
constexpr long double kTiny = std::numeric_limits<long double>::denorm_min();

// In [2^20, 2^21) a unit is 2^-43, so 1 + 2^-44 is 2^43 units and a half: an even whole part. 1 +
// 3·2^-44 is one unit more, hence odd. Each addition is then a tie that goes to the even
// neighbour, and the effective step depends on the time it is added to. A count by plain division
// would miss this.
const CountCase kCountCases[] = {
    {"defaultEuler", DefaultBase(100, 10000)},
    {"defaultTrapezoid", DefaultBase(100, 1000)},
    {"longEuler", DefaultBase(2000, 10000)},
    {"ciclosZero", DefaultBase(0, 10000)},
    {"fewPoints", DefaultBase(1e5L, 3)},
    {"tmaxOnAStep", {1.0L, 1000.0L, 0.25L}},
    {"tmaxJustBeforeAStep", {1.0L, std::nextafter(1000.0L, 0.0L), 0.25L}},
    {"tmaxJustAfterAStep", {1.0L, std::nextafter(1000.0L, 2000.0L), 0.25L}},
    {"tmaxOneStepBeyond", {1.0L, 1000.25L, 0.25L}},
    {"tmaxOnAPowerOfTwo", {1.0L, 0x1p20L, 0.1L}},
    {"dtAboveTmax", {1.0L, 1.0L, 3.0L}},
    {"negativeZeroTmax", {1.0L, -0.0L, 1.0L}},
    {"negativeTmax", {1.0L, -1.0L, 1.0L}},
    // dt an odd number of half units in [2^20, 2^21): a tie whose rounding depends on the
    // parity of t, with an even and with an odd whole part.
    {"tieEvenWholePart", {1.0L, 0x1.8p20L, 1.0L + 0x1p-44L}},
    {"tieOddWholePart", {1.0L, 0x1.8p20L, 1.0L + 0x3p-44L}},
    // A tie in the binade of tmax, which holds a million steps.
    {"tieInTheTopBinade", {1.0L, 0x1p-40L * 3, 0x1p-60L + 0x1p-103L}},
    // Subnormal steps, across into the normal binades.
    {"subnormalSteps", {1.0L, 0x1p-16425L, 3 * kTiny}},
    {"subnormalIntoNormal", {1.0L, 0x1p-16380L, 0x1p-16400L + kTiny}},
};

class StepCountTest : public testing::TestWithParam<CountCase> {};

TEST_P(StepCountTest, EqualsTheAccumulation) {
  const TimeBase& tb = GetParam().tb;
  // Must come first: AccumulatedSteps would loop forever on a run that doesn't end.
  ASSERT_TRUE(RunEnds(tb));
  EXPECT_EQ(StepCount(tb), AccumulatedSteps(tb));
}

INSTANTIATE_TEST_SUITE_P(Cases, StepCountTest, testing::ValuesIn(kCountCases), test::RowName);

struct RangeCase {
  const char* name;
  friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
  PlotVariable variable;
  long double vmax, imax, tmax;
  long double min, max;
};

// Time runs from 0 to tmax, the current over ±imax, both voltages over ±vmax. The two limits
// differ in the rows for these three, so that using the wrong one would show. A negative limit
// gives a reversed range, which is kept and not sorted.
constexpr RangeCase kRangeCases[] = {
    {"Time", PlotVariable::tempo, 5, 5, 571, 0, 571},
    {"Current", PlotVariable::iL, 5, 3, 571, -3, 3},
    {"Voltage", PlotVariable::vC, 4, 5, 571, -4, 4},
    {"Source", PlotVariable::vin, 4, 5, 571, -4, 4},
    {"ReversedVoltage", PlotVariable::vC, -5, 5, 571, 5, -5},
    {"NegativeEndTime", PlotVariable::tempo, 5, 5, -2, 0, -2},
};

class AxisRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(AxisRangeTest, GivesMinAndMax) {
  const RangeCase& c = GetParam();
  CircuitParams p;
  p.vmax = c.vmax;
  p.imax = c.imax;
  const Range r = AxisRange(c.variable, p, c.tmax);
  EXPECT_EQ(r.min, c.min);
  EXPECT_EQ(r.max, c.max);
}

INSTANTIATE_TEST_SUITE_P(Cases, AxisRangeTest, testing::ValuesIn(kRangeCases), test::RowName);

}  // namespace
}  // namespace chua
