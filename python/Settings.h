#pragma once

#include <pybind11/pybind11.h>

#include <string_view>

#include "analysis/Orbit.h"
#include "analysis/Period.h"
#include "analysis/Sweep.h"
#include "model/CircuitParams.h"
#include "model/Method.h"
#include "python/Values.h"

namespace chua::python {

// The analysis settings given from Python, checked as the analysis commands check theirs;
// each raises ValueError (TypeError for a wrong type) with the message.

// The section's settings; the problems SectionProblem finds are refused with its message.
SectionSettings SectionFrom(const CircuitParams& p, Method method, const WholeArg& transient,
                            const WholeArg& periods, const RealArg& phase);

// max_period from 1 to 1000000, tolerance at least 0.
PeriodSettings PeriodFrom(const WholeArg& maxPeriod, const RealArg& tolerance);

// `threads`: 0 (every core) to 4096.
int ThreadsFrom(const WholeArg& threads);

// A sweep of one of the ten circuit values, (name, (from, to, count)) given as `name` and
// `values`; `what` names the argument in messages.
Sweep SweepFrom(std::string_view what, const pybind11::handle& name,
                const pybind11::handle& values);

}  // namespace chua::python
