#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/Orbit.h"
#include "model/CircuitParams.h"
#include "model/RunControl.h"

namespace chua {

// What the live exploration shows of one circuit: its section after a transient, and the
// trace over a few periods from the first whole period after the section's samples. The
// defaults are the window's first settings.
struct ExploreSettings {
  SectionSettings section{200, 300, 0.0L};
  std::uint64_t tracePeriods = 4;
  std::uint64_t pointsPerPeriod = 200;  // smooth at any window size, cheap beside the section
};

struct ExploreResult {
  RunEnd end = RunEnd::finished;
  std::vector<CircuitState> samples;  // the section
  std::vector<CircuitState> trace;    // tracePeriods·pointsPerPeriod + 1 states, when finished
  std::string fault;                  // the arithmetic or set-up fault that ended it, if any
};

// The section and trace of `p` by the exact solution. Stops within kStepsPerCheck steps of a
// stop request (end = stopped, what was reached kept); a fault is named in `fault`.
ExploreResult ExploreCircuit(const CircuitParams& p, const ExploreSettings& settings,
                             const RunControl& control);

}  // namespace chua
