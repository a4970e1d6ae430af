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
#include "model/MpfrThreadCache.h"

// How the cosine and the sine are computed. The sine is the cosine a quarter turn back,
// sin |x| = cos(|x| − π/2), taken with the sign of x: the same reduction, table, series and
// bound, with the quadrant moved by one. With N the integer nearest |x|·512/π,
// |x| = N·π/512 + φ with |φ| ≤ π/1024, and N = 256k + j makes cos x = ±cos(θ + φ) or
// ±sin(θ + φ), θ = jπ/512, by the quadrant k. cos θ and sin θ come from a table over
// [0, π/2] (sin θ and cos θ are cos and sin at π/2 − θ), cos φ and sin φ from short series.
// The series run in F = |φ|·512/π, the remainder as the reduction leaves it, with cos θ and
// sin θ times the powers of π/512 they need taken from a second table, so that φ itself is
// never formed and no product waits for it.
// All of it is integer arithmetic on 128-bit fractions (units u = 2^-128), with 64-bit
// fractions for the small tails of the series, so it raises no floating-point flag. Each
// result carries a proven error bound; when the bound leaves its rounding to 64 bits open,
// MPFR decides instead.
//
// The reduction, as in Payne and Hanek's method, multiplies the 64-bit significand m of
// x = m·2^(e−63) by a 256-bit window of 512/π chosen by the exponent e: the bits that would
// only add multiples of 1024 to x·512/π are left out above, and 182 bits of fraction remain
// below N mod 1024. The remainder is formed from those fraction bits, never by subtracting
// nearly equal numbers, so every argument up to 2^63 is reduced as exactly as a small one.
// Leaving out the window's lowest product costs f at most 2^-118, which is nothing beside
// a result of sin(π/1024) or more, and saves a product; only the remainders next to a zero
// of the result need it.
//
// The error bound. MulHighShort is low by < 3u, Square by < 2u, a 64-bit product by < 2^-64;
// a rounded constant is off by ≤ half its last unit. Two reductions share the rest: the
// short one serves every case but the sine branch at j = 0, which takes the full one.
//  1. W = ⌊(512/π)·2^(e+183)⌋ < 2^256, so m·W is x·(512/π)·2^246 less < m < 2^64 units of
//     2^-246. Kept modulo 2^256 and without its lowest word, T is x·512/π modulo 1024 in
//     units of 2^-182: the full reduction adds the high half of the lowest product, so T is
//     low by < 2 units; the short one leaves that product (< 2^128 units of 2^-246) out, so
//     T is low by < 2^64 + 1 units, f by < 2^-117.99. N is T's nearest integer and
//     f = x·512/π − N, so |f| ≤ 1/2 + 2^-117; F, |f|·2^128 from T's fraction bits (negated
//     as a one's complement), is off by < 1.001 units of 2^-128 (full) or < 2^10 + 1.001
//     (short), and φ = F·π/512 by < 0.01u (full) or < 6.29u (short); cos and sin move by no
//     more. From here on φ = F·π/512 with the computed F counts as exact; as fractions,
//     F ≤ 1/2 + 2^-117 and F² < 0.2501.
//  2. F² = Square(F) is low by < 2u. The series tails take ζ, a 64-bit fraction near
//     z·2^16 = (256φ)² for z = φ², from F's high word, beside F² and not after it:
//     g = ⌊2⌊F/2^64⌋·κ/2^64⌋ with κ = π/4 rounded to 64 bits is 256φ within 3.08·2^-64 (the
//     high word's 1.571, the product's 1, κ's 0.5), g < 0.786, and ζ = ⌊g²/2^64⌋ is off by
//     < 5.85·2^-64, ζ < 0.618; its square ⌊ζ²/2^64⌋, called ζ² below, by < 8.24·2^-64,
//     ζ² < 0.383. z itself is below 2^-16.69.
//  3. The second table holds, for each point, m2·(π/512), m1·(π/512)²/2 and m2·(π/512)³/6,
//     where (m1, m2) is that point's (cos θ, sin θ), each from the exact values and rounded
//     to 128 bits: each within u/2.
//  4. cos φ = 1 − z/2 + T, T = 2^-36 ζ² r(ζ), r = 16·(1/4! − z/6! + z²/8!) < 0.667, off by
//     < 3.5·2^-64. m1·z/2 = (m1·(π/512)²/2)·F² is low by < 3u from the product and off by
//     < u/8 from the constant (times F²), F²'s error adding nothing: < 3.13u. m1·T is
//     formed as 2^-36·(m1·ζ²)·r, with m1's high word, so that m1·ζ² need not wait for r:
//     m1·ζ² (< 0.383·m1) is off by < (8.24·m1 + 1.39)·2^-64 (ζ²'s error, m1's low word, the
//     product's floor), its product with r by < (6.84·m1 + 0.93)·2^-64, and with the term
//     left out (m1·φ¹⁰/10! < m1·2^-105.3) and the shift's floor m1·T is off by
//     < m1·2^30.78 u + 2^27.88 u + 1u, where the middle term is absolute and is 0 only for
//     m1 = 0.
//  5. sin φ = φ − v + v·t with v = φ³/6 and t = z·(1/20 − z/840 + z²/60480 − …).
//     m2·φ = (m2·π/512)·F is off by < 3.26u (the product; the constant times F).
//     m2·v = ((m2·(π/512)³/6)·F)·F² is off by < 3.26u from the first product and its
//     constant, times F², and by < 3u from the second, F²'s error adding nothing: so
//     m2·(φ − v) is off by < 7.1u. The tail is
//     m2·v·t = 2^-46·m2·g·ζ²·q(ζ), q = (2/3)·16·(1/20 − z/840 + z²/60480) < 0.534, off by
//     < 3.5·2^-64, formed as ((m2·g)·ζ²)·q with m2's high word, so that m2·g waits for
//     nothing and (m2·g)·ζ² not for q: m2·g (< 0.787·m2) is off by < (3.08·m2 + 1.79)·2^-64,
//     its product with ζ² (< 0.302·m2) by < (7.67·m2 + 1.69)·2^-64, that with q by
//     < (5.15·m2 + 0.9)·2^-64, so the tail by < 6.05 of its last units 2^18 u; with the
//     shift's floor and φ¹¹/11! < 2^11 u from the term left out, by < 2^20.6 u. Every step
//     of the tail rounds down but κ's, so it and the true tail both lie in [0, m2·v·z/20]
//     (the first within a relative 2^-60); it is therefore also off by at most that bound
//     and, as z < F²·2^-14.69, by < m2·v·F²·2^-18 (m2·v as computed, within 2^-18 of it):
//     the full path's bound takes the smaller, which keeps it relative for a tiny φ.
//  6. m1 is off by ≤ u/2 (cos 0 = 1 is held as 2^128 − 1: by 1u; cos(π/2) = 0 is exact).
// In all < 12.3u + m1·2^30.78 u + 2^27.88 u + min(2^20.6 u, m2·v·F²·2^-18) with the full
// reduction, and < 18.6u + m1·2^30.78 u + 2^27.88 u + 2^20.6 u with the short one. The full
// reduction serves only the sine branch at j = 0, where m1 = 0 and m1·T is exactly 0, and
// its bound is 20u + min(2^21 u, m2·v·F²·2^-18); the short one's is 20u + ⌊m1·2^31⌋u +
// 2^28 u + 2^21 u. The result is at least sin(π/1024), and at least m1/2, unless the sine
// branch has j = 0, where it is sin φ with φ ≥ 2^-35 (smaller remainders take NearZero,
// below); relative to it the bound is below 2^-91, and below 2^-86 in that case.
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

