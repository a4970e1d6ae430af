// The ends of the cosine and the sine: the 2^63 rule, NaN and infinity, arguments whose
// cosine rounds to 1 and whose sine rounds to the argument, the floating-point flags, and
// the table the fast path is built on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include "model/Cosine.h"
#include "model/CosineTable.h"
#include "model/FloatError.h"
#include "tests/cosine/MpfrReference.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

using Limits = std::numeric_limits<long double>;

// An 80-bit value from its significand and sign-and-exponent word.
long double FromBits(std::uint64_t significand, std::uint16_t signExponent) {
  long double x = 0.0L;
  std::memcpy(&x, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &signExponent, sizeof signExponent);
  return x;
}

struct ExactCase {
  const char* name;
  long double x;
  long double value;
  long double (*function)(long double) = Cosine;
};

const ExactCase kExactCases[] = {
    {"TwoTo63", 0x1p63L, 0.0L},
    {"MinusTwoTo63", -0x1p63L, 0.0L},
    {"TwoTo64", 0x1p64L, 0.0L},
    {"Largest", Limits::max(), 0.0L},
    {"MinusLargest", -Limits::max(), 0.0L},
    {"Zero", 0.0L, 1.0L},
    {"MinusZero", -0.0L, 1.0L},
    {"SmallestDenormal", Limits::denorm_min(), 1.0L},
    {"SmallestNormal", Limits::min(), 1.0L},
    {"LargestBelowTwoToMinus33", 0x1.fffffffffffffffep-34L, 1.0L},
    {"MinusTwoToMinus33", -0x1p-33L, 1.0L},
    {"TwoToMinus31", 0x1p-31L, 1.0L - 0x1p-63L},
    {"SineTwoTo63", 0x1p63L, 0.0L, Sine},
    {"SineMinusTwoTo63", -0x1p63L, 0.0L, Sine},
    {"SineMinusLargest", -Limits::max(), 0.0L, Sine},
    {"SineZero", 0.0L, 0.0L, Sine},
    {"SineMinusZero", -0.0L, -0.0L, Sine},
    {"SineSmallestDenormal", Limits::denorm_min(), Limits::denorm_min(), Sine},
    {"SineMinusSmallestNormal", -Limits::min(), -Limits::min(), Sine},
    {"SineLargestBelowTwoToMinus33", 0x1.fffffffffffffffep-34L, 0x1.fffffffffffffffep-34L, Sine},
    // From 2^-33 on the fast path computes it; x³/6 is still too small to move it.
    {"SineMinusTwoToMinus33", -0x1p-33L, -0x1p-33L, Sine},
    // sin(2^-31) = 2^-31 − 2^-93/6, two thirds of a unit (2^-95) below the argument.
    {"SineTwoToMinus31", 0x1p-31L, 0x1p-31L - 0x1p-95L, Sine},
};

class CosineExactTest : public testing::TestWithParam<ExactCase> {};

TEST_P(CosineExactTest, GivesTheExactValueWithoutFaultFlags) {
  ClearFloatFlags();
  long double result = GetParam().function(GetParam().x);
  Settle(result);
  EXPECT_EQ(PendingFloatFlags(), 0u);
  EXPECT_TRUE(test::SameBits(result, GetParam().value)) << std::hexfloat << result;
}

INSTANTIATE_TEST_SUITE_P(Cases, CosineExactTest, testing::ValuesIn(kExactCases), test::RowName);

// Just below 2^63 the cosine is still computed; from 2^63 on it is 0 (above).
TEST(CosineLimit, JustBelowTwoTo63IsTheTrueCosine) {
  for (long double x : {0x1.fffffffffffffffep62L, -0x1.fffffffffffffffep62L}) {
    const long double result = Cosine(x);
    EXPECT_TRUE(test::SameBits(result, test::MpfrCosine(x))) << std::hexfloat << x;
    EXPECT_NE(result, 0.0L);
  }
}

TEST(CosineLimit, JustBelowTwoTo63IsTheTrueSine) {
  for (long double x : {0x1.fffffffffffffffep62L, -0x1.fffffffffffffffep62L}) {
    const long double result = Sine(x);
    EXPECT_TRUE(test::SameBits(result, test::MpfrSine(x))) << std::hexfloat << x;
    EXPECT_NE(result, 0.0L);
  }
}

