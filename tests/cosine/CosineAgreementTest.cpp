// Cosine and Sine against MPFR, bit for bit, on the arguments that matter: the start-up runs'
// own, every binade, the neighbourhoods of the multiples of π/2 and of the table points, and
// arguments whose cosine or sine lies next to a midpoint between two 80-bit values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "model/Cosine.h"
#include "model/CosineFastPath.h"
#include "model/Euler.h"
#include "model/FloatError.h"
#include "model/Trapezoid.h"
#include "tests/cosine/MpfrReference.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

using Arguments = std::vector<long double>;

// The nearest 80-bit value to k·π/d.
long double NearestToPiMultiple(unsigned long k, unsigned d) {
  mpfr_t value;
  mpfr_init2(value, 256);
  mpfr_const_pi(value, MPFR_RNDN);
  mpfr_mul_ui(value, value, k, MPFR_RNDN);
  mpfr_div_ui(value, value, d, MPFR_RNDN);
  const long double nearest = mpfr_get_ld(value, MPFR_RNDN);
  mpfr_clear(value);
  return nearest;
}

// x and the arguments a few units in the last place and a few powers of two of them away.
void AddNeighbours(long double x, Arguments& out) {
  const long double ulp = std::ldexp(1.0L, std::ilogb(x) - 63);
  for (int m = -3; m <= 3; ++m) out.push_back(x + m * ulp);
  for (int shift = 4; shift <= 60; shift += 4) {
    const long double step = std::ldexp(ulp, shift);
    out.push_back(x + step);
    out.push_back(x - step);
  }
}

// The argument w·t of every step of a start-up run.
Arguments RunArguments(bool trapezoid) {
  const CircuitParams p;
  Arguments args;
  bool initial = true;
  auto collect = [&](const CircuitState& s) {
    if (!initial) args.push_back(p.w * s.t);
    initial = false;
  };
  if (trapezoid)
    TrapezoidRun(p, MakeTimeBase(p, p.pct), collect);
  else
    EulerRun(p, MakeTimeBase(p, p.pontos), collect);
  return args;
}

Arguments EulerArguments() { return RunArguments(false); }
Arguments TrapezoidArguments() { return RunArguments(true); }

// Random significands in every binade from 2^-64 to 2^20, of both signs.
Arguments BinadeArguments() {
  std::mt19937_64 random(20240611);
  Arguments args;
  for (int exponent = -64; exponent < 20; ++exponent) {
    for (int i = 0; i < 12000; ++i) {
      const long double x =
          std::ldexp(static_cast<long double>(random() | (1ULL << 63)), exponent - 63);
      args.push_back(i % 2 == 0 ? x : -x);
    }
  }
  return args;
}

// Random significands in every binade from 2^20 to 2^63, of both signs, and the
// neighbourhoods of k·π/2 for k spread over the same range: the reduction's windows of 512/π.
Arguments LargeBinadeArguments() {
  std::mt19937_64 random(20261224);
  Arguments args;
  for (int exponent = 20; exponent < 63; ++exponent) {
    for (int i = 0; i < 4000; ++i) {
      const long double x =
          std::ldexp(static_cast<long double>(random() | (1ULL << 63)), exponent - 63);
      args.push_back(i % 2 == 0 ? x : -x);
    }
  }
  for (int i = 0; i < 2000; ++i) {
    const unsigned long k = (random() >> (1 + random() % 44)) | (1ul << 19);
    AddNeighbours(NearestToPiMultiple(k, 2), args);
  }
  std::erase_if(args, [](long double x) { return std::fabs(x) >= 0x1p63L; });
  return args;
}

