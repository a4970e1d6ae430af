#pragma once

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

}  // namespace chua
