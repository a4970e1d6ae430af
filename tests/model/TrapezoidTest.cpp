/*
 * Checks the trapezoid method from its parts to whole runs: the choice of the diode's linear
 * piece, the prepared system of each piece, the 2×2 inversion in Float48, the stepping and the
 * faults. PrepareTrapezoid builds one system per piece from the parameters and the time base, and
 * a run then only reads that solver, so one can serve several threads. TrapezoidRun does both in
 * turn, preparing before it delivers the initial state. That order decides whether a fault arrives
 * with no states or after some.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "model/Trapezoid.h"
#include "tests/model/Reference.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

struct SegmentCase {
  const char* name;
  friend void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }
  long double vC, E1;
  DiodeSegment expected;
};

// The breaks themselves belong to the central piece, and 2^-63 is the spacing of long double just
// above 1, so the neighbouring value already changes piece. With E1 = -1, vC = 0.5 lies both below
// -E1 = 1 and above E1; lower wins, so that test takes precedence. At vC = 1 it no longer holds
// and the piece is upper.
constexpr SegmentCase kSegmentCases[] = {
    {"AtUpperBreak", 1.0L, 1.0L, DiodeSegment::central},
    {"AtLowerBreak", -1.0L, 1.0L, DiodeSegment::central},
    {"JustAboveUpperBreak", 1.0L + 0x1p-63L, 1.0L, DiodeSegment::upper},
    {"JustBelowLowerBreak", -1.0L - 0x1p-63L, 1.0L, DiodeSegment::lower},
    {"Centre", 0.0L, 1.0L, DiodeSegment::central},
    {"ZeroBreakAtZero", 0.0L, 0.0L, DiodeSegment::central},
    // With E1 < 0 there is no central piece.
    {"NegativeBreakBelow", 0.5L, -1.0L, DiodeSegment::lower},
    {"NegativeBreakAtMinusE1", 1.0L, -1.0L, DiodeSegment::upper},
    {"NegativeBreakZero", 0.0L, -1.0L, DiodeSegment::lower},
    {"NegativeBreakAbove", 2.0L, -1.0L, DiodeSegment::upper},
};

class SegmentOfTest : public testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentOfTest, ChoosesThePiece) {
  EXPECT_EQ(SegmentOf(GetParam().vC, GetParam().E1), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentOfTest, testing::ValuesIn(kSegmentCases), test::RowName);

TEST(PrepareTrapezoid, StartUpSystemsMatchTheReferenceBytes) {
  const test::ReferenceInfo info = test::ReadReferenceInfo();
  const CircuitParams p;
  const TrapezoidSolver solver = PrepareTrapezoid(p, MakeTimeBase(p, p.pct));
  // The order must match the index in solver.systems: 0 lower, 1 central, 2 upper.
  const char* pieces[] = {"Lower", "Central", "Upper"};
  for (int s = 0; s < 3; ++s) {
    const SegmentSystem& sys = solver.systems[s];
    const std::pair<const char*, Float48> elements[] = {
        {"A11", sys.A[0][0]}, {"A12", sys.A[0][1]}, {"A21", sys.A[1][0]}, {"A22", sys.A[1][1]},
        {"b1", sys.b[0]},     {"b2", sys.b[1]},     {"M11", sys.M[0][0]}, {"M12", sys.M[0][1]},
        {"M21", sys.M[1][0]}, {"M22", sys.M[1][1]}};
    for (const auto& [name, f] : elements) {
      const std::vector<unsigned>& want = info.bytes.at(std::string(pieces[s]) + " " + name);
      // Comparing the stored bytes, not converted values, makes a difference in the last bit of
      // any element visible.
      EXPECT_EQ(std::vector<unsigned>(f.bytes.begin(), f.bytes.end()), want)
          << pieces[s] << " " << name;
    }
  }
  // vC0 = E1 lies in the central piece, whose b2 is zero.
  const Float48Vector start = TrapezoidStartInput(solver, InitialState(p));
  // The start input is the b of the piece that holds the initial vC, so it has to equal the
  // central system's.
  EXPECT_EQ(start[0], solver.systems[1].b[0]);
  EXPECT_EQ(start[1], Float48{});
}

TEST(InvertInPlace, InvertsUpToFortyBitRounding) {
  Float48Matrix m = {{{ToFloat48(4.0L), ToFloat48(3.0L)}, {ToFloat48(6.0L), ToFloat48(3.0L)}}};
  InvertInPlace(2, m);
  // [[4, 3], [6, 3]]⁻¹ = [[3, −3], [−6, 4]] / (12 − 18).
  const long double want[2][2] = {{-0.5L, 0.5L}, {1.0L, -2.0L / 3.0L}};
  // The tolerance is about ten times 2^-40 ≈ 9.1e-13, the relative rounding of a 40-bit
  // significand.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      EXPECT_NEAR(static_cast<double>(FromFloat48(m[i][j])), static_cast<double>(want[i][j]),
                  1e-11);
}

TEST(InvertInPlace, OrderZeroChangesNothing) {
  // The first element is zero, so even one elimination step would divide by zero; order 0 must not
  // get that far.
  Float48Matrix m = {{{ToFloat48(0.0L), ToFloat48(3.0L)}, {ToFloat48(6.0L), ToFloat48(3.0L)}}};
  const Float48Matrix before = m;
  InvertInPlace(0, m);
  EXPECT_EQ(m, before);
}

TEST(InvertInPlace, ZeroFirstPivotFailsEvenWhenInvertible) {
  // This matrix is its own inverse, but the elimination doesn't exchange rows: it divides by the
  // zero in the first place. Callers need a nonzero pivot, not just an invertible matrix.
  Float48Matrix m = {{{ToFloat48(0.0L), ToFloat48(1.0L)}, {ToFloat48(1.0L), ToFloat48(0.0L)}}};
  EXPECT_THAT([&] { InvertInPlace(2, m); }, testing::ThrowsMessage<FloatError>(
                                                testing::StrEq("Floating point division by zero")));
}

// Bit-for-bit equality of two states (the 80 bits of each value, not the padding).
bool SameBits(const CircuitState& a, const CircuitState& b) {
  // Comparing bytes also tells 0 from -0, which == would treat as equal.
  const long double x[4] = {a.t, a.iL, a.vC, a.vin};
  const long double y[4] = {b.t, b.iL, b.vC, b.vin};
  for (int i = 0; i < 4; ++i)
    if (std::memcmp(&x[i], &y[i], 10) != 0) return false;
  return true;
}

std::vector<CircuitState> Collect(const CircuitParams& p) {
  std::vector<CircuitState> states;
  TrapezoidRun(p, MakeTimeBase(p, p.pct), [&](const CircuitState& s) { states.push_back(s); });
  return states;
}

TEST(TrapezoidStep, FirstTwoStepsUseTheOldPiecesInputOnTheOldSide) {
  CircuitParams p;
  // A cycle has 999 steps, so 0.002 of one is 1.998 steps long: the run steps from t = 0 and from
  // t = dt, and delivers three states.
  p.ciclos = 0.002L;
  const std::vector<CircuitState> s = Collect(p);
  ASSERT_GE(s.size(), 3u);
  // The tolerance is relative, as the expected values are written with ten digits and differ in
  // size by a factor of several hundred.
  auto near10 = [](long double got, double want) {
    EXPECT_NEAR(static_cast<double>(got), want, std::fabs(want) * 1e-9);
  };
  near10(s[1].t, 5.717704347e-3);
  near10(s[1].iL, -2.305961677e-3);
  near10(s[1].vC, 1.010858189);
  near10(s[1].vin, 0.5999881328);
  // The second step starts in Upper but keeps the Central b2 (0) on the old side.
  near10(s[2].t, 1.143540869e-2);
  near10(s[2].iL, -4.642957037e-3);
  near10(s[2].vC, 1.019397297);
  near10(s[2].vin, 0.5999525316);
}

// One prepared solver serves runs on several threads at once, each from its own initial
// state, and every run is the one TrapezoidRun makes for that state alone.
TEST(TrapezoidRunFrom, OnePreparedSolverServesManyThreads) {
  CircuitParams p;
  p.ciclos = 3.0L;
  const TimeBase tb = MakeTimeBase(p, p.pct);
  const TrapezoidSolver solver = PrepareTrapezoid(p, tb);
  // Kept to show after the runs that none of them changed the shared solver.
  const TrapezoidSolver copy = solver;
  constexpr int kRuns = 4;
  // The start values cover all three pieces, so the threads read different systems of the solver
  // at the same time.
  const long double vC0[kRuns] = {1.0L, -1.5L, 0.25L, 2.0L};  // Central, Lower, Central, Upper
  std::vector<CircuitState> shared[kRuns], alone[kRuns];
  std::vector<std::thread> threads;
  for (int r = 0; r < kRuns; ++r)
    threads.emplace_back([&, r] {
      CircuitState initial = InitialState(p);
      initial.vC = vC0[r];
      // Each thread appends only to its own shared[r] and otherwise reads common data, so no lock
      // is needed. The vectors may be read once all threads are joined.
      TrapezoidRunFrom(solver, initial, RunControl{},
                       [&](const CircuitState& s) { shared[r].push_back(s); });
    });
  for (std::thread& t : threads) t.join();
  for (int r = 0; r < kRuns; ++r) {
    CircuitParams q = p;
    q.vC0 = vC0[r];
    TrapezoidRun(q, tb, [&](const CircuitState& s) { alone[r].push_back(s); });
    ASSERT_EQ(shared[r].size(), alone[r].size()) << r;
    // Guards against a comparison that passes because hardly any steps were made.
    ASSERT_GT(shared[r].size(), 2u);
    for (std::size_t k = 0; k < alone[r].size(); ++k)
      ASSERT_TRUE(SameBits(shared[r][k], alone[r][k])) << "run " << r << " state " << k;
  }
  // The runs read the solver only.
  for (int piece = 0; piece < 3; ++piece) {
    EXPECT_EQ(copy.systems[piece].A, solver.systems[piece].A);
    EXPECT_EQ(copy.systems[piece].b, solver.systems[piece].b);
    EXPECT_EQ(copy.systems[piece].M, solver.systems[piece].M);
  }
}

TEST(TrapezoidRun, NegativeEndTimePreparesAndDeliversOnlyTheInitialState) {
  CircuitParams p;
  // tmax is then negative and t = 0 already lies beyond it, so no step is taken.
  p.ciclos = -1;
  EXPECT_EQ(Collect(p).size(), 1u);
  p.C = 0;  // preparation still runs, and fails
  EXPECT_THROW(Collect(p), FloatError);
}

struct FaultCase {
  const char* name;
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
  CircuitParams params;
  const char* message;
  bool stepsBeforeFault;
};

// With L = 0 a nonzero value is divided by zero, but with R = 0 as well it is 0 / 0, which is an
// invalid operation and has its own message. C = 1e-39 gives a coefficient of the order of 1e39,
// which long double holds but Float48 does not. The negative resistance in the last case prepares
// without a fault and lets the state grow with each step until it overflows.
constexpr FaultCase kFaultCases[] = {
    {"ZeroInductance", {.L = 0}, "Floating point division by zero", false},
    {"ZeroInductanceAndResistance", {.L = 0, .R = 0}, "Invalid floating point operation", false},
    {"ZeroCapacitance", {.C = 0}, "Floating point division by zero", false},
    {"CoefficientBeyondFloat48", {.C = 1e-39L}, "Floating point overflow", false},
    {"UnstableStepOverflows", {.R = -50, .ciclos = 1000}, "Floating point overflow", true},
};

class TrapezoidFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(TrapezoidFaultTest, ThrowsItsMessage) {
  const FaultCase& c = GetParam();
  const CircuitParams& p = c.params;
  std::vector<CircuitState> states;
  EXPECT_THAT(
      [&] {
        TrapezoidRun(p, MakeTimeBase(p, p.pct),
                     [&](const CircuitState& s) { states.push_back(s); });
      },
      testing::ThrowsMessage<FloatError>(testing::StrEq(c.message)));
  // Preparation faults come before the initial state is delivered.
  if (c.stepsBeforeFault) {
    // More than one state means that at least one step succeeded after the initial state.
    EXPECT_GT(states.size(), 1u);
  } else {
    EXPECT_TRUE(states.empty());
  }
  // The step that overflows must throw before its state is delivered, so no infinity or NaN
  // reaches the callback.
  for (const CircuitState& s : states) EXPECT_TRUE(std::isfinite(s.iL) && std::isfinite(s.vC));
  EXPECT_EQ(PendingFloatFlags(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrapezoidFaultTest, testing::ValuesIn(kFaultCases), test::RowName);

}  // namespace
}  // namespace chua