// The 80-bit arguments below 2^63 that come closest to multiples of π/2, binade by binade:
// m·2^(e−63) − k·π/2 is smallest where m/k is a convergent p/q of α = 2^(63−e)·π/2, or
// the least multiple of one that reaches 2^63. These are the reduction's hardest cases.
Arguments ClosestToQuarterTurnsArguments() {
  Arguments args;
  mpfr_t alpha, rest, inverse, p0, p1, q0, q1, term, next, bound;
  for (mpfr_ptr v : {alpha, rest, inverse, p0, p1, q0, q1, term, next, bound}) mpfr_init2(v, 1200);
  for (int e = 0; e < 63; ++e) {
    mpfr_const_pi(alpha, MPFR_RNDN);
    mpfr_mul_2si(alpha, alpha, 62 - e, MPFR_RNDN);
    mpfr_set(rest, alpha, MPFR_RNDN);
    mpfr_set_ui(p0, 1, MPFR_RNDN);  // p(-1) = 1, q(-1) = 0
    mpfr_set_ui(q0, 0, MPFR_RNDN);
    mpfr_rint_floor(term, rest, MPFR_RNDN);
    mpfr_set(p1, term, MPFR_RNDN);
    mpfr_set_ui(q1, 1, MPFR_RNDN);
    mpfr_set_ui_2exp(bound, 1, 64, MPFR_RNDN);
    for (int i = 0; i < 80 && mpfr_cmp(p1, bound) < 0; ++i) {
      // The least multiple t·p of the convergent p/q at or above 2^63, if below 2^64.
      mpfr_set_ui_2exp(next, 1, 63, MPFR_RNDN);
      mpfr_div(next, next, p1, MPFR_RNDN);
      mpfr_rint_ceil(next, next, MPFR_RNDN);
      mpfr_mul(next, next, p1, MPFR_RNDN);
      if (mpfr_cmp(next, bound) < 0) {
        const long double x = std::ldexp(mpfr_get_ld(next, MPFR_RNDN), e - 63);
        args.push_back(x);
        args.push_back(-x);
        args.push_back(std::nextafter(x, 0.0L));
        args.push_back(std::nextafter(x, 1e30L));
      }
      mpfr_frac(rest, rest, MPFR_RNDN);
      if (mpfr_zero_p(rest)) break;
      mpfr_ui_div(rest, 1, rest, MPFR_RNDN);
      mpfr_rint_floor(term, rest, MPFR_RNDN);
      mpfr_mul(next, term, p1, MPFR_RNDN);
      mpfr_add(next, next, p0, MPFR_RNDN);
      mpfr_set(p0, p1, MPFR_RNDN);
      mpfr_set(p1, next, MPFR_RNDN);
      mpfr_mul(next, term, q1, MPFR_RNDN);
      mpfr_add(next, next, q0, MPFR_RNDN);
      mpfr_set(q0, q1, MPFR_RNDN);
      mpfr_set(q1, next, MPFR_RNDN);
    }
  }
  for (mpfr_ptr v : {alpha, rest, inverse, p0, p1, q0, q1, term, next, bound}) mpfr_clear(v);
  return args;
}

// Around k·π/2 for the first few thousand k and for k spread over the fast path's range up
// to 2^20: the zeros of the cosine (odd k), where the reduction must keep every bit, and
// its extremes (even k).
Arguments QuarterTurnArguments() {
  std::mt19937_64 random(7);
  Arguments args;
  for (int k = 1; k <= 3000; ++k) AddNeighbours(NearestToPiMultiple(k, 2), args);
  for (int i = 0; i < 3000; ++i) AddNeighbours(NearestToPiMultiple(1 + random() % 667000, 2), args);
  return args;
}

// Around the table points N·π/512 and the midpoints (N + 1/2)·π/512 between them, where the
// remainder is 0 or largest and N's rounding can go either way, in several quadrants.
Arguments TablePointArguments() {
  Arguments args;
  for (unsigned long quadrant : {0, 1, 2, 3, 4, 101, 40000, 667000}) {
    for (unsigned long j = 0; j < 256; ++j) {
      const unsigned long n = quadrant * 256 + j;
      if (n > 0) AddNeighbours(NearestToPiMultiple(n, 512), args);
      AddNeighbours(NearestToPiMultiple(2 * n + 1, 1024), args);
    }
  }
  return args;
}

// cos(m·2^-32) for odd m lies m⁴·2^-128/24 above the midpoint 1 − m²·2^-65; nearby arguments
// move it off by whole multiples of 2^-128. These test the rounding test itself.
Arguments NearMidpointArguments() {
  Arguments args;
  for (int m = 1; m < 1024; m += 2) args.push_back(std::ldexp(static_cast<long double>(m), -32));
  for (int m = 1; m < 64; m += 2) {
    const long double x = std::ldexp(static_cast<long double>(m), -32);
    const long double ulp = std::ldexp(1.0L, std::ilogb(x) - 63);
    for (int i = 1; i <= 64; ++i) {
      args.push_back(x + i * ulp);
      args.push_back(x - i * ulp);
    }
  }
  for (long double n = 1; n < 0x1p62L; n *= 3) {
    args.push_back(std::ldexp(1.0L + std::ldexp(n, -63), -32));
    args.push_back(std::ldexp(1.0L - std::ldexp(n, -64), -32));
  }
  return args;
}

