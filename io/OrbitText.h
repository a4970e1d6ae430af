#pragma once

#include <string>
#include <string_view>

#include "analysis/Continuation.h"
#include "analysis/PeriodicOrbit.h"

namespace chua {

// A periodic orbit as `chua-sim orbit` writes it: one "name value..." line per figure, the
// numbers with 21 significant digits whatever the C locale, then one "point k t iL vC" line
// per point of the orbit.
std::string OrbitLines(const PeriodicOrbit& orbit);

// A branch as `chua-sim continue` writes it: one CSV row per point (its first point of the
// orbit), and a comment line after the row each bifurcation follows.
inline constexpr std::string_view kBranchColumns =
    "value,iL,vC,multiplier1_re,multiplier1_im,multiplier2_re,multiplier2_im,stable,"
    "itinerary\n";
std::string BranchRow(const BranchPoint& point);
// "# bifurcation KIND NAME=value", or for one not located, "# bifurcation KIND before
// NAME=value (not located)" with the value of the next point.
std::string BifurcationLine(const Bifurcation& b, std::string_view name);

}  // namespace chua
