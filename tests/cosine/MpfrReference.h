#pragma once

#include <mpfr.h>

#include <cstring>

namespace chua::test {

// f(x) by MPFR at the 64-bit precision of the extended format, rounded to nearest: the
// correctly rounded result. MPFR's default exponent range holds every cosine and every sine
// of a normal argument below 2^63 as a normal number, so the conversion is exact.
inline long double MpfrValue(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), long double x) {
  mpfr_t argument, result;
  mpfr_init2(argument, 64);
  mpfr_init2(result, 64);
  mpfr_set_ld(argument, x, MPFR_RNDN);
  f(result, argument, MPFR_RNDN);
  const long double value = mpfr_get_ld(result, MPFR_RNDN);
  mpfr_clear(argument);
  mpfr_clear(result);
  return value;
}

// The correctly rounded result every Cosine must match.
inline long double MpfrCosine(long double x) { return MpfrValue(mpfr_cos, x); }

// The correctly rounded result every Sine must match.
inline long double MpfrSine(long double x) { return MpfrValue(mpfr_sin, x); }

// The 80 bits of the extended format, so that 0 and −0, or two NaNs, are told apart.
inline bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

}  // namespace chua::test
