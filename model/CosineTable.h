#pragma once

#include <cstdint>

namespace chua::cosine {

// The fast path steps through table points 2^-kTableBits of a quarter turn apart.
inline constexpr int kTableBits = 8;

// cos and sin at one table point, as 128-bit fractions (units of 2^-128), high limb first.
struct TablePoint {
  std::uint64_t cosHigh, cosLow, sinHigh, sinLow;
};

// One window of the binary expansion of 512/π, a 256-bit integer, high limb first.
struct ReductionWindow {
  std::uint64_t limb[4];
};

#include "model/CosineTable.inc"

}  // namespace chua::cosine