std::uint64_t SignificandOf(const long double& x) {
  std::uint64_t significand;
  std::memcpy(&significand, &x, kSignificandBytes);
  return significand;
}

std::uint16_t SignExponentOf(const long double& x) {
  std::uint16_t signExponent;
  std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&x) + kSignExponentOffset,
              sizeof signExponent);
  return signExponent;
}

// significand · 2^(exponent − 63), for a normal result, by its bytes. (Loading the
// significand into the x87 unit and scaling it measured slower.)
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
// From 2^63 on, the cosine and the sine are taken as 0.
constexpr int kZeroExponent = 63;
// The sign-and-exponent word of a NaN or an infinity, without the sign.
constexpr int kInfiniteExponentWord = 0x7FFF;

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

constexpr std::uint64_t kOneSixth64 = ~std::uint64_t{0} / 6 + 1;  // 2^64/6 rounded up
// 64-bit fractions of the tails, in ζ = z·2^16: r = 16·(1/4! − z/6! + z²/8!) and
// q = (2/3)·16·(1/20 − z/840 + z²/60480) = 16·(1/30 − z/1260 + z²/90720).
constexpr std::uint64_t kR0 = static_cast<std::uint64_t>(PowerOverRounded(65, 3));
constexpr std::uint64_t kR1 = static_cast<std::uint64_t>(PowerOverRounded(52, 720));
constexpr std::uint64_t kR2 = static_cast<std::uint64_t>(PowerOverRounded(36, 40320));
constexpr std::uint64_t kQ0 = static_cast<std::uint64_t>(PowerOverRounded(68, 30));
constexpr std::uint64_t kQ1 = static_cast<std::uint64_t>(PowerOverRounded(52, 1260));
constexpr std::uint64_t kQ2 = static_cast<std::uint64_t>(PowerOverRounded(36, 90720));
// π/4 as a 64-bit fraction, rounded to nearest: g = 2|f|·π/4 = 256·φ from the remainder's
// high word alone.
constexpr std::uint64_t kQuarterPi64 = 0xC90FDAA22168C235;

