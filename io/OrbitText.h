#pragma once

#include <string>

#include "analysis/PeriodicOrbit.h"

namespace chua {

// A periodic orbit as `chua-sim orbit` writes it: one "name value..." line per figure, the
// numbers with 21 significant digits whatever the C locale, then one "point k t iL vC" line
// per point of the orbit.
std::string OrbitLines(const PeriodicOrbit& orbit);

}  // namespace chua