struct InvalidCase {
  const char* name;
  long double x;
  long double (*function)(long double) = Cosine;
};

const InvalidCase kInvalidCases[] = {
    {"Infinity", Limits::infinity()},
    {"MinusInfinity", -Limits::infinity()},
    {"QuietNaN", Limits::quiet_NaN()},
    {"MinusQuietNaN", -Limits::quiet_NaN()},
    {"SignalingNaN", Limits::signaling_NaN()},
    // Exponent of 1 with the integer bit clear: an operand x87 refuses.
    {"Unnormal", FromBits(0x4000000000000000ULL, 0x3FFF)},
    {"SineInfinity", Limits::infinity(), Sine},
    {"SineMinusInfinity", -Limits::infinity(), Sine},
    {"SineQuietNaN", Limits::quiet_NaN(), Sine},
    {"SineSignalingNaN", Limits::signaling_NaN(), Sine},
    {"SineUnnormal", FromBits(0x4000000000000000ULL, 0x3FFF), Sine},
};

class CosineInvalidTest : public testing::TestWithParam<InvalidCase> {};

TEST_P(CosineInvalidTest, RaisesTheInvalidFlagOnly) {
  ClearFloatFlags();
  long double result = GetParam().function(GetParam().x);
  Settle(result);
  EXPECT_EQ(PendingFloatFlags(), kInvalidFlag);
  EXPECT_TRUE(std::isnan(result));
  EXPECT_THAT([] { CheckFloatFlags(); }, testing::ThrowsMessage<FloatError>(
                                             testing::StrEq("Invalid floating point operation")));
}

INSTANTIATE_TEST_SUITE_P(Cases, CosineInvalidTest, testing::ValuesIn(kInvalidCases), test::RowName);

// MPFR runs with the environment saved and restored: a fault pending before the call is
// still pending after it, and nothing is added.
TEST(CosineFlags, ExactFallbackKeepsPendingFlags) {
  volatile long double largest = Limits::max();
  ClearFloatFlags();
  long double overflow = largest * 2;
  Settle(overflow);
  ASSERT_EQ(PendingFloatFlags(), kOverflowFlag);
  for (long double x : {0x1p-32L, 0x1p40L, 0xc.90fdaa22168c235p-3L}) {
    long double result = Cosine(x);
    Settle(result);
    EXPECT_EQ(PendingFloatFlags(), kOverflowFlag) << std::hexfloat << x;
    long double sine = Sine(2 * x);
    Settle(sine);
    EXPECT_EQ(PendingFloatFlags(), kOverflowFlag) << std::hexfloat << 2 * x;
  }
  ClearFloatFlags();
}

TEST(CosineKind, IsCorrectlyRounded) { EXPECT_STREQ(CosineKind(), "correctly-rounded"); }

// The 64-bit limb `index` (0 the lowest) of value · 2^bits rounded to the nearest integer
// (or as asked).
std::uint64_t RoundedLimb(mpfr_srcptr value, int bits, int index, mpfr_rnd_t rounding = MPFR_RNDN) {
  mpfr_t scaled, upper;
  mpfr_init2(scaled, 600);
  mpfr_init2(upper, 600);
  mpfr_mul_2si(scaled, value, bits, MPFR_RNDN);
  mpfr_rint(scaled, scaled, rounding);
  mpfr_div_2ui(scaled, scaled, 64 * index, MPFR_RNDN);
  mpfr_rint_floor(scaled, scaled, MPFR_RNDN);
  mpfr_div_2ui(upper, scaled, 64, MPFR_RNDN);
  mpfr_rint_floor(upper, upper, MPFR_RNDN);
  mpfr_mul_2ui(upper, upper, 64, MPFR_RNDN);
  mpfr_sub(scaled, scaled, upper, MPFR_RNDN);
  const std::uint64_t limb = mpfr_get_ui(scaled, MPFR_RNDN);
  mpfr_clear(scaled);
  mpfr_clear(upper);
  return limb;
}