constexpr unsigned kStepsPerQuadrant = 1u << cosine::kTableBits;
// A sine-branch φ below 2^-35 (at j = 0) leaves too few exact bits for the 128-bit sum.
constexpr U128 kSmallestSinePhi = U128{1} << 93;
constexpr std::uint64_t kCosTailErrorFloor = std::uint64_t{1} << 28;
constexpr std::uint64_t kSinTailErrorCap = std::uint64_t{1} << 21;
constexpr std::uint64_t kMidpoint = std::uint64_t{1} << 63;
constexpr U128 kStepAngle = Join(cosine::kStepAngle[0], cosine::kStepAngle[1]);
constexpr U128 kStepAngleNormalized =
    Join(cosine::kStepAngleNormalized[0], cosine::kStepAngleNormalized[1]);

// x = N·π/512 ± φ for |x| = significand·2^(exponent − 63). `far` and `farLow` are the high
// 128 and the next 64 bits of |f|·2^192 for f = ±φ·512/π, the remainder before its scaling
// to φ: `far` is F, |f| in units of 2^-128, and NearZero needs the lower bits.
struct Reduction {
  U128 far;
  std::uint64_t farLow;
  unsigned n;  // N mod 1024
  bool negative;
};

// The reduction, in full or short. The short one leaves out the lowest product of the
// window (below 2^-118 in f) and serves wherever that error is small beside the result;
// the full one keeps the relative precision of a remainder next to a zero.
enum class Reach { shortWindow, fullWindow };

// The window of 512/π for arguments with this exponent.
constexpr const std::uint64_t* WindowFor(int exponent) {
  return cosine::kReductionWindows[exponent - kTinyExponent].limb;
}

template <Reach reach>
inline Reduction Reduce(std::uint64_t significand, const std::uint64_t* w) {
  // T = significand·W mod 2^256 without its lowest word: t3, t2, t1 from high to low.
  U128 a = U128{significand} * w[2];
  if constexpr (reach == Reach::fullWindow) a += High(U128{significand} * w[3]);
  const U128 b = U128{significand} * w[1] + High(a);
  const std::uint64_t t3 = High(b) + significand * w[0];
  const std::uint64_t t2 = Low(b), t1 = Low(a);
  constexpr int kFractionBitsInTop = 54;  // t3 holds N mod 1024 above 54 fraction bits
  const unsigned n = static_cast<unsigned>((t3 + (std::uint64_t{1} << (kFractionBitsInTop - 1))) >>
                                           kFractionBitsInTop);
  // f·2^192 as a signed 192-bit number: T's fraction bits, shifted to the top. Its sign is
  // the fraction's first bit: a fraction of 1/2 or more belongs to the next N.
  constexpr int kIntegerBits = 64 - kFractionBitsInTop;
  const U128 fHigh = (Join(t3, t2) << kIntegerBits) | (t1 >> kFractionBitsInTop);
  const std::uint64_t fLow = t1 << kIntegerBits;
  const bool negative = (High(fHigh) >> 63) != 0;
  const U128 far = fHigh ^ -U128{negative};  // one's complement when negative
  return {far, fLow ^ -std::uint64_t{negative}, n, negative};
}

