/*
 * Finds the shortest shift under which the later half of a section repeats itself within a
 * tolerance.
 */
#include "analysis/Period.h"

#include <algorithm>
#include <cmath>

namespace chua {

std::optional<int> DetectPeriod(std::span<const CircuitState> samples,
                                const PeriodSettings& settings) {
  const std::size_t n = samples.size();
  const std::size_t checked = n / 2;
  // With 101 samples, 50 are checked from index 51. Shifts reach at most 50, so k − p never falls
  // below zero.
  const std::size_t first = n - checked;
  long double size = 0.0L;
  for (std::size_t k = first; k < n; ++k)
    size = std::max({size, std::fabs(samples[k].iL), std::fabs(samples[k].vC)});
  const long double reach = settings.tolerance * size;
  const std::size_t largest =
      std::min<std::size_t>(checked, static_cast<std::size_t>(std::max(settings.maxPeriod, 0)));
  // Going upwards matters: an orbit of period 2 also returns after 4.
  for (std::size_t p = 1; p <= largest; ++p) {
    bool returns = true;
    for (std::size_t k = first; k < n && returns; ++k)
      returns = std::fabs(samples[k].iL - samples[k - p].iL) <= reach &&
                std::fabs(samples[k].vC - samples[k - p].vC) <= reach;
    if (returns) return static_cast<int>(p);
  }
  return std::nullopt;
}

}  // namespace chua
