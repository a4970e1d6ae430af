#pragma once

#include <mpfr.h>

#include <cstring>

namespace chua::test {

// cos x by MPFR at the 64-bit precision of the extended format, rounded to nearest: the
// correctly rounded result every Cosine must match. MPFR's default exponent range holds
// every result for |x| < 2^63 as a normal number.
inline long double MpfrCosine(long double x) {
  mpfr_t argument, result;
  mpfr_init2(argument, 64);
  mpfr_init2(result, 64);
  mpfr_set_ld(argument, x, MPFR_RNDN);
  mpfr_cos(result, argument, MPFR_RNDN);
  const long double cosine = mpfr_get_ld(result, MPFR_RNDN);
  mpfr_clear(argument);
  mpfr_clear(result);
  return cosine;
}

// The 80 bits of the extended format, so that 0 and −0, or two NaNs, are told apart.
inline bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

}  // namespace chua::test