// x0 = m·2^-k with m = 3·(odd) and 2k + ⌊log2 m⌋ = 63 makes x0 − x0³/6 a midpoint between
// two 80-bit values (x0³/6 = (9(m/3)³/2) units of x0's last place), and sin x0 lies
// x0⁵/120 above it. Stepping x0 by d units moves the sine off that midpoint by about
// −d·x0²/2 units, through the whole range the rounding test must judge.
Arguments SineNearMidpointArguments() {
  Arguments args;
  for (int a = 0; a <= 3; ++a) {
    const int k = 31 - a;
    for (unsigned long m = (1ul << (2 * a + 1)) + 1; m < (1ul << (2 * a + 2)); ++m) {
      if (m % 3 != 0 || (m / 3) % 2 == 0) continue;
      const long double x = std::ldexp(static_cast<long double>(m), -k);
      const long double ulp = std::ldexp(1.0L, std::ilogb(x) - 63);
      args.push_back(x);
      for (int d = 1; d <= 64; ++d) {
        args.push_back(x + d * ulp);
        args.push_back(-(x + d * ulp));
      }
      for (long double d = 3; d < 0x1p40L; d *= 3) {
        for (long double c : {1.0L, 1.25L, 1.5L, 1.75L, 2.0L, 2.5L}) {
          args.push_back(x + c * d * ulp);
          args.push_back(x - c * d * ulp);
        }
      }
    }
  }
  return args;
}

// Random arguments whose binade changes from each call to the next, across the whole fast
// range: each call's reduction window differs from the one the call before it used.
Arguments AlternatingBinadeArguments() {
  std::mt19937_64 random(20261225);
  Arguments args;
  for (int i = 0; i < 60000; ++i) {
    const int exponent = -33 + static_cast<int>(random() % 96);
    const long double x =
        std::ldexp(static_cast<long double>(random() | (1ULL << 63)), exponent - 63);
    args.push_back(i % 3 == 0 ? -x : x);
  }
  return args;
}

struct ArgumentSet {
  const char* name;
  Arguments (*make)();
};

const ArgumentSet kArgumentSets[] = {
    {"EulerRun", EulerArguments},
    {"TrapezoidRun", TrapezoidArguments},
    {"EveryBinade", BinadeArguments},
    {"NearQuarterTurns", QuarterTurnArguments},
    {"LargeBinades", LargeBinadeArguments},
    {"ClosestToQuarterTurns", ClosestToQuarterTurnsArguments},
    {"NearTablePoints", TablePointArguments},
    {"NearMidpoints", NearMidpointArguments},
    {"NearSineMidpoints", SineNearMidpointArguments},
    {"AlternatingBinades", AlternatingBinadeArguments},
};

// A function, its path without the fallback, that path with the test-only flaw, MPFR's
// function, and the fast path's approximation before rounding.
struct FunctionUnderTest {
  const char* name;
  long double (*value)(long double);
  std::optional<long double> (*fast)(long double);
  std::optional<long double> (*weakened)(long double);
  long double (*mpfr)(long double);
  int (*mpfrFunction)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
  std::optional<FastApproximation> (*approximation)(long double);
};

const FunctionUnderTest kCosine = {"Cosine",           Cosine,           FastCosine,
                                   WeakenedFastCosine, test::MpfrCosine, mpfr_cos,
                                   CosineApproximation};
const FunctionUnderTest kSine = {"Sine",         Sine,     FastSine,         WeakenedFastSine,
                                 test::MpfrSine, mpfr_sin, SineApproximation};
const FunctionUnderTest kFunctions[] = {kCosine, kSine};

using Results = std::vector<std::optional<long double>>;

template <class Function>
Results Evaluate(const Arguments& args, Function cosine) {
  Results results;
  results.reserve(args.size());
  for (long double x : args) results.push_back(cosine(x));
  return results;
}

struct Comparison {
  std::size_t compared = 0;
  std::size_t mismatches = 0;
  long double firstMismatch = 0;
};

// Each result that is there against MPFR's.
Comparison CompareWithMpfr(const Arguments& args, const Results& results,
                           long double (*mpfr)(long double) = test::MpfrCosine) {
  Comparison c;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!results[i]) continue;
    ++c.compared;
    if (!test::SameBits(*results[i], mpfr(args[i])) && c.mismatches++ == 0)
      c.firstMismatch = args[i];
  }
  return c;
}

class CosineAgreementTest
    : public testing::TestWithParam<std::tuple<FunctionUnderTest, ArgumentSet>> {};

TEST_P(CosineAgreementTest, MatchesMpfrBitForBitWithoutFaultFlags) {
  const auto& [function, set] = GetParam();
  const Arguments args = set.make();
  ASSERT_FALSE(args.empty());
  ClearFloatFlags();
  // The function by value: clang before 16 cannot capture a structured binding.
  const auto value = function.value;
  const Results results = Evaluate(args, [&](long double x) { return std::optional(value(x)); });
  EXPECT_EQ(PendingFloatFlags(), 0u);
  const Comparison c = CompareWithMpfr(args, results, function.mpfr);
  EXPECT_EQ(c.compared, args.size());
  EXPECT_EQ(c.mismatches, 0u) << "first at x = " << std::hexfloat << c.firstMismatch;
}