// The fast path as it runs, with the test-only flaw of WeakenedFastCosine and
// WeakenedFastSine, or recording its approximation for CosineApproximation and
// SineApproximation.
enum class Variant { plain, weakened, probed };

constinit thread_local std::optional<FastApproximation> lastApproximation;

// value rounded to 64 bits, or nothing when value's error bound reaches the midpoint. value
// is positive and has its leading one in its high word; `topExponent` is the result's
// exponent when that one is bit 127, and `bound` the error bound in value's units (below
// 2^56 once scaled by the leading zeros). `expectedLeadingZeros`, unless −1, is a guess at
// value's leading zeros, used only once confirmed.
template <Variant variant>
[[gnu::always_inline]] inline std::optional<long double> Round(U128 value, std::uint64_t bound,
                                                               bool negative, int topExponent,
                                                               int expectedLeadingZeros = -1) {
  if constexpr (variant == Variant::probed)
    lastApproximation = FastApproximation{High(value), Low(value), bound, topExponent};
  // With a good guess, the shifts below need not wait for the count of leading zeros; a
  // branch (not a select) confirms it.
  int leadingZeros = expectedLeadingZeros;
  if (leadingZeros < 0 || leadingZeros > 63 || (High(value) >> (63 - leadingZeros)) != 1)
      [[unlikely]]
    leadingZeros = std::countl_zero(High(value));
  U128 normalized = Join((High(value) << leadingZeros) | ((Low(value) >> 1) >> (63 - leadingZeros)),
                         Low(value) << leadingZeros);
  bound <<= leadingZeros;
  if constexpr (variant == Variant::weakened) normalized += 4 * U128{bound};
  std::uint64_t result = High(normalized);
  const std::uint64_t rest = Low(normalized);
  const std::uint64_t distance = rest >= kMidpoint ? rest - kMidpoint : kMidpoint - rest;
  if (distance <= bound) return std::nullopt;
  int resultExponent = topExponent - leadingZeros;
  result += rest > kMidpoint;  // rounds up about half the time: no branch
  if (result == 0) [[unlikely]] {
    result = kMidpoint;
    ++resultExponent;
  }
  return Compose(negative, resultExponent, result);
}

// sin φ for the sine branch at j = 0 when φ < 2^-35, where the 128-bit sum keeps too few
// bits: D = |f|·2^192 (high and low words) is normalized first, so the result keeps its
// relative precision. Nothing for D < 2^120 (φ < 2^-79.6, closer to a zero of the cosine or
// the sine than any argument below 2^63 is expected to come) or when rounding is close.
//
// The bound. D is off by < 2^11 + 1 units (T's 2 units of 2^-182, the one's complement).
// With k = 191 − ⌊log2 D⌋ (27 … 71), G = ⌊D·2^k/2^64⌋ lies in [2^127, 2^128), off relatively
// by < (2^11 + 1)/D + 2^-127 < 2^-108.99. H = G·(π/512)·2^135/2^128 with the normalized
// constant (relative error < 2^-128) and MulHighShort (< 3 units) is φ·2^(135+k) within
// 2^128·2^-108.98 + 3 < 2^19.03 units, H ≥ 2^126. sin φ = φ − φ³/6 + φ⁵/120 − …: the
// correction c = H·φ²/6 < 2^57 is formed from a = High(H) by three 64-bit products, each
// relatively off by < 2^-55, and a shift: < 7 units; φ⁵/120 is below one unit. In all
// < 2^19.04 units; the bound used is 2^20, below 2^-106 relative to the result.
template <Variant variant>
[[gnu::noinline]] std::optional<long double> NearZero(U128 far, std::uint64_t farLow,
                                                      bool negative) {
  if (far < (U128{1} << 56)) return std::nullopt;
  // k = 191 − ⌊log2 D⌋; far < 2^101, so k ≥ 27.
  const int farBits =
      128 - (High(far) != 0 ? std::countl_zero(High(far)) : 64 + std::countl_zero(Low(far)));
  const int k = 191 - (64 + farBits - 1);
  const U128 g = k >= 64 ? Join(Low(far), farLow) << (k - 64) : (far << k) | (farLow >> (64 - k));
  const U128 h = MulHighShort(g, kStepAngleNormalized);
  const std::uint64_t a = High(h);
  const std::uint64_t c6 = MulHigh64(MulHigh64(MulHigh64(a, a), a), kOneSixth64);
  const int shift = 2 * k - 50;  // c = c6·2^(50 − 2k)
  const std::uint64_t correction = shift < 64 ? c6 >> shift : 0;
  constexpr std::uint64_t kNearZeroBound = std::uint64_t{1} << 20;
  return Round<variant>(h - correction, kNearZeroBound, negative, -8 - k);
}

