#include "model/Cosine.h"

#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "model/CosineFastPath.h"
#include "model/CosineTable.h"

// How the cosine and the sine are computed. The sine is the cosine a quarter turn back,
// sin |x| = cos(|x| − π/2), taken with the sign of x: the same reduction, table, series and
// bound, with the quadrant moved by one. With N the integer nearest |x|·512/π, |x| = N·π/512 + φ
// with |φ| ≤ π/1024, and N = 256k + j makes cos x = ±cos(θ + φ) or ±sin(θ + φ), θ = jπ/512, by the
// quadrant k. cos θ and sin θ come from a table over [0, π/4] (mirrored for j > 128), cos φ and sin
// φ from short series. All of it is integer arithmetic on 128-bit fractions (units u = 2^-128),
// with 64-bit fractions for the small tails of the series, so it raises no floating-point flag.
// Each result carries a proven error bound; when the bound leaves its rounding to 64 bits open,
// MPFR decides instead.
//
// The error bound. MulHighShort is low by < 3u, Square by < 2u, a 64-bit product by < 2^-64;
// a rounded constant is off by ≤ half its last unit.
//  1. N comes from one 64-bit product and may miss the nearest integer by a hair near a
//     tie: |φ| ≤ (π/1024)(1 + 2^-34). x·2^128 is an integer, and π/512 is held to 2^-160, so
//     φ is off by < 2^28·2^-161 + 1u < 1.04u; cos and sin move by no more. From here on the
//     computed φ counts as exact.
//  2. z = φ² − [0, 2u), so z ≤ 2^-16.7; ζ = ⌊z·2^16⌋ < 0.62 as a 64-bit fraction.
//  3. 1 − cos φ = z/2 − T, T = 2^-36 ζ² r(ζ), r = 16·(1/4! − z/6! + z²/8!): ζ² is off by
//     < 2.24·2^-64, r by < 3.5·2^-64, ζ²·r by < 3.83·2^-64, so T by < 3.83·2^-100 and, with
//     the term left out (φ¹⁰/10! < 2^-105.3), by < 3.9·2^-100 < 2^30 u. m1·z/2 and m1·T are
//     separate products: < 3u (with z's error) and < 2u.
//  4. sin φ = φ − v + v·t with v = (φ/6)·z = φ³/6 off by < 3.01u and t = 2^-20 ζ p(ζ),
//     p = 16·(1/20 − z/840 + z²/60480). The computed m2·v·t is off by < 2^19.2 u (the last
//     units of v·2^27, p and ζ, the high word of m2 alone, and φ¹¹/11! < 2^11 u), and since it
//     and the true tail both lie in [0, v·z/20], also by < v·z/16: the bound takes the
//     smaller, which keeps it relative for a tiny φ. m2·(φ − v) is off by < 3u + 3.01u.
//  5. The table values are off by ≤ u/2 (cos 0 = 1 is held as 2^128 − 1: by 1u); in
//     m1·(1 − cos φ) ± m2·sin φ, where (m1, m2) is (cos θ, sin θ) or (sin θ, cos θ), that
//     adds < 1.01u.
// In all < 13.1u + m1·2^30 u + min(2^19.2 u, v·z/16); the bound used is 18u + ⌊m1·2^30⌋u +
// min(2^20 u, v·z/16). The result is at least sin(π/1024) unless the sine branch has j = 0,
// where it is sin φ with φ ≥ 2^-35 (smaller remainders go to MPFR); relative to it the
// bound is below 2^-96, and below 2^-88.8 in that case.
namespace chua {
namespace {

__extension__ typedef unsigned __int128 U128;

// The x87 extended format: 64-bit significand with explicit integer bit, then a 16-bit
// word of sign and biased exponent; the rest of the 16 bytes is padding.
constexpr std::size_t kSignificandBytes = 8;
constexpr std::size_t kSignExponentOffset = 8;
constexpr int kExponentBias = 0x3FFF;
constexpr int kExponentMask = 0x7FFF;
constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
// What FISTP stores for a NaN or an infinity.
constexpr int kIntegerIndefinite = -32768;

std::uint64_t SignificandOf(const long double& x) {
  std::uint64_t significand;
  std::memcpy(&significand, &x, kSignificandBytes);
  return significand;
}

// The unbiased exponent of x, whose integer bit is set, by FXTRACT: the caller's 80-bit store
// of x forwards to one integer load (the significand's) but stalls a second one. A NaN or
// an infinity gives kIntegerIndefinite and raises the invalid flag.
int ExponentOf(const long double& x) {
  std::int16_t exponent;
  asm("fldt %1\n\tfxtract\n\tfstp %%st(0)\n\tfistps %0" : "=m"(exponent) : "m"(x) : "st", "st(1)");
  return exponent;
}

// significand · 2^(exponent − 63), for a normal result.
long double Compose(bool negative, int exponent, std::uint64_t significand) {
  const std::uint16_t signExponent =
      static_cast<std::uint16_t>((exponent + kExponentBias) | (negative ? kSignBit : 0));
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &significand, kSignificandBytes);
  std::memcpy(bytes + kSignExponentOffset, &signExponent, sizeof signExponent);
  long double x;
  std::memcpy(&x, bytes, kSignExponentOffset + sizeof signExponent);
  return x;
}

// Below 2^-33, 1 − x²/2 lies above the midpoint 1 − 2^-65, so cos x rounds to 1 (and sin x
// to x, below).
constexpr int kTinyExponent = -33;
// From 2^20 on, MPFR reduces the argument.
constexpr int kFastExponentLimit = 20;
// From 2^63 on, the cosine and the sine are taken as 0.
constexpr int kZeroExponent = 63;

constexpr U128 Join(std::uint64_t high, std::uint64_t low) { return (U128{high} << 64) | low; }
constexpr std::uint64_t High(U128 a) { return static_cast<std::uint64_t>(a >> 64); }
constexpr std::uint64_t Low(U128 a) { return static_cast<std::uint64_t>(a); }

// a·b / 2^128 less [0, 3): low × low and the carry out of the middle products are left out.
inline U128 MulHighShort(U128 a, U128 b) {
  const U128 hh = U128{High(a)} * High(b);
  const U128 hl = U128{High(a)} * Low(b);
  const U128 lh = U128{Low(a)} * High(b);
  return hh + (hl >> 64) + (lh >> 64);
}

// a² / 2^128 less [0, 2).
inline U128 Square(U128 a) { return U128{High(a)} * High(a) + ((U128{High(a)} * Low(a)) >> 63); }

// ⌊a·b / 2^64⌋ for 64-bit fractions.
inline std::uint64_t MulHigh64(std::uint64_t a, std::uint64_t b) { return High(U128{a} * b); }

// 2^bits / d rounded to nearest, for bits < 128.
constexpr U128 PowerOverRounded(int bits, std::uint64_t d) {
  return ((U128{1} << bits) + d / 2) / d;
}

constexpr U128 kOneSixth = ~U128{0} / 6 + 1;  // 2^128/6 rounded: 2^128 = 6q + 4
// 64-bit fractions of the tails, in ζ = z·2^16: r = 16·(1/4! − z/6! + z²/8!) and
// p = 16·(1/20 − z/840 + z²/60480) = 16·6·(1/5! − z/7! + z²/9!).
constexpr std::uint64_t kR0 = static_cast<std::uint64_t>(PowerOverRounded(65, 3));
constexpr std::uint64_t kR1 = static_cast<std::uint64_t>(PowerOverRounded(52, 720));
constexpr std::uint64_t kR2 = static_cast<std::uint64_t>(PowerOverRounded(36, 40320));
constexpr std::uint64_t kP0 = static_cast<std::uint64_t>(PowerOverRounded(68, 20));
constexpr std::uint64_t kP1 = static_cast<std::uint64_t>(PowerOverRounded(52, 840));
constexpr std::uint64_t kP2 = static_cast<std::uint64_t>(PowerOverRounded(36, 60480));

constexpr unsigned kStepsPerQuadrant = 1u << cosine::kTableBits;
constexpr unsigned kTableLast = kStepsPerQuadrant / 2;
// Below 2^-9, x is nearer 0 than π/1024: N = 0.
constexpr int kSmallestStepExponent = -9;
// A sine-branch φ below 2^-35 (at j = 0) leaves too few exact bits.
constexpr U128 kSmallestSinePhi = U128{1} << 93;
constexpr std::uint64_t kSinTailErrorCap = std::uint64_t{1} << 20;
constexpr std::uint64_t kMidpoint = std::uint64_t{1} << 63;

// |x − N·π/512| in units of 2^-128 and its sign. x·2^128 is an integer for |x| ≥ 2^-33 and
// the difference is below 2^120, so working modulo 2^128 loses nothing; only N·π/512, with
// π/512 held to 2^-160, is rounded down to 2^-128.
struct Remainder {
  U128 magnitude;
  bool negative;
};

inline Remainder ReduceByTableSteps(std::uint64_t significand, int exponent, std::uint64_t n) {
  const int shift = exponent + 65;  // 32 … 84
  const U128 x = shift < 64 ? Join(significand >> (64 - shift), significand << shift)
                            : Join(significand << (shift - 64), 0);
  const U128 nStep = (U128{n * cosine::kTableStep[0]} << 96) +
                     ((U128{n} * cosine::kTableStep[1]) << 32) +
                     ((U128{n} * cosine::kTableStep[2]) >> 32);
  const U128 d = x - nStep;
  const U128 sign = -(d >> 127);  // all ones when negative; the sign flips every few steps of a run
  return {(d ^ sign) - sign, sign != 0};
}

// Which function a path computes.
enum class Function { cosine, sine };

// The correctly rounded cos x or sin x for 2^-33 ≤ |x| < 2^20, or nothing when the
// approximation cannot decide the rounding. `weakened` is the test-only flaw of
// WeakenedFastCosine and WeakenedFastSine.
template <Function function, bool weakened>
[[gnu::always_inline]] inline std::optional<long double> Approximate(std::uint64_t significand,
                                                                     int exponent,
                                                                     bool negativeArgument) {
  // N = round(x·512/π) = round(significand · kTableStepsPerRadian · 2^(exponent − 119)).
  std::uint64_t n = 0;
  if (exponent >= kSmallestStepExponent) {
    const int shift = 54 - exponent;  // 35 … 63, one bit more than the integer part
    n = ((High(U128{significand} * cosine::kTableStepsPerRadian) >> shift) + 1) >> 1;
  }
  const Remainder phi = ReduceByTableSteps(significand, exponent, n);
  const unsigned j = static_cast<unsigned>(n) & (kStepsPerQuadrant - 1);
  // sin |x| = cos(|x| − π/2): one quadrant back.
  constexpr unsigned kQuadrantShift = function == Function::sine ? 3 : 0;
  const unsigned quadrant = static_cast<unsigned>((n >> cosine::kTableBits) + kQuadrantShift) & 3;
  const bool sineBranch = (quadrant & 1) != 0;
  // At j = 0 a sine can be tiny and take φ's sign; elsewhere cos θ and sin θ dominate.
  const bool sineAtZero = sineBranch && j == 0;
  if (sineAtZero && phi.magnitude < kSmallestSinePhi) return std::nullopt;
  const bool oddFlip = function == Function::sine && negativeArgument;  // sin(−x) = −sin x
  const bool resultNegative =
      ((((quadrant + 1) & 2) != 0) != (sineAtZero && phi.negative)) != oddFlip;
  const bool addCross = sineAtZero || (sineBranch != phi.negative);

  const U128 z = Square(phi.magnitude);
  const U128 phiSixth = MulHighShort(phi.magnitude, kOneSixth);
  const std::uint64_t zeta = High(z << 16);
  const std::uint64_t zeta2 = MulHigh64(zeta, zeta);
  const std::uint64_t r = kR0 - MulHigh64(kR1, zeta) + MulHigh64(kR2, zeta2);
  const std::uint64_t cosTail = MulHigh64(zeta2, r);
  const std::uint64_t p = kP0 - MulHigh64(kP1, zeta) + MulHigh64(kP2, zeta2);
  const std::uint64_t sinTailFactor = MulHigh64(zeta, p);
  const U128 v = MulHighShort(phiSixth, z);  // φ³/6
  const std::uint64_t sinTail = MulHigh64(High(v << 27), sinTailFactor);

  // m1·(1 − cos φ) ± m2·sin φ, with (m1, m2) = (cos θ, sin θ) or (sin θ, cos θ).
  const bool mirrored = j > kTableLast;
  const cosine::TablePoint& entry = cosine::kTable[mirrored ? kStepsPerQuadrant - j : j];
  const U128 tableCos = Join(entry.cosHigh, entry.cosLow);
  const U128 tableSin = Join(entry.sinHigh, entry.sinLow);
  const U128 cosTheta = mirrored ? tableSin : tableCos;
  const U128 sinTheta = mirrored ? tableCos : tableSin;
  const U128 m1 = sineBranch ? sinTheta : cosTheta;
  const U128 m2 = sineBranch ? cosTheta : sinTheta;
  const U128 m1TimesTail = (U128{High(m1)} * cosTail + High(U128{Low(m1)} * cosTail)) >> 36;
  const U128 cross = MulHighShort(m2, phi.magnitude - v) + ((U128{High(m2)} * sinTail) >> 47);
  const U128 crossSign = -U128{!addCross};
  const U128 value =
      m1 - (MulHighShort(m1, z) >> 1) + m1TimesTail + ((cross ^ crossSign) - crossSign);

  // Rounding test: the value's bits below the 64-bit significand must lie farther than the
  // error bound from the midpoint.
  // The value exceeds 2^92, so its leading one lies in the high word. The bound stays below
  // 2^56: with m1 ≠ 0 the value exceeds 2^119 (leadingZeros ≤ 8); with m1 = 0 the bound is
  // at most 2^20 + 18 and leadingZeros ≤ 35.
  const int leadingZeros = std::countl_zero(High(value));
  U128 normalized = Join((High(value) << leadingZeros) | ((Low(value) >> 1) >> (63 - leadingZeros)),
                         Low(value) << leadingZeros);
  const std::uint64_t tailBound = std::min<std::uint64_t>(
      kSinTailErrorCap, static_cast<std::uint64_t>((U128{High(v) + 1} * (High(z) + 1)) >> 4));
  const std::uint64_t bound = (18 + High(m1 >> 34) + tailBound) << leadingZeros;
  if constexpr (weakened) normalized += 4 * U128{bound};
  std::uint64_t result = High(normalized);
  const std::uint64_t rest = Low(normalized);
  const std::uint64_t distance = rest >= kMidpoint ? rest - kMidpoint : kMidpoint - rest;
  if (distance <= bound) return std::nullopt;
  int resultExponent = -1 - leadingZeros;
  result += rest > kMidpoint;  // rounds up about half the time: no branch
  if (result == 0) [[unlikely]] {
    result = kMidpoint;
    ++resultExponent;
  }
  return Compose(resultNegative, resultExponent, result);
}

// inf − inf raises the invalid flag for every NaN and infinity (x − x would let a quiet
// NaN through silently).
long double InvalidResult() {
  volatile long double infinity = std::numeric_limits<long double>::infinity();
  return infinity - infinity;
}

// cos x or sin x through MPFR, correctly rounded by construction. The argument and the
// result pass as integers, and the floating-point environment is restored around MPFR, so
// only the fault flags raised before the call remain.
[[gnu::noinline]] long double ExactValue(Function function, std::uint64_t significand, int exponent,
                                         bool negativeArgument) {
  static_assert(sizeof(unsigned long) == sizeof(std::uint64_t));
  std::fenv_t environment;
  std::fegetenv(&environment);
  mpfr_t argument, value;
  mpfr_init2(argument, 64);
  mpfr_init2(value, 64);
  mpfr_set_ui_2exp(argument, significand, exponent - 63, MPFR_RNDN);
  if (negativeArgument) mpfr_neg(argument, argument, MPFR_RNDN);
  if (function == Function::sine)
    mpfr_sin(value, argument, MPFR_RNDN);
  else
    mpfr_cos(value, argument, MPFR_RNDN);
  // For x ≠ 0 the cosine and the sine are transcendental, never 0; mpfr's exponent is one
  // above ours.
  const bool negative = mpfr_sgn(value) < 0;
  const mpfr_exp_t resultExponent = mpfr_get_exp(value) - 1;
  mpfr_abs(value, value, MPFR_RNDN);
  mpfr_mul_2si(value, value, 63 - resultExponent, MPFR_RNDN);
  const std::uint64_t resultSignificand = mpfr_get_ui(value, MPFR_RNDN);
  mpfr_clear(argument);
  mpfr_clear(value);
  std::fesetenv(&environment);
  return Compose(negative, static_cast<int>(resultExponent), resultSignificand);
}

// Zero, a denormal or an unnormal: the integer bit is clear.
template <Function function>
[[gnu::noinline]] long double ValueWithoutIntegerBit(const long double& x) {
  std::uint16_t signExponent;
  std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&x) + kSignExponentOffset,
              sizeof signExponent);
  // An unnormal is an operand x87 refuses; zero and the denormals are below 2^-33, where
  // cos x rounds to 1 and sin x to x.
  if ((signExponent & kExponentMask) != 0) return InvalidResult();
  return function == Function::sine ? x : 1.0L;
}