// The bound is what the rounding test trusts, so it must hold for every approximation, not
// only where a result lands next to a midpoint: the approximation's distance from the exact
// value, taken by MPFR at 320 bits, stays below it.
TEST_P(CosineAgreementTest, ApproximationStaysWithinItsBound) {
  const auto& [function, set] = GetParam();
  const Arguments args = set.make();
  mpfr_t exact, approximation;
  mpfr_init2(exact, 320);
  mpfr_init2(approximation, 320);
  std::size_t inFastRange = 0, checked = 0, outside = 0;
  long double firstOutside = 0;
  for (long double x : args) {
    inFastRange += std::fabs(x) >= 0x1p-33L && std::fabs(x) < 0x1p63L;
    const std::optional<FastApproximation> a = function.approximation(x);
    if (!a) continue;
    ++checked;
    mpfr_set_ld(approximation, x, MPFR_RNDN);
    function.mpfrFunction(exact, approximation, MPFR_RNDN);
    mpfr_abs(exact, exact, MPFR_RNDN);
    mpfr_set_ui_2exp(approximation, a->high, a->exponent - 63, MPFR_RNDN);
    mpfr_t low;
    mpfr_init2(low, 64);
    mpfr_set_ui_2exp(low, a->low, a->exponent - 127, MPFR_RNDN);
    mpfr_add(approximation, approximation, low, MPFR_RNDN);
    mpfr_clear(low);
    mpfr_sub(approximation, approximation, exact, MPFR_RNDN);
    mpfr_abs(approximation, approximation, MPFR_RNDN);
    mpfr_div_2si(approximation, approximation, a->exponent - 127, MPFR_RNDN);
    if (mpfr_cmp_ui(approximation, a->bound) >= 0 && outside++ == 0) firstOutside = x;
  }
  mpfr_clear(exact);
  mpfr_clear(approximation);
  EXPECT_GE(checked, inFastRange * 9 / 10);
  EXPECT_EQ(outside, 0u) << "first at x = " << std::hexfloat << firstOutside;
}

