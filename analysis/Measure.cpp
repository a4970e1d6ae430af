/*
 * Looks measures up by name and lists their names, both from the kMeasures table, whose order is
 * checked at compile time.
 */
#include "analysis/Measure.h"

#include <iterator>

namespace chua {

// MeasureOf indexes the table by enumerator, so a misplaced row would return another measure's
// data.
static_assert(
    [] {
      for (std::size_t k = 0; k < std::size(kMeasures); ++k)
        if (static_cast<std::size_t>(kMeasures[k].id) != k) return false;
      return true;
    }(),
    "kMeasures is in the enumerators' order");

std::optional<Measure> MeasureNamed(std::string_view name) {
  for (const MeasureInfo& m : kMeasures)
    if (m.name == name) return m.id;
  return std::nullopt;
}

std::string MeasureNames() {
  std::string names;
  for (std::size_t k = 0; k < std::size(kMeasures); ++k) {
    if (k > 0) names += k + 1 == std::size(kMeasures) ? " or " : ", ";
    names += kMeasures[k].name;
  }
  return names;
}

}  // namespace chua
