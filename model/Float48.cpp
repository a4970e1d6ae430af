/*
 * Packs an 80-bit x87 value into six bytes by rounding its significand to 40 bits and re-biasing
 * its exponent.
 */
#include "model/Float48.h"

#include <cstring>

#include "model/FloatError.h"

namespace chua {

Float48 ToFloat48(long double value) {
  static_assert(sizeof(long double) >= 10);
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  unsigned char raw[sizeof(long double)];
  std::memcpy(raw, &value, sizeof value);
  std::memcpy(&significand, raw, 8);
  std::memcpy(&signAndExponent, raw + 8, 2);
  const bool negative = signAndExponent & 0x8000u;
  int biased = signAndExponent & 0x7FFF;

  // The 40 leading bits plus the bit after them: round to nearest, ties away from zero.
  std::uint64_t kept = (significand >> 24) + ((significand >> 23) & 1u);
  // A significand of all ones rounds up to 2^40, which needs 41 bits, so it becomes 1.0 at the
  // next exponent.
  if (kept >> 40) {
    ++biased;
    kept = std::uint64_t{1} << 39;
  }
  const int exponent = biased - kFloat48ExponentOffset;
  Float48 f;
  // Zero has biased exponent 0 and leaves here too, its sign dropped.
  if (exponent <= 0) return f;
  if (exponent >= 256) {
    // Infinities and NaNs, biased 32767, also land here; a fault still pending is thrown instead
    // of overflow.
    CheckFloatFlags();
    throw FloatError(FloatFault::overflow);
  }
  // Drops the implied leading 1: 1.0, biased 16383, gives exponent 129 and fraction 0.
  const std::uint64_t fraction = kept & ((std::uint64_t{1} << kFloat48FractionBits) - 1);
  f.bytes[0] = static_cast<std::uint8_t>(exponent);
  f.bytes[1] = static_cast<std::uint8_t>(fraction);
  f.bytes[2] = static_cast<std::uint8_t>(fraction >> 8);
  f.bytes[3] = static_cast<std::uint8_t>(fraction >> 16);
  f.bytes[4] = static_cast<std::uint8_t>(fraction >> 24);
  f.bytes[5] = static_cast<std::uint8_t>((fraction >> 32) | (negative ? 0x80u : 0u));
  return f;
}

}  // namespace chua
