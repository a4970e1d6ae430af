#pragma once

#include <cstdint>
#include <optional>

namespace chua {

// Cosine without its exact fallback: the same result wherever the fast approximation alone
// decides the rounding, and nothing where MPFR must (a result too near a midpoint between
// 80-bit values, or x within 2^-79 of a zero of the cosine). Tests and tools use it to see
// which arguments take the slow path.
std::optional<long double> FastCosine(long double x);

// FastCosine with a deliberate flaw, for tests only: its approximation is pushed up by four
// times the error bound that its rounding test still trusts, so some results it returns
// are wrong. A comparison against exact values must catch them.
std::optional<long double> WeakenedFastCosine(long double x);

// The same two for Sine (which leaves to MPFR the arguments within 2^-79 of a multiple of π).
std::optional<long double> FastSine(long double x);
std::optional<long double> WeakenedFastSine(long double x);

// The fast path's approximation before its rounding, for tests of its error bound: |cos x|
// (or |sin x|) lies within bound·2^(exponent − 127) of value·2^(exponent − 127), where
// value = high·2^64 + low. Nothing where the fast path decides without approximating (an
// argument below 2^-33 or from 2^63 on, NaN, infinity, a non-normal number) or gives up
// before it (x within 2^-79 of a zero of the result).
struct FastApproximation {
  std::uint64_t high, low;
  std::uint64_t bound;
  int exponent;
};
std::optional<FastApproximation> CosineApproximation(long double x);
std::optional<FastApproximation> SineApproximation(long double x);

}  // namespace chua