// Below 2^-33 the sine's first correction x³/6 is below a quarter of a unit in x's last
// place (half the unit below a power of two), so sin x rounds to x.
template <Function function>
[[gnu::always_inline]] inline long double TinyValue(const long double& x) {
  return function == Function::sine ? x : 1.0L;
}

// The value without its fallback: a result, or nothing where only MPFR can give it.
// `exponent` is x's unbiased exponent when x has its integer bit.
template <Function function, bool weakened>
[[gnu::always_inline]] inline std::optional<long double> ValueBeforeFallback(
    const long double& x, std::uint64_t significand, int& exponent, bool negative) {
  if ((significand & kIntegerBit) == 0) [[unlikely]]
    return ValueWithoutIntegerBit<function>(x);
  exponent = ExponentOf(x);
  if (static_cast<unsigned>(exponent - kTinyExponent) <
      static_cast<unsigned>(kFastExponentLimit - kTinyExponent)) [[likely]]
    return Approximate<function, weakened>(significand, exponent, negative);
  if (exponent == kIntegerIndefinite) return InvalidResult();
  if (exponent < kTinyExponent) return TinyValue<function>(x);
  if (exponent >= kZeroExponent) return 0.0L;
  return std::nullopt;  // 2^20 ≤ |x| < 2^63: MPFR reduces the argument
}

