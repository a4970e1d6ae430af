#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/Comparison.h"
#include "analysis/Continuation.h"
#include "analysis/Measure.h"
#include "analysis/OrbitDiagram.h"
#include "analysis/ParameterPlane.h"
#include "analysis/PeriodicOrbit.h"
#include "model/CircuitParams.h"
#include "model/Method.h"
#include "model/Params.h"

namespace chua {

// The circuit values a diagram or a map may step, in the order the choosers list them.
inline constexpr Param kSweepParams[] = {Param::L,  Param::C, Param::R, Param::m1,  Param::m2,
                                         Param::E1, Param::F, Param::w, Param::iL0, Param::vC0};

// The index of the sweep's value nearest to `v` (the first or last beyond its ends).
std::uint64_t NearestIndex(const Sweep& s, long double v);

// What an analysis window computes, taken once when the computation starts: the main
// window's values and the window's own settings.
struct SectionRequest {
  CircuitParams params;
  Method method = Method::euler;
  SectionSettings section;
  PeriodSettings period;
};

struct DiagramRequest {
  CircuitParams params;
  Method method = Method::euler;
  Param param = Param::F;
  DiagramSettings settings;
};

struct PlaneRequest {
  CircuitParams params;
  Method method = Method::euler;
  Param x = Param::F;
  Param y = Param::w;
  PlaneSettings settings;
  Measure measure = Measure::period;  // what the map shows
};

struct OrbitRequest {
  CircuitParams params;
  OrbitSettings settings;              // period, phase, transient and returns searched
  std::optional<CircuitState> guess;   // iL(0), vC(0) when asked for
  std::uint64_t attractor = 0;         // section samples drawn under the orbit
};

// A branch of periodic orbits continued through a computed point of a diagram, over the
// diagram's range.
struct BranchRequest {
  CircuitParams params;  // the diagram's circuit
  Param param = Param::F;
  long double value = 0;  // the point's value
  CircuitState guess;     // its sample, at the section's phase
  ContinuationSettings settings;
};

// The branch through sample `sample` of value `v` of the diagram asked by `r`: of the period
// found there (1 when none), over the diagram's range, at its section's phase.
BranchRequest BranchThrough(const DiagramRequest& r, const CircuitResult& v,
                            const CircuitState& sample);

// The `chua-sim` arguments (command first) that compute the same result.
std::vector<std::string> CommandArguments(const SectionRequest& r);
std::vector<std::string> CommandArguments(const DiagramRequest& r);
std::vector<std::string> CommandArguments(const PlaneRequest& r);
// `orbit` on the exact flow; the attractor drawn is not part of it.
std::vector<std::string> CommandArguments(const OrbitRequest& r);

// The lines an exported CSV starts with: "# chua-sim ARGS" (the command that reproduces
// the rows below it), then "# NAME VALUE" for each circuit value.
std::string ExportPreamble(const std::vector<std::string>& args, const CircuitParams& p);

// The first line of a file exported before its run ended, so that it cannot be taken for the
// whole run, which the "# chua-sim" line below it names: "# partial export: D of N points
// computed; missing: 0-3, 7" (the points' numbers in the order of the run's rows, from 0).
// Empty when `missing` is.
std::string PartialExportLine(std::size_t total, std::span<const std::size_t> missing);

// The results that have arrived, in index order, with the indices of those still missing.
template <class Result>
std::vector<Result> ArrivedResults(const std::vector<std::optional<Result>>& all,
                                   std::vector<std::size_t>& missing) {
  std::vector<Result> arrived;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i])
      arrived.push_back(*all[i]);
    else
      missing.push_back(i);
  }
  return arrived;
}

// The exported CSVs: the preamble, then the columns and rows of the matching command.
// `values` and `points` are in index order.
std::string SectionCsv(const SectionRequest& r, std::span<const CircuitState> samples);
std::string DiagramCsv(const DiagramRequest& r, std::span<const CircuitResult> values);
std::string PlaneCsv(const PlaneRequest& r, std::span<const PlanePoint> points);
// The preamble, then the lines of `chua-sim orbit`.
std::string OrbitExport(const OrbitRequest& r, const PeriodicOrbit& orbit);

// The comparison of the methods: the circuit's values, then "method,t,iL,vC,exact_iL,exact_vC,
// distance" for each kept state of each trace.
std::string ComparisonCsv(const CircuitParams& p, std::span<const ComparedTrace> traces);

}  // namespace chua
