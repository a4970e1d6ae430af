#include <gtest/gtest.h>

#include <ostream>

#include "model/CircuitParams.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

struct DiodeCase {
  const char* name;
  friend void PrintTo(const DiodeCase& c, std::ostream* os) { *os << c.name; }
  long double m1, m2, E1, v;
  long double expected;
};

// The break points belong to the central piece; outside, the outer slope meets it there.
constexpr DiodeCase kDiodeCases[] = {
    {"AtUpperBreak", 0.7L, 0.4L, 1.0L, 1.0L, -0.7L},
    {"AtLowerBreak", 0.7L, 0.4L, 1.0L, -1.0L, 0.7L},
    {"Centre", 0.7L, 0.4L, 1.0L, 0.0L, 0.0L},
    {"Above", 0.7L, 0.4L, 1.0L, 2.0L, -1.1L},
    {"Below", 0.7L, 0.4L, 1.0L, -2.0L, 1.1L},
    // With E1 < 0 the central branch never applies and v = 0 takes the lower branch.
    {"NegativeBreakAtZero", 0.7L, 0.4L, -1.0L, 0.0L, -0.3L},
};

class DiodeLawTest : public testing::TestWithParam<DiodeCase> {};

TEST_P(DiodeLawTest, FollowsThePieceOfV) {
  const DiodeCase& c = GetParam();
  CircuitParams p;
  p.m1 = c.m1;
  p.m2 = c.m2;
  p.E1 = c.E1;
  EXPECT_NEAR(static_cast<double>(G(p, c.v)), static_cast<double>(c.expected), 1e-18);
}

INSTANTIATE_TEST_SUITE_P(Cases, DiodeLawTest, testing::ValuesIn(kDiodeCases), test::RowName);

TEST(DiodeLaw, BreakPointsAreExactlyTheCentralProducts) {
  const CircuitParams p;
  EXPECT_EQ(G(p, p.E1), -(p.m1 * p.E1));
  EXPECT_EQ(G(p, -p.E1), p.m1 * p.E1);
}

}  // namespace
}  // namespace chua
