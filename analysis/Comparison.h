#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/CircuitParams.h"
#include "model/Method.h"
#include "model/RunControl.h"

namespace chua {

// One integrator's trace beside the exact solution at the same times.
struct ComparedTrace {
  Method method = Method::euler;
  std::vector<CircuitState> states;  // the integrator's states, thinned evenly
  std::vector<CircuitState> exact;   // the exact solution at each of their times
  RunEnd end = RunEnd::finished;
  std::string fault;  // the arithmetic fault that ended the run early, if any
};

// Runs `method` on the circuit and keeps about `samples` of its states, evenly spaced in
// steps, the first and the last always; each kept state gets the exact solution at its time,
// carried from the previous one; each step taken counts as progress. A fault (of the method or of
// the exact solution) ends the trace with the states before it and names the fault.
ComparedTrace CompareWithExact(const CircuitParams& p, Method method, std::size_t samples,
                               const RunControl& control);

// The distance of two states in the (iL, vC) plane.
long double StateDistance(const CircuitState& a, const CircuitState& b);

// The size of an attractor: the larger of the ranges of iL and vC its states cover.
long double AttractorSize(std::span<const CircuitState> states);

// The first time at which the trace's distance from the exact solution exceeds `threshold`;
// none when it never does.
std::optional<long double> DivergenceTime(const ComparedTrace& trace, long double threshold);

// The methods compared with the exact solution, in the method table's order.
const std::vector<Method>& ComparedMethods();

// The share of the attractor's size beyond which a trace counts as diverged.
inline constexpr long double kDivergenceShare = 0.1L;

}  // namespace chua