// Which function a path computes.
enum class Function { cosine, sine };

// The correctly rounded cos x or sin x for 2^-33 ≤ |x| < 2^63, or nothing when the
// approximation cannot decide the rounding. The short reduction serves every case but the
// sine branch at j = 0, where the result is about φ itself: that one is taken again with
// the full reduction (about one argument in 512).
template <Function function, Variant variant, Reach reach>
[[gnu::always_inline]] inline std::optional<long double> Approximate(std::uint64_t significand,
                                                                     int exponent,
                                                                     const std::uint64_t* window,
                                                                     bool negativeArgument);

template <Function function, Variant variant>
[[gnu::noinline]] std::optional<long double> ApproximateFully(std::uint64_t significand,
                                                              int exponent, bool negativeArgument) {
  return Approximate<function, variant, Reach::fullWindow>(significand, exponent,
                                                           WindowFor(exponent), negativeArgument);
}

template <Function function, Variant variant, Reach reach>
[[gnu::always_inline]] inline std::optional<long double> Approximate(std::uint64_t significand,
                                                                     int exponent,
                                                                     const std::uint64_t* window,
                                                                     bool negativeArgument) {
  const Reduction phi = Reduce<reach>(significand, window);
  const unsigned j = phi.n & (kStepsPerQuadrant - 1);
  // sin |x| = cos(|x| − π/2): one quadrant back.
  constexpr unsigned kQuadrantShift = function == Function::sine ? 3 : 0;
  const unsigned quadrant = ((phi.n >> cosine::kTableBits) + kQuadrantShift) & 3;
  const bool sineBranch = (quadrant & 1) != 0;
  // At j = 0 a sine can be tiny and take φ's sign; elsewhere cos θ and sin θ dominate.
  const bool sineAtZero = sineBranch && j == 0;
  if constexpr (reach == Reach::shortWindow) {
    if (sineAtZero) [[unlikely]]
      return ApproximateFully<function, variant>(significand, exponent, negativeArgument);
  }
  const bool oddFlip = function == Function::sine && negativeArgument;  // sin(−x) = −sin x
  const bool resultNegative =
      ((((quadrant + 1) & 2) != 0) != (sineAtZero && phi.negative)) != oddFlip;
  if constexpr (reach == Reach::fullWindow) {
    if (sineAtZero && MulHighShort(phi.far, kStepAngle) < kSmallestSinePhi) [[unlikely]]
      return NearZero<variant>(phi.far, phi.farLow, resultNegative);
  }
  const bool addCross = sineAtZero || (sineBranch != phi.negative);

  // F² and, from F's high word alone, the tails' g = 256·φ and ζ = (256·φ)², side by side.
  const U128 farSquared = Square(phi.far);
  const std::uint64_t g = MulHigh64(High(phi.far) << 1, kQuarterPi64);
  const std::uint64_t zeta = MulHigh64(g, g);
  const std::uint64_t zeta2 = MulHigh64(zeta, zeta);
  const std::uint64_t r = kR0 - MulHigh64(kR1, zeta) + MulHigh64(kR2, zeta2);
  const std::uint64_t q = kQ0 - MulHigh64(kQ1, zeta) + MulHigh64(kQ2, zeta2);

  // m1·cos φ ± m2·sin φ = m1 − m1·(1 − cos φ) ± m2·sin φ, with (m1, m2) = (cos θ, sin θ)
  // or, in the sine branch, (sin θ, cos θ) = (cos θ', sin θ') at θ' = π/2 − θ, the table
  // point 256 − j.
  const unsigned point = sineBranch ? kStepsPerQuadrant - j : j;
  const cosine::TablePoint& entry = cosine::kTable[point];
  const U128 m1 = Join(entry.cosHigh, entry.cosLow);
  // Each product below starts as soon as its first factors are known: φ itself is never
  // formed, and no chain waits for φ³/6 or for a whole series.
  const cosine::PointProducts& products = cosine::kPointProducts[point];
  const U128 m2Step = Join(products.sinStep[0], products.sinStep[1]);
  const U128 m1HalfStepSquared =
      Join(products.cosHalfStepSquared[0], products.cosHalfStepSquared[1]);
  const U128 m2SixthStepCubed = Join(products.sinSixthStepCubed[0], products.sinSixthStepCubed[1]);
  // m1·φ²/2 = (m1·(π/512)²/2)·F².
  const U128 m1HalfZ = MulHighShort(m1HalfStepSquared, farSquared);
  // m1·T = 2^-36·(m1·ζ²)·r.
  const U128 m1TimesTail = (U128{MulHigh64(High(m1), zeta2)} * r) >> 36;
  // m2·φ = (m2·π/512)·F and m2·v = m2·φ³/6 = ((m2·(π/512)³/6)·F)·F².
  const U128 m2Phi = MulHighShort(m2Step, phi.far);
  const U128 m2TimesV = MulHighShort(MulHighShort(m2SixthStepCubed, phi.far), farSquared);
  // m2·v·t = 2^-46·((m2·g)·ζ²)·q.
  const U128 m2TimesSinTail = (U128{MulHigh64(MulHigh64(entry.sinHigh, g), zeta2)} * q) >> 46;
  const U128 cross = m2Phi - m2TimesV + m2TimesSinTail;
  const U128 crossSign = -U128{!addCross};
  const U128 value = m1 - m1HalfZ + m1TimesTail + ((cross ^ crossSign) - crossSign);

  // The value exceeds 2^92, so its leading one lies in the high word. The bound stays below
  // 2^56 once scaled: with m1 ≠ 0 the value exceeds 2^119 (leadingZeros ≤ 8); with m1 = 0
  // it is 20 + min(2^21, v·F²·2^-18) and the value about φ·2^128, so the scaled bound is
  // below 20·2^35 + 2^41.2. m1 = 0 only in the sine branch at j = 0, which the full
  // reduction takes: there m1·T is exactly 0, and m2 = cos 0, so m2TimesV is v. Only there
  // does the sine tail's bound need to be finer than 2^21.
  std::uint64_t bound = 20 + High(m1 >> 33);
  if constexpr (reach == Reach::fullWindow) {
    bound += std::min<std::uint64_t>(
        kSinTailErrorCap,
        static_cast<std::uint64_t>((U128{High(m2TimesV) + 1} * (High(farSquared) + 1)) >> 18));
  } else {
    bound += kCosTailErrorFloor + kSinTailErrorCap;
  }
  // The value is m1 cos φ ± m2 sin φ, nearly always in m1's binade.
  return Round<variant>(value, bound, resultNegative, -1, std::countl_zero(entry.cosHigh));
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
  ReleaseMpfrCachesWhenThreadEnds();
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
  // An unnormal is an operand x87 refuses; zero and the denormals are below 2^-33, where
  // cos x rounds to 1 and sin x to x.
  if ((SignExponentOf(x) & kExponentMask) != 0) return InvalidResult();
  return function == Function::sine ? x : 1.0L;
}

