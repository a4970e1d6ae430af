/*
 * Checks the directed rounding of an extended value to double: each table row gives a value, a
 * direction and the exact double expected, and one parameterized test runs them all, with NaN
 * tested apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "model/ExactSystem.h"
#include "model/FloatError.h"

namespace chua {
namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The grid's band edges as doubles: never outside the band they round, and no fault flag.
struct InwardCase {
  const char* name;
  long double v;
  // True rounds towards +infinity, false towards −infinity, whatever the sign: −(1 + 2^-60) goes
  // up to −1, the smaller magnitude.
  bool up;
  double expected;
  friend void PrintTo(const InwardCase& c, std::ostream* os) { *os << c.name; }
};

// 2^2000 exceeds the largest double, so down stops at kMax and up gives infinity; 2^-1100 lies
// below the smallest subnormal, 2^-1074, so up gives that and down gives 0.
const InwardCase kInwardCases[] = {
    {"ExactStays", 0.75L, true, 0.75},
    // 1 + 2^-60 lies between 1 and 1 + 2^-52; to nearest it would be 1.
    {"BetweenDoublesUp", 1.0L + 0x1p-60L, true, 1.0 + 0x1p-52},
    {"BetweenDoublesDown", 1.0L + 0x1p-60L, false, 1.0},
    // 1 + 3·2^-54 rounds to nearest upwards.
    {"NearerAboveUp", 1.0L + 0x3p-54L, true, 1.0 + 0x1p-52},
    {"NearerAboveDown", 1.0L + 0x3p-54L, false, 1.0},
    {"NegativeUp", -(1.0L + 0x1p-60L), true, -1.0},
    {"NegativeDown", -(1.0L + 0x1p-60L), false, -(1.0 + 0x1p-52)},
    {"BeyondRangeUp", 0x1p2000L, true, kInf},
    {"BeyondRangeDown", 0x1p2000L, false, kMax},
    {"BelowRangeUp", -0x1p2000L, true, -kMax},
    {"BelowRangeDown", -0x1p2000L, false, -kInf},
    {"InfinityStays", std::numeric_limits<long double>::infinity(), false, kInf},
    {"TinyUp", 0x1p-1100L, true, std::numeric_limits<double>::denorm_min()},
    {"TinyDown", 0x1p-1100L, false, 0.0},
};

class ExactInwardTest : public testing::TestWithParam<InwardCase> {};

TEST_P(ExactInwardTest, RoundsToTheInnerSideWithoutAFault) {
  const InwardCase& c = GetParam();
  // Floating-point flags are sticky: one left by earlier code would fail the check after the call.
  ClearFloatFlags();
  const double d = exact::InwardDouble(c.v, c.up);
  EXPECT_EQ(PendingFloatFlags(), 0u);
  EXPECT_EQ(d, c.expected);
  // Widening a double to long double is exact, so this comparison adds no rounding of its own.
  if (c.up)
    EXPECT_GE(static_cast<long double>(d), c.v);
  else
    EXPECT_LE(static_cast<long double>(d), c.v);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactInwardTest, testing::ValuesIn(kInwardCases),
                         [](const auto& info) { return std::string(info.param.name); });

// NaN compares unequal even to itself, so a table row could not pass.
TEST(ExactInward, NanStaysNan) {
  EXPECT_TRUE(std::isnan(exact::InwardDouble(std::numeric_limits<long double>::quiet_NaN(), true)));
}

}  // namespace
}  // namespace chua