// The checked-in table is what its generator computes: cos and sin of jπ/512 over the
// quarter turn rounded to 128 fraction bits (cos 0 and sin(π/2) held as 2^128 − 1), their
// products with π/512, (π/512)²/2 and (π/512)³/6 from the exact values, π/512 at two
// scales, and the windows of 512/π that the reduction multiplies by.
TEST(CosineTable, HoldsTheRoundedValues) {
  mpfr_t pi, angle, value;
  mpfr_init2(pi, 600);
  mpfr_init2(angle, 600);
  mpfr_init2(value, 600);
  mpfr_const_pi(pi, MPFR_RNDN);
  constexpr int kLast = 1 << cosine::kTableBits;
  static_assert(std::size(cosine::kTable) == kLast + 1);
  for (int j = 0; j <= kLast; ++j) {
    mpfr_mul_ui(angle, pi, j, MPFR_RNDN);
    mpfr_div_2ui(angle, angle, cosine::kTableBits + 1, MPFR_RNDN);
    const cosine::TablePoint& point = cosine::kTable[j];
    mpfr_cos(value, angle, MPFR_RNDN);
    EXPECT_EQ(point.cosHigh, j == 0 ? ~0ULL : RoundedLimb(value, 128, 1)) << "j = " << j;
    EXPECT_EQ(point.cosLow, j == 0 ? ~0ULL : RoundedLimb(value, 128, 0)) << "j = " << j;
    mpfr_sin(value, angle, MPFR_RNDN);
    EXPECT_EQ(point.sinHigh, j == kLast ? ~0ULL : RoundedLimb(value, 128, 1)) << "j = " << j;
    EXPECT_EQ(point.sinLow, j == kLast ? ~0ULL : RoundedLimb(value, 128, 0)) << "j = " << j;

    const cosine::PointProducts& products = cosine::kPointProducts[j];
    const auto expectProduct = [&](const std::uint64_t(&limbs)[2], bool ofCos, int power,
                                   unsigned divisor) {
      mpfr_t factor;
      mpfr_init2(factor, 600);
      mpfr_div_2ui(factor, pi, 9, MPFR_RNDN);
      mpfr_pow_ui(factor, factor, power, MPFR_RNDN);
      mpfr_div_ui(factor, factor, divisor, MPFR_RNDN);
      if (ofCos)
        mpfr_cos(value, angle, MPFR_RNDN);
      else
        mpfr_sin(value, angle, MPFR_RNDN);
      mpfr_mul(value, value, factor, MPFR_RNDN);
      for (int limb = 0; limb < 2; ++limb)
        EXPECT_EQ(limbs[1 - limb], RoundedLimb(value, 128, limb))
            << "j = " << j << ", power " << power << ", limb " << limb;
      mpfr_clear(factor);
    };
    expectProduct(products.sinStep, false, 1, 1);
    expectProduct(products.cosHalfStepSquared, true, 2, 2);
    expectProduct(products.sinSixthStepCubed, false, 3, 6);
  }
  static_assert(std::size(cosine::kPointProducts) == kLast + 1);
  mpfr_div_2ui(value, pi, 9, MPFR_RNDN);
  for (int limb = 0; limb < 2; ++limb) {
    EXPECT_EQ(cosine::kStepAngle[1 - limb], RoundedLimb(value, 128, limb)) << "limb " << limb;
    EXPECT_EQ(cosine::kStepAngleNormalized[1 - limb], RoundedLimb(value, 135, limb))
        << "limb " << limb;
  }
  // The window for the exponent e is ⌊512/π · 2^(e + 183)⌋, below 2^256.
  mpfr_ui_div(value, 512, pi, MPFR_RNDN);
  constexpr int kLowest = -33;
  constexpr int kWindows = std::size(cosine::kReductionWindows);
  static_assert(kWindows == 62 - kLowest + 1);
  for (int e = kLowest; e < kLowest + kWindows; ++e) {
    const cosine::ReductionWindow& window = cosine::kReductionWindows[e - kLowest];
    for (int limb = 0; limb < 4; ++limb)
      EXPECT_EQ(window.limb[3 - limb], RoundedLimb(value, e + 183, limb, MPFR_RNDD))
          << "e = " << e << ", limb " << limb;
  }
  mpfr_clear(pi);
  mpfr_clear(angle);
  mpfr_clear(value);
}

}  // namespace
}  // namespace chua
