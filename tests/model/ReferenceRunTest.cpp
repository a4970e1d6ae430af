/*
 * Runs each integration method with the default parameters and compares the delivered states with
 * stored reference rows. The run's callback counts steps and advances through the rows as their
 * steps come up. Once the run is over, the test checks that all rows were used, how many steps
 * were taken and how far the last time lies beyond tmax.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "model/Euler.h"
#include "model/Trapezoid.h"
#include "tests/model/Reference.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

struct RunCase {
  const char* name;
  friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
  const char* file;
  bool trapezoid;
  std::uint64_t finalStep;
  double overshoot;  // the last time's distance beyond tmax
};

const RunCase kRuns[] = {
    {"Euler", "euler-default-every-1000.csv", false, 999900, 6.3e-12},
    {"Trapezoid", "trapezoid-default-every-100.csv", true, 99900, 7.06e-13},
};

class ReferenceRunTest : public testing::TestWithParam<RunCase> {};

// The start-up run, state for state, to the last bit, against an independent implementation.
TEST_P(ReferenceRunTest, MatchesTheReferenceBitForBit) {
  const RunCase& c = GetParam();
  const std::vector<test::ReferenceRow> rows = test::ReadReferenceRun(c.file);
  ASSERT_FALSE(rows.empty());
  const CircuitParams p;
  const TimeBase tb = MakeTimeBase(p, c.trapezoid ? p.pct : p.pontos);
  std::size_t next = 0;
  std::uint64_t step = 0;
  CircuitState last;
  auto check = [&](const CircuitState& s) {
    // Rows cover only some steps and must be in rising order: a row whose step has already passed
    // would block all later ones and fail the final count.
    if (next < rows.size() && rows[next].step == step) {
      const CircuitState& want = rows[next].state;
      EXPECT_EQ(s.t, want.t) << "step " << step;
      EXPECT_EQ(s.iL, want.iL) << "step " << step;
      EXPECT_EQ(s.vC, want.vC) << "step " << step;
      EXPECT_EQ(s.vin, want.vin) << "step " << step;
      ++next;
    }
    last = s;
    ++step;
  };
  if (c.trapezoid)
    TrapezoidRun(p, tb, check);
  else
    EulerRun(p, tb, check);
  EXPECT_EQ(next, rows.size());
  // State 0 is the initial one, so step ends one above the last step's number.
  EXPECT_EQ(step - 1, c.finalStep);
  // The subtraction must happen in long double: doubles near 571 are 1.1e-13 apart, coarser than
  // the 6.3e-14 tolerated for Euler.
  EXPECT_NEAR(static_cast<double>(last.t - tb.tmax), c.overshoot, c.overshoot * 0.01);
}

INSTANTIATE_TEST_SUITE_P(StartUp, ReferenceRunTest, testing::ValuesIn(kRuns), test::RowName);

}  // namespace
}  // namespace chua
