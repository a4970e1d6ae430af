/*
 * Converts 80-bit values to a six-byte floating-point format and back, checking the exact bytes
 * and the exact value they hold. Rounding is to nearest with ties away from zero, values too small
 * become zero, and values too large throw. The table covers what can be stored, and the separate
 * tests cover a zero exponent byte and overflow.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "model/Float48.h"
#include "model/FloatError.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

struct Float48Case {
  const char* name;
  friend void PrintTo(const Float48Case& c, std::ostream* os) { *os << c.name; }
  long double value;
  std::array<std::uint8_t, 6> bytes;
  // Differs from value where rounding was needed: 1.85 reads back as 1.85000000000036379788.
  long double stored;  // the value the bytes hold
};

// Just above 1 the stored values lie 2^-39 apart, so 1 + 2^-40 is a tie. Taking away 2^-63, the
// last bit of the 80-bit value, is enough to round it down to 1.
const Float48Case kCases[] = {
    {"One", 1.0L, {0x81, 0, 0, 0, 0, 0x00}, 1.0L},
    {"Half", 0.5L, {0x80, 0, 0, 0, 0, 0x00}, 0.5L},
    {"MinusHalf", -0.5L, {0x80, 0, 0, 0, 0, 0x80}, -0.5L},
    {"OnePointEightFive", 1.85L, {0x81, 0xCD, 0xCC, 0xCC, 0xCC, 0x6C}, 1.85000000000036379788L},
    {"MinusOnePointEightFive",
     -1.85L,
     {0x81, 0xCD, 0xCC, 0xCC, 0xCC, 0xEC},
     -1.85000000000036379788L},
    // Exactly halfway between two 40-bit values: away from zero.
    {"TieRoundsAway", 1.0L + 0x1p-40L, {0x81, 0x01, 0, 0, 0, 0x00}, 1.0L + 0x1p-39L},
    {"NegativeTieRoundsAway", -(1.0L + 0x1p-40L), {0x81, 0x01, 0, 0, 0, 0x80}, -(1.0L + 0x1p-39L)},
    {"JustBelowTieRoundsDown", 1.0L + 0x1p-40L - 0x1p-63L, {0x81, 0, 0, 0, 0, 0x00}, 1.0L},
    // All 40 bits set and the next one too: the carry raises the exponent.
    {"CarryIntoExponent", 2.0L - 0x1p-62L, {0x82, 0, 0, 0, 0, 0x00}, 2.0L},
    {"Smallest", 0x1p-128L, {0x01, 0, 0, 0, 0, 0x00}, 0x1p-128L},
    {"BelowSmallestIsZero", 0x1p-129L, {0, 0, 0, 0, 0, 0}, 0.0L},
    {"RoundsUpToSmallest", 0x1p-128L - 0x1p-170L, {0x01, 0, 0, 0, 0, 0x00}, 0x1p-128L},
    {"NegativeUnderflowDropsSign", -0x1p-130L, {0, 0, 0, 0, 0, 0}, 0.0L},
    {"Zero", 0.0L, {0, 0, 0, 0, 0, 0}, 0.0L},
    {"NegativeZero", -0.0L, {0, 0, 0, 0, 0, 0}, 0.0L},
    {"Largest", 0x1p127L - 0x1p87L, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 0x1p127L - 0x1p87L},
};

class Float48Test : public testing::TestWithParam<Float48Case> {};

TEST_P(Float48Test, StoresItsBytesAndReadsBackExactly) {
  const Float48Case& c = GetParam();
  const Float48 f = ToFloat48(c.value);
  EXPECT_EQ(f.bytes, c.bytes);
  const long double back = FromFloat48(f);
  EXPECT_EQ(back, c.stored);
  // A zero must read back without a sign: -0.0 and -2^-130 are both stored as six zero bytes.
  EXPECT_FALSE(std::signbit(back) && back == 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Float48Test, testing::ValuesIn(kCases), test::RowName);

TEST(Float48, ExponentZeroIsZeroWhateverTheOtherBytes) {
  EXPECT_EQ(FromFloat48(Float48{{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}), 0.0L);
}

TEST(Float48, ValuesReachingTwoToThe127OverflowWithTheMessage) {
  // 2^127 - 2^86 is below 2^127 but halfway between it and the largest value, 2^127 - 2^87. The
  // tie goes away from zero and so out of range.
  for (long double v : {0x1p127L, 0x1p127L - 0x1p86L, -0x1p127L, 1e300L}) {
    EXPECT_THAT([v] { ToFloat48(v); },
                testing::ThrowsMessage<FloatError>(testing::StrEq("Floating point overflow")))
        << static_cast<double>(v);
  }
}

}  // namespace
}  // namespace chua
