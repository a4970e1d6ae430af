#pragma once

#include <optional>
#include <span>

#include "model/CircuitParams.h"

namespace chua {

// How a section's period is recognised.
struct PeriodSettings {
  int maxPeriod = 32;             // the largest period looked for (P)
  long double tolerance = 1e-6L;  // relative to the section's size
};

// The smallest p ≤ min(P, N/2) for which every one of the last N/2 samples x_k lies within
// tolerance·size of x_(k−p) in both iL and vC, where size is the largest |iL| or |vC| among
// them; none when there is no such p. A section that sits on the origin has period 1. (The
// plane and the exponents alone keep only the last kPeriodTail samples for it.)
std::optional<int> DetectPeriod(std::span<const CircuitState> samples,
                                const PeriodSettings& settings);

}  // namespace chua
