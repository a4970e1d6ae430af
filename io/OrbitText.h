#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// A branch read back from what `chua-sim continue` writes: each row's value, first point and
// stability, and each bifurcation line with the index of the row it follows.
struct BranchTable {
  struct Row {
    long double value = 0, iL = 0, vC = 0;
    bool stable = false;
  };
  struct Mark {
    std::string kind;  // as BifurcationName writes it
    std::string name;  // the value's name
    long double value = 0;
    std::size_t after = 0;
    bool located = true;
  };
  std::vector<Row> rows;
  std::vector<Mark> marks;
};

// Parses the text of a branch: the column line, then rows and bifurcation lines, each line
// ending in LF. Throws std::runtime_error ("line N: ...") for anything else, a branch without
// rows or a bifurcation before the first row.
BranchTable ParseBranchText(std::string_view text);

// Reads and parses the branch file at `path` (at most 1 GiB), never waiting on a pipe or a
// device; FileError for the system's failures, std::runtime_error for the text's.
BranchTable ReadBranchFile(const std::string& path);

}  // namespace chua
