#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/PeriodicOrbit.h"
#include "model/CircuitParams.h"
#include "model/RunControl.h"

namespace chua {

// How a branch of period-p orbits is followed over one circuit value.
struct ContinuationSettings {
  OrbitSettings orbit;           // the period, the phase and how the first orbit is found
  long double from = 0, to = 0;  // the value's range, either way round
  long double maxStep = 0.01L;   // the longest step along the branch, in (iL, vC, value)
  long double minStep = 1e-9L;   // below this a failed step ends the branch
  std::size_t maxPoints = 100000;
};

// One solved point of the branch.
struct BranchPoint {
  long double value = 0;  // the circuit value
  PeriodicOrbit orbit;
};

enum class BifurcationKind { fold, periodDoubling, neimarkSacker, grazing };

// The name of a kind as the commands print it: fold, period-doubling, neimark-sacker, grazing.
const char* BifurcationName(BifurcationKind kind);

// A bifurcation located on the branch: where its test function vanishes (fold:
// det(D − I); period doubling: det(D + I); Neimark–Sacker, with a complex pair: det D − 1),
// or where the itinerary changes (grazing); `after` is the index of the branch point it
// follows. One whose location failed (a point between failed to solve) is kept unlocated,
// with the value and point of the branch point after it.
struct Bifurcation {
  BifurcationKind kind;
  long double value = 0;
  CircuitState point;  // the orbit's first point there
  std::size_t after = 0;
  bool located = true;
};

struct Branch {
  std::vector<BranchPoint> points;
  std::vector<Bifurcation> bifurcations;
  RunEnd end = RunEnd::finished;
  // Empty when the branch reached the end of the range; otherwise why it stopped early.
  std::string stop;
};

// Follows the branch of period-p orbits from the orbit at `from` (found as FindPeriodicOrbit
// finds it, from `guess` or the attractor) by pseudo-arclength continuation in
// (iL, vC, value): a tangent predictor, Newton's method on P^p(x) − x = 0 with the step's
// hyperplane as the third equation (∂/∂value by centred differences), steps halved on a
// failure or a sharp turn and lengthened after easy ones, so that folds are passed. It ends
// where the branch leaves [from, to] (the last point exactly on the bound), after maxPoints,
// or below minStep. Every sign change of a test function between two points is located
// by the Illinois method along the hyperplanes between them, every change of itinerary by
// bisection, each to the rounding level. Throws what FindPeriodicOrbit throws for the first
// orbit.
Branch ContinueBranch(const CircuitParams& p, long double CircuitParams::*param,
                      const std::optional<CircuitState>& guess,
                      const ContinuationSettings& settings, const RunControl& control = {});

// The branch through the orbit at `value` over [from, to] (value inside it): followed from
// `value` to each end (as ContinueBranch follows it, sharing `settings` but its range) and
// joined in the order of the range, from `from` to `to`, with its bifurcations in that
// order; the orbit at `value` is its point once. Stopped when either half is; `stop` names
// the ends not reached. Throws what ContinueBranch throws for the first orbit.
Branch ContinueThrough(const CircuitParams& p, long double CircuitParams::*param,
                       const std::optional<CircuitState>& guess, long double value,
                       const ContinuationSettings& settings, const RunControl& control = {});

}  // namespace chua
