#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/OrbitDiagram.h"
#include "analysis/ParameterPlane.h"
#include "model/CircuitParams.h"

namespace chua {

// The CSV texts of the analysis results, as `chua-sim section`, `lyapunov`, `bifurcation` and
// `plane` write them and the analysis windows export them: every value with 21 significant
// digits, whatever the C locale.

inline constexpr std::string_view kSectionColumns = "k,t,iL,vC\n";
inline constexpr std::string_view kDiagramColumns = "value,k,iL,vC\n";
inline constexpr std::string_view kDiagramSummaryColumns = "value,period,lambda1,lambda2\n";
inline constexpr std::string_view kPlaneColumns = "x,y,period,lambda1\n";

// A count as decimal digits.
std::string CountText(std::uint64_t v);

// A period as the CSV gives it: its number, "none", or "fault" when the run failed.
std::string PeriodText(std::optional<int> period, bool fault);

// Sample k of a section: "k,t,iL,vC".
std::string SectionRow(std::uint64_t k, const CircuitState& s);

// Every sample of one value of an orbit diagram: "value,k,iL,vC" each.
std::string DiagramRows(const CircuitResult& v);
// The value's summary: "value,period,lambda1,lambda2".
std::string DiagramSummaryRow(const CircuitResult& v);

// One point of a parameter plane: "x,y,period,lambda1".
std::string PlaneRow(const PlanePoint& point);

// The exponents and period of one circuit, as `lyapunov` writes them.
std::string ExponentLines(const CircuitResult& v);

}  // namespace chua
