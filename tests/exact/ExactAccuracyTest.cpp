#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "model/Cosine.h"
#include "model/Euler.h"
#include "model/Exact.h"
#include "model/Tangent.h"
#include "tests/exact/ExactReference.h"

namespace chua {
namespace {

using test::Mp;
using test::ReferenceSolution;

constexpr long double kTolerance = 1e-15L;

std::string Scientific(long double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3Le", v);
  return text;
}

// Outer pieces with trace 0 and determinant a hair above w²: eigenvalues ±i·w(1 + 1e-9).
CircuitParams NearResonant() {
  CircuitParams p{.R = 0.1L, .m2 = 0.037L, .ciclos = 10};
  p.w = std::sqrt((1.0L - p.R * p.m2) / (p.L * p.C)) / (1.0L + 1e-9L);
  return p;
}

struct AccuracyCase {
  const char* name;
  CircuitParams p;
  int minCrossingsPerPeriod;
  long double tolerance = kTolerance;
  friend void PrintTo(const AccuracyCase& c, std::ostream* os) { *os << c.name; }
};

const AccuracyCase kAccuracyCases[] = {
    {"DefaultTenPeriods", {.ciclos = 10}, 1},
    {"PeriodicHundredPeriods", {.F = 1.2L, .pontos = 2000}, 1},
    // R·m2 = 1 (exactly, in binary too): the outer pieces' A is singular.
    {"SingularOuterPieces", {.R = 2.0L, .m1 = 0.3L, .m2 = 0.5L, .ciclos = 10}, 2},
    {"NearResonantOuterPieces", NearResonant(), 1},
    // R·m1 = 1 up to the rounding of R: the central piece's A is singular to within 1e-19.
    // The motion is strongly unstable: a change of the state after the first period grows
    // up to 2,500-fold by the tenth, so the rounding of each delivered state to 80 bits alone
    // (half a unit in the last place, about 1e-19) may leave 8e-16 at the end; the bound
    // allows twice as much again for the stepping's own roundings.
    {"NearSingularCentralPiece",
     {.R = 1.4285714285714285714L, .F = 0.3L, .ciclos = 10},
     1,
     2.5e-15L},
    // An unstable central piece, damped outer ones and a slow source: the circuit swings
    // through the pieces about a hundred times in one period.
    {"ManyCrossingsPerPeriod",
     {.R = 1.0L, .m1 = 0.7L, .m2 = 0.3L, .w = 0.05L, .ciclos = 1, .pontos = 100000},
     50},
    // On E1 with vC' = 0: vC'' > 0 takes it into the upper piece.
    {"StartOnBreakPointAtRest", {.iL0 = -0.7L, .ciclos = 10}, 1},
    // On E1 with vC' = 0 and vC'' < 0: it touches the break point and turns back.
    {"StartTouchingBreakPoint", {.F = -0.6L, .iL0 = -0.7L, .ciclos = 10}, 1},
};

class ExactAccuracyTest : public testing::TestWithParam<AccuracyCase> {};

TEST_P(ExactAccuracyTest, GridRunFollowsTheReference) {
  const CircuitParams& p = GetParam().p;
  const TimeBase tb = MakeTimeBase(p, p.pontos);
  ReferenceSolution reference(p);
  long double worst = 0.0L;
  std::uint64_t k = 0;
  ExactRun(p, tb, [&](const CircuitState& s) {
    ASSERT_EQ(s.t, static_cast<long double>(k) * tb.dt);
    if (k > 0) {
      ASSERT_EQ(s.vin, SourceVoltage(p, s.t));
    }
    const auto [iL, vC] = reference.At(s.t);
    worst = std::fmax(worst, std::fmax(std::fabs(s.iL - iL), std::fabs(s.vC - vC)));
    ++k;
  });
  RecordProperty("max_error", Scientific(worst));
  RecordProperty("crossings", reference.Crossings());
  EXPECT_LE(worst, GetParam().tolerance);
  // The last state is the first beyond tmax.
  EXPECT_GT(static_cast<long double>(k - 1) * tb.dt, tb.tmax);
  EXPECT_LE(static_cast<long double>(k - 2) * tb.dt, tb.tmax);
  EXPECT_GE(reference.Crossings(), GetParam().minCrossingsPerPeriod * p.ciclos);
}

TEST_P(ExactAccuracyTest, PeriodByPeriodFollowsTheReference) {
  const CircuitParams& p = GetParam().p;
  const ExactFlow flow(p);
  ReferenceSolution reference(p);
  CircuitState s = InitialState(p);
  long double worst = 0.0L;
  for (int k = 1; k <= static_cast<int>(p.ciclos); ++k) {
    s = flow.Advance(s, static_cast<long double>(k) * flow.Period());
    const auto [iL, vC] = reference.At(s.t);
    worst = std::fmax(worst, std::fmax(std::fabs(s.iL - iL), std::fabs(s.vC - vC)));
  }
  RecordProperty("max_error", Scientific(worst));
  EXPECT_LE(worst, GetParam().tolerance);
}

// The pieces the flow reports entering are the reference's crossings, one by one, each a
// neighbour of the piece before, over ten periods at most. (A start at rest on a break point
// is the start rule's matter, which ExactStartTest checks: there the count begins after the
// first period.)
TEST_P(ExactAccuracyTest, EnteredPiecesAreTheReferenceCrossings) {
  const CircuitParams& p = GetParam().p;
  const ExactFlow flow(p);
  CircuitState s = InitialState(p);
  // vC' = (iL + m1·vC)/C on the break point.
  const bool atRest = std::fabs(s.vC) == p.E1 && s.iL + p.m1 * s.vC == 0;
  std::optional<ReferenceSolution> reference;
  if (!atRest) reference.emplace(p);
  const long double x[exact::kStateSize] = {s.iL, s.vC, 1.0L, 0.0L, 1.0L};
  int piece = flow.PieceAt(x);
  std::vector<int> entered;
  std::size_t counted = 0;  // entries before the reference's start
  for (int k = 1; k <= std::min(10, static_cast<int>(p.ciclos)); ++k) {
    Tangent J;
    const std::size_t before = entered.size();
    s = flow.Advance(s, static_cast<long double>(k) * flow.Period(), J, nullptr, nullptr, &entered);
    for (std::size_t i = before; i < entered.size(); ++i) {
      EXPECT_EQ(std::abs(entered[i] - piece), 1) << "crossing " << i;
      piece = entered[i];
    }
    const long double y[exact::kStateSize] = {s.iL, s.vC, Cosine(p.w * s.t), Sine(p.w * s.t),
                                              1.0L};
    EXPECT_EQ(flow.PieceAt(y), piece) << "period " << k;
    if (!reference) {
      reference.emplace(p, Mp(s.iL), Mp(s.vC), Mp(s.t));
      counted = entered.size();
      continue;
    }
    reference->At(s.t);
    ASSERT_EQ(entered.size() - counted, static_cast<std::size_t>(reference->Crossings()))
        << "period " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactAccuracyTest, testing::ValuesIn(kAccuracyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A trajectory that touches vC = E1 from inside at t = 3: the reference runs back from the
// touching state to t = 0, and the exact run starts from there (rounded to 80 bits, so it
// misses or grazes the break point by a few units in the last place).
TEST(ExactGrazing, TouchInTheMiddleOfAStepNeitherLoopsNorStalls) {
  CircuitParams p{.ciclos = 1};
  const Mp touch(3.0L);
  ReferenceSolution back(p, Mp(-0.7L), Mp(1.0L), touch, -1.0L / 32);
  const auto start = back.At(Mp(0.0L));
  p.iL0 = start[0].ld();
  p.vC0 = start[1].ld();
  ASSERT_LT(p.vC0, p.E1);
  const TimeBase tb = MakeTimeBase(p, p.pontos);
  ReferenceSolution reference(p);
  long double worst = 0.0L, highest = -10.0L;
  ExactRun(p, tb, [&](const CircuitState& s) {
    const auto [iL, vC] = reference.At(s.t);
    worst = std::fmax(worst, std::fmax(std::fabs(s.iL - iL), std::fabs(s.vC - vC)));
    if (s.t < 3.5L) highest = std::fmax(highest, s.vC);
  });
  RecordProperty("max_error", Scientific(worst));
  EXPECT_LE(worst, kTolerance);
  // The grid passes within vC''·dt²/8 of the touch, below it.
  EXPECT_LT(highest, p.E1);
  EXPECT_GT(highest, p.E1 - 1e-6L);

  // From the touching state itself, stepping across the touch.
  const ExactFlow flow(p);
  const CircuitState atTouch{3.0L, -0.7L, 1.0L, 0.0L};
  const CircuitState after = flow.Advance(atTouch, 3.0L + flow.Step() / 3);
  ReferenceSolution fromTouch(p, Mp(-0.7L), Mp(1.0L), touch);
  const auto [iL, vC] = fromTouch.At(after.t);
  EXPECT_NEAR(after.iL, iL, kTolerance);
  EXPECT_NEAR(after.vC, vC, kTolerance);
  EXPECT_LT(after.vC, p.E1);
}

// The tangent map against central differences of the reference, and its determinant
// against the exponential of the trace integral (Liouville's formula).
struct TangentCase {
  const char* name;
  CircuitParams p;
  long double periods;  // the span, in source periods
  int calls;            // the Advance calls it is cut into, the tangent carried along
  friend void PrintTo(const TangentCase& c, std::ostream* os) { *os << c.name; }
};

const TangentCase kTangentCases[] = {
    {"DefaultThreePeriods", {}, 3, 3},
    {"SingularOuterPieces", {.R = 2.0L, .m1 = 0.3L, .m2 = 0.5L}, 3, 3},
    {"NearResonantOuterPieces", NearResonant(), 3, 1},
    // About 25 crossings in a quarter of the slow source's period.
    {"ManyCrossings", {.R = 1.0L, .m1 = 0.7L, .m2 = 0.3L, .w = 0.05L}, 0.25L, 5},
};

class ExactTangentTest : public testing::TestWithParam<TangentCase> {};

TEST_P(ExactTangentTest, MatchesDifferencesOfTheReferenceAndLiouville) {
  const CircuitParams& p = GetParam().p;
  const ExactFlow flow(p);
  const long double t1 = GetParam().periods * flow.Period();
  Tangent J;
  long double trace = 0.0L;
  CircuitState s = InitialState(p);
  for (int k = 1; k <= GetParam().calls; ++k)
    s = flow.Advance(s, t1 * k / GetParam().calls, J, &trace);
  const Mp delta(1e-12L);
  for (int column = 0; column < 2; ++column) {
    std::array<Mp, 2> plus, minus;
    for (int sign = -1; sign <= 1; sign += 2) {
      Mp iL(p.iL0), vC(p.vC0);
      // Forward differences: vC0 = E1 exactly, where the one-sided derivative is the flow's.
      Mp& moved = column == 0 ? iL : vC;
      moved = moved + (sign > 0 ? delta : Mp(0.0L));
      ReferenceSolution r(p, iL, vC, Mp(0.0L));
      (sign > 0 ? plus : minus) = r.At(Mp(s.t));
    }
    for (int row = 0; row < 2; ++row) {
      const long double derivative = ((plus[row] - minus[row]) / delta).ld();
      EXPECT_NEAR(J.m[row][column], derivative, 1e-9L * std::fabs(derivative) + 1e-9L)
          << "row " << row << " column " << column;
    }
  }
  Mp volume(trace);
  mpfr_exp(volume.get(), volume.get(), MPFR_RNDN);
  const long double det = J.m[0][0] * J.m[1][1] - J.m[0][1] * J.m[1][0];
  EXPECT_NEAR(det / volume.ld(), 1.0L, 1e-15L);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactTangentTest, testing::ValuesIn(kTangentCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FaultCase {
  const char* name;
  CircuitParams p;
  const char* message;
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

const FaultCase kFaultCases[] = {
    {"ZeroInductance", {.L = 0}, "Floating point division by zero"},
    {"ZeroCapacitance", {.C = 0}, "Floating point division by zero"},
    {"BothZero", {.L = 0, .C = 0}, "Floating point division by zero"},
    // e^{1000·t} passes the largest 80-bit value within ten periods.
    {"RunawayGrowth", {.R = -1000, .ciclos = 10}, "Floating point overflow"},
};

class ExactFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(ExactFaultTest, RunStopsWithTheMessageAfterFiniteStates) {
  const CircuitParams& p = GetParam().p;
  std::vector<CircuitState> states;
  const auto run = [&] {
    ExactRun(p, TimeBase{5.7L, 57.0L, 0.01L}, [&](const CircuitState& s) { states.push_back(s); });
  };
  EXPECT_THAT(run, testing::ThrowsMessage<FloatError>(testing::StrEq(GetParam().message)));
  ASSERT_FALSE(states.empty());
  for (const CircuitState& s : states) EXPECT_TRUE(std::isfinite(s.iL) && std::isfinite(s.vC));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactFaultTest, testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  CircuitParams p;
  const char* words;  // part of the message
  friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

const RefusalCase kRefusalCases[] = {
    // A time constant of 1e-30 against a period of 5.7: some 1e31 steps a period.
    {"TooStiff", {.L = 1e-30L}, "67 milhões de passos por período"},
    {"JumpingDiode", {.E1 = -1}, "salta em v = 0"},
};

class ExactRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(ExactRefusalTest, FlowIsRefusedBeforeAnyWork) {
  EXPECT_THAT([&] { ExactFlow flow(GetParam().p); },
              testing::ThrowsMessage<SetupError>(testing::HasSubstr(GetParam().words)));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactRefusalTest, testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a source's frequency the period is infinite, and the flow still runs: the source
// is the constant F.
TEST(ExactRefusal, ZeroFrequencyRuns) {
  const CircuitParams p{.w = 0};
  const ExactFlow flow(p);
  EXPECT_TRUE(std::isinf(flow.Period()));
  ReferenceSolution reference(p);
  const CircuitState s = flow.Advance(InitialState(p), 10.0L);
  const auto [iL, vC] = reference.At(s.t);
  EXPECT_NEAR(s.iL, iL, kTolerance);
  EXPECT_NEAR(s.vC, vC, kTolerance);
  EXPECT_EQ(s.vin, p.F);
}

// Below E1 = 0 with m1 = m2 the law has no jump (one line through the origin): the flow runs.
TEST(ExactRefusal, NegativeBreakPointWithOneSlopeRuns) {
  const CircuitParams p{.m1 = 0.4L, .E1 = -1};
  const ExactFlow flow(p);
  ReferenceSolution reference(CircuitParams{.m1 = 0.4L, .E1 = 1});
  const CircuitState s = flow.Advance(InitialState(p), 3 * flow.Period());
  const auto [iL, vC] = reference.At(s.t);
  EXPECT_NEAR(s.iL, iL, kTolerance);
  EXPECT_NEAR(s.vC, vC, kTolerance);
}

}  // namespace
}  // namespace chua