// Outside the fast path's binades: NaN and infinity, below 2^-33 (where sin x³/6 is below a
// quarter of a unit in x's last place, half the unit below a power of two, so sin x rounds
// to x) and from 2^63 on.
template <Function function>
[[gnu::noinline]] long double ValueOutsideFastRange(const long double& x, int exponent) {
  if (exponent == kInfiniteExponentWord - kExponentBias) return InvalidResult();
  if (exponent < kTinyExponent) return function == Function::sine ? x : 1.0L;
  return 0.0L;
}

// The binades the fast path serves, 2^-33 ≤ |x| < 2^63.
constexpr bool InFastBinades(int exponent) {
  return static_cast<unsigned>(exponent - kTinyExponent) <=
         static_cast<unsigned>(kZeroExponent - 1 - kTinyExponent);
}

// The value without its fallback: a result, or nothing where only MPFR can give it.
template <Function function, Variant variant>
[[gnu::always_inline]] inline std::optional<long double> ValueBeforeFallback(
    const long double& x, std::uint64_t significand, int exponent, bool negative) {
  if ((significand & kIntegerBit) == 0) [[unlikely]]
    return ValueWithoutIntegerBit<function>(x);
  if (!InFastBinades(exponent)) [[unlikely]]
    return ValueOutsideFastRange<function>(x, exponent);
  return Approximate<function, variant, Reach::shortWindow>(significand, exponent,
                                                            WindowFor(exponent), negative);
}