INSTANTIATE_TEST_SUITE_P(Arguments, CosineAgreementTest,
                         testing::Combine(testing::ValuesIn(kFunctions),
                                          testing::ValuesIn(kArgumentSets)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// The start-up runs never need MPFR, for the cosine or the sine.
TEST(CosineFastPath, CoversBothStartUpRuns) {
  for (const Arguments& args : {EulerArguments(), TrapezoidArguments()}) {
    ASSERT_FALSE(args.empty());
    std::size_t slow = 0;
    for (long double x : args) slow += !FastCosine(x).has_value();
    EXPECT_EQ(slow, 0u);
  }
}

// The runs' w·t passes within a few units of every multiple of π, where the sine is tiny;
// the fast path keeps its relative precision there too.
TEST(CosineFastPath, CoversTheSineOfBothStartUpRuns) {
  for (const Arguments& args : {EulerArguments(), TrapezoidArguments()}) {
    ASSERT_FALSE(args.empty());
    std::size_t slow = 0, nearZeros = 0;
    for (long double x : args) {
      slow += !FastSine(x).has_value();
      nearZeros += std::fabs(test::MpfrSine(x)) < 0x1p-35L;
    }
    EXPECT_EQ(slow, 0u);
    EXPECT_GT(nearZeros, 0u);
  }
}

// A fast path whose approximation is off by four times the bound it trusts must be caught
// by the same comparison: next to the midpoints it answers where the sound one declines,
// and about a quarter of those answers are wrong.
TEST(WeakenedFastPath, IsCaughtByTheComparison) {
  const Arguments args = NearMidpointArguments();
  const Comparison weakened = CompareWithMpfr(args, Evaluate(args, WeakenedFastCosine));
  EXPECT_GT(weakened.mismatches, 1000u);
  const Comparison sound = CompareWithMpfr(args, Evaluate(args, FastCosine));
  EXPECT_EQ(sound.mismatches, 0u);
  // Just below the midpoint 1 − 2^-65 the cosine rounds down; pushed up, it becomes 1.
  const long double x = 0x1.0000000000000002p-32L;
  EXPECT_EQ(WeakenedFastCosine(x), std::optional(1.0L));
  EXPECT_EQ(test::MpfrCosine(x), 1.0L - 0x1p-64L);
}

// The same for the sine, next to the midpoints x0 − x0³/6.
TEST(WeakenedFastPath, IsCaughtByTheComparisonForTheSine) {
  const Arguments args = SineNearMidpointArguments();
  const Comparison weakened =
      CompareWithMpfr(args, Evaluate(args, WeakenedFastSine), test::MpfrSine);
  EXPECT_GT(weakened.mismatches, 500u);
  const Comparison sound = CompareWithMpfr(args, Evaluate(args, FastSine), test::MpfrSine);
  EXPECT_EQ(sound.mismatches, 0u);
  EXPECT_GT(sound.compared, 1000u);
}

// Arguments the fast path leaves to MPFR, each for its own reason.
struct SlowCase {
  const char* name;
  long double x;
  const FunctionUnderTest* function = &kCosine;
};

const SlowCase kSlowCases[] = {
    // cos lies 2^-68.6 of a unit in the last place above the midpoint 1 − 2^-65.
    {"TwoToMinus32", 0x1p-32L},
    {"ThreeTimesTwoToMinus32", 0x3p-32L},
    {"OddMultiple429OfTwoToMinus32", 0x1adp-32L},
    {"OneUnitAboveTwoToMinus32", 0x1.0000000000000002p-32L},
    {"OneUnitBelowTwoToMinus32", 0x1.fffffffffffffffep-33L},
    // Found by a random search of 3·10^10 arguments: cos within 3.4·10^-11 and 2.2·10^-11 of a
    // unit in the last place of a midpoint.
    {"NearMidpointAt122", 0xf.5552a4c05f9fc66p+3L},
    {"NearMidpointAt17", 0x8.f33f08f3a7713cdp+1L},
    // sin lies 2^-61 of a unit in the last place above the midpoint x − x³/6.
    {"SineThreeTimesTwoToMinus31", 0x3p-31L, &kSine},
    {"SineMinusNineTimesTwoToMinus30", -0x9p-30L, &kSine},
};

class CosineSlowPathTest : public testing::TestWithParam<SlowCase> {};

TEST_P(CosineSlowPathTest, GoesToMpfrAndMatchesIt) {
  const long double x = GetParam().x;
  const FunctionUnderTest& function = *GetParam().function;
  EXPECT_FALSE(function.fast(x).has_value());
  ClearFloatFlags();
  const long double result = Checked(function.value(x));
  EXPECT_TRUE(test::SameBits(result, function.mpfr(x))) << std::hexfloat << result;
}

INSTANTIATE_TEST_SUITE_P(Cases, CosineSlowPathTest, testing::ValuesIn(kSlowCases), test::RowName);

// Arguments the fast path once left to MPFR and now answers itself: next to the zeros of
// the cosine and the sine, where the remainder is renormalized, and from 2^20 on, where the
// reduction multiplies by a window of 512/π.
const SlowCase kFormerlySlowCases[] = {
    // Within 2^-35 of a zero of the cosine.
    {"NearestToPiOverTwo", 0xc.90fdaa22168c235p-3L},
    {"NearestToThreePiOverTwo", 0x9.6cbe3f9990e91a8p-1L},
    {"NearestTo666667PiOverTwo", 0xf.fa9e1325ca22681p+16L},
    {"NearZeroAt12948", 0xc.a504be693cd81fcp+10L},
    // From 2^20 on, where MPFR once reduced the argument.
    {"TwoTo20", 0x1p20L},
    {"MinusTwoTo40", -0x1p40L},
    {"LargestBelowTwoTo63", 0x1.fffffffffffffffep62L},
    // Within 2^-35 of a zero of the sine.
    {"SineNearestToPi", 0xc.90fdaa22168c235p-2L, &kSine},
    {"SineNearestToMinusTwoPi", -0xc.90fdaa22168c235p-1L, &kSine},
    {"SineTwoTo20", 0x1p20L, &kSine},
    {"SineMinusLargestBelowTwoTo63", -0x1.fffffffffffffffep62L, &kSine},
};

class CosineFormerlySlowTest : public testing::TestWithParam<SlowCase> {};

TEST_P(CosineFormerlySlowTest, TakesTheFastPathAndMatchesMpfr) {
  const long double x = GetParam().x;
  const FunctionUnderTest& function = *GetParam().function;
  const std::optional<long double> fast = function.fast(x);
  ASSERT_TRUE(fast.has_value());
  EXPECT_TRUE(test::SameBits(*fast, function.mpfr(x))) << std::hexfloat << *fast;
}

INSTANTIATE_TEST_SUITE_P(Cases, CosineFormerlySlowTest, testing::ValuesIn(kFormerlySlowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chua
