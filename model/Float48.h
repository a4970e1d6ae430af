#pragma once

#include <array>
#include <cstdint>

namespace chua {

// The 6-byte coefficient format: byte 0 the biased exponent (0 means zero), bytes 1 to 4
// fraction bits 0 to 31, byte 5 the sign (bit 7) and fraction bits 32 to 38. The value is
// (−1)^sign × (1 + f/2^39) × 2^(e − 129); no infinity, no NaN, no gradual underflow.
struct Float48 {
  std::array<std::uint8_t, 6> bytes{};

  friend bool operator==(const Float48&, const Float48&) = default;
};

inline constexpr int kFloat48FractionBits = 39;
inline constexpr int kFloat48ExponentOffset = 16254;  // 80-bit bias 16383 less 129

// Rounds to 40 significant bits, ties away from zero. Magnitudes below 2^-128 after rounding
// become +0; 2^127 and beyond throw FloatError (the overflow, or the fault already pending
// that produced an infinity or NaN).
Float48 ToFloat48(long double value);

namespace detail {

// 2^(e − 129 − 62) for every biased exponent e: the scale of a 63-bit integer significand.
struct Float48Scales {
  long double value[256] = {};
  constexpr Float48Scales() {
    long double scale = 1.0L;
    for (int i = 0; i < 191; ++i) scale /= 2;
    for (int e = 0; e < 256; ++e, scale *= 2) value[e] = scale;
  }
};
inline constexpr Float48Scales kFloat48Scales;

}  // namespace detail

// Exact: the significand (leading 1, 39 fraction bits) as an integer times a power of two.
inline long double FromFloat48(const Float48& f) {
  const unsigned e = f.bytes[0];
  if (e == 0) return 0.0L;
  const std::int64_t fraction = std::int64_t{f.bytes[1]} | std::int64_t{f.bytes[2]} << 8 |
                                std::int64_t{f.bytes[3]} << 16 | std::int64_t{f.bytes[4]} << 24 |
                                std::int64_t{f.bytes[5] & 0x7F} << 32;
  const std::int64_t significand = (std::int64_t{1} << 39 | fraction) << 23;
  const long double magnitude =
      static_cast<long double>(significand) * detail::kFloat48Scales.value[e];
  return (f.bytes[5] & 0x80u) ? -magnitude : magnitude;
}

}  // namespace chua