// The sign of the sine's argument; the cosine is even and needs none. A comparison, because
// reading the sign's byte would wait for the caller's 80-bit store to reach the cache (a
// NaN raises invalid here as everywhere).
template <Function function>
[[gnu::always_inline]] inline bool NegativeArgument(const long double& x) {
  return function == Function::sine && x < 0.0L;
}

template <Function function>
[[gnu::always_inline]] inline long double Value(const long double& x) {
  const std::uint64_t significand = SignificandOf(x);
  const bool negative = NegativeArgument<function>(x);
  int exponent = 0;
  if (const std::optional<long double> fast =
          ValueBeforeFallback<function, false>(x, significand, exponent, negative)) [[likely]]
    return *fast;
  return ExactValue(function, significand, exponent, negative);
}

template <Function function, bool weakened>
std::optional<long double> FastValue(long double x) {
  int exponent = 0;
  return ValueBeforeFallback<function, weakened>(x, SignificandOf(x), exponent,
                                                 NegativeArgument<function>(x));
}

}  // namespace

long double Cosine(long double x) { return Value<Function::cosine>(x); }

long double Sine(long double x) { return Value<Function::sine>(x); }

const char* CosineKind() { return "correctly-rounded"; }

std::optional<long double> FastCosine(long double x) {
  return FastValue<Function::cosine, false>(x);
}

std::optional<long double> WeakenedFastCosine(long double x) {
  return FastValue<Function::cosine, true>(x);
}

std::optional<long double> FastSine(long double x) { return FastValue<Function::sine, false>(x); }

std::optional<long double> WeakenedFastSine(long double x) {
  return FastValue<Function::sine, true>(x);
}

}  // namespace chua