// The argument's bits. Both loads take their bytes from the caller's store of x; on the
// machine measured that is quicker than taking the exponent from the x87 unit (FXTRACT).
struct Argument {
  std::uint64_t significand;
  int exponent;  // unbiased
  bool negative;
};

inline Argument ArgumentOf(const long double& x) {
  const std::uint16_t signExponent = SignExponentOf(x);
  return {SignificandOf(x), (signExponent & kExponentMask) - kExponentBias,
          (signExponent & kSignBit) != 0};
}

// The reduction's window depends on the argument's exponent, and the exponent arrives well
// after the significand: it is the top of the caller's 10-byte store, which a 2-byte load
// cannot take straight from the store buffer. So the window is chosen by the exponent of this
// thread's last argument in the fast range, which a run repeats for long stretches, and the
// real exponent only confirms the choice, by a branch that predicts well. When they differ,
// the value is taken again with the real exponent. No result depends on the guess.
struct Binade {
  int exponent;
  const std::uint64_t* window;
};
constinit thread_local Binade expected = {0, WindowFor(0)};

template <Function function>
[[gnu::noinline]] long double ValueWithNewExponent(const long double& x) {
  const Argument a = ArgumentOf(x);
  if ((a.significand & kIntegerBit) != 0 && InFastBinades(a.exponent))
    expected = {a.exponent, WindowFor(a.exponent)};
  if (const std::optional<long double> fast =
          ValueBeforeFallback<function, Variant::plain>(x, a.significand, a.exponent, a.negative))
    return *fast;
  return ExactValue(function, a.significand, a.exponent, a.negative);
}

template <Function function>
[[gnu::always_inline]] inline long double Value(const long double& x) {
  const Binade guess = expected;
  const Argument a = ArgumentOf(x);
  if (a.exponent != guess.exponent || (a.significand & kIntegerBit) == 0) [[unlikely]]
    return ValueWithNewExponent<function>(x);
  // Hides that the exponents are equal here, so that nothing waits for the real one.
  const std::uint64_t* window = guess.window;
  int exponent = guess.exponent;
  asm("" : "+r"(window), "+r"(exponent));
  if (const std::optional<long double> fast =
          Approximate<function, Variant::plain, Reach::shortWindow>(a.significand, exponent, window,
                                                                    a.negative)) [[likely]]
    return *fast;
  return ExactValue(function, a.significand, a.exponent, a.negative);
}

template <Function function, Variant variant>
std::optional<long double> FastValue(const long double& x) {
  const Argument a = ArgumentOf(x);
  return ValueBeforeFallback<function, variant>(x, a.significand, a.exponent, a.negative);
}

}  // namespace

long double Cosine(long double x) { return Value<Function::cosine>(x); }

long double Sine(long double x) { return Value<Function::sine>(x); }

const char* CosineKind() { return "correctly-rounded"; }

std::optional<long double> FastCosine(long double x) {
  return FastValue<Function::cosine, Variant::plain>(x);
}

std::optional<long double> WeakenedFastCosine(long double x) {
  return FastValue<Function::cosine, Variant::weakened>(x);
}

std::optional<long double> FastSine(long double x) {
  return FastValue<Function::sine, Variant::plain>(x);
}

std::optional<long double> WeakenedFastSine(long double x) {
  return FastValue<Function::sine, Variant::weakened>(x);
}

std::optional<FastApproximation> CosineApproximation(long double x) {
  lastApproximation.reset();
  FastValue<Function::cosine, Variant::probed>(x);
  return lastApproximation;
}

std::optional<FastApproximation> SineApproximation(long double x) {
  lastApproximation.reset();
  FastValue<Function::sine, Variant::probed>(x);
  return lastApproximation;
}

}  // namespace chua
