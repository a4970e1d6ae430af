#pragma once

#include <cstdint>

namespace chua::cosine {

// The fast path steps through table points 2^-kTableBits of a quarter turn apart.
inline constexpr int kTableBits = 8;

// cos and sin at one table point, as 128-bit fractions (units of 2^-128), high limb first.
struct TablePoint {
  std::uint64_t cosHigh, cosLow, sinHigh, sinLow;
};

// cos θ and sin θ at one table point times powers of the table step π/512, as 128-bit
// fractions, high limb first: the terms of cos θ·cos φ and sin θ·sin φ that grow with φ,
// so that none of them waits for φ itself.
struct PointProducts {
  std::uint64_t sinStep[2];             // sin θ·(π/512)
  std::uint64_t cosHalfStepSquared[2];  // cos θ·(π/512)²/2
  std::uint64_t sinSixthStepCubed[2];   // sin θ·(π/512)³/6
};

// One window of the binary expansion of 512/π, a 256-bit integer, high limb first.
struct ReductionWindow {
  std::uint64_t limb[4];
};

#include "model/CosineTable.inc"

}  // namespace chua::cosine
