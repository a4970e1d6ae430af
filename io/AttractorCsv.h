#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/Attractor.h"

namespace chua {

// The texts of `chua-sim attractors` and `basins`, whatever the C locale.

inline constexpr std::string_view kAttractorColumns =
    "attractor,kind,period,itinerary,lambda1,error,share,iL,vC,partner\n";

// An attractor's kind as the list names it: periodic, chaotic (aperiodic with λ1 surely
// above 0), aperiodic or unbounded.
std::string_view KindName(const Attractor& a);

// Row n (numbered from 1) of the list: λ1 and its half-width with 6 significant digits, the
// share of `states` that reached it with 6, its point (a cycle's canonical point, an
// aperiodic set's first) with 10; "-" where there is none.
std::string AttractorRow(const AttractorCatalog& catalog, std::size_t n, std::uint64_t states);

// The header and every row.
std::string AttractorList(const AttractorCatalog& catalog, std::uint64_t states);

// The columns of a basin map: the two axes' names, then attractor,period,periods.
std::string BasinColumns(std::string_view x, std::string_view y);

// One point of a basin map: "x,y,attractor,period,periods", x and y with 21 digits.
std::string BasinRow(const BasinPoint& point);

}  // namespace chua
