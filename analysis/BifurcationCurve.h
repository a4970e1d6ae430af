#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/Continuation.h"
#include "analysis/PeriodicOrbit.h"
#include "model/CircuitParams.h"
#include "model/RunControl.h"

namespace chua {

// How a curve of bifurcations of period-p orbits is followed over two circuit values.
struct CurveSettings {
  OrbitSettings orbit;                                     // the period and the phase
  BifurcationKind kind = BifurcationKind::periodDoubling;  // periodDoubling, fold or grazing
  long double CircuitParams::*x = &CircuitParams::F;
  long double CircuitParams::*y = &CircuitParams::w;
  long double xFrom = 0, xTo = 0, yFrom = 0, yTo = 0;  // the box, each range either way round
  long double maxStep = 0.01L;  // the longest step along the curve, in (iL, vC, x, y)
  long double minStep = 1e-9L;
  std::size_t maxPoints = 100000;
};

// One point of the curve: the two values and the orbit there.
struct CurvePoint {
  long double x = 0, y = 0;
  PeriodicOrbit orbit;
};

struct Curve {
  std::vector<CurvePoint> points;
  RunEnd end = RunEnd::finished;
  // Empty when the curve reached the box's edge; otherwise why it stopped early.
  std::string stop;
};

// Follows the curve of `kind` through the bifurcation (x, y, orbit point) `start` by
// pseudo-arclength continuation of the defining system P^p(s; x, y) = s, test(D) = 0
// (det(D + I) or det(D − I)) in (iL, vC, x, y), or for a grazing P^p(s) = s, vC(τ) = ±E1,
// vC'(τ) = 0 in (iL, vC, x, y, τ), τ the time of the touch after the section (first taken
// where the orbit comes closest to a break point): Newton's method with D(P^p) exact and the
// other derivatives by forward differences of 2^-20 relative, each point solved to the
// rounding level. It starts towards yTo and ends where the curve leaves the box, the last
// point exactly on the edge it crossed, after maxPoints, or below minStep.
Curve ContinueCurve(const CircuitParams& p, long double startX, long double startY,
                    const CircuitState& start, const CurveSettings& settings,
                    const RunControl& control = {});

// The located bifurcation of `kind` nearest to x = near on the branch of period-p orbits
// over x from xFrom to xTo at the circuit's y (as ContinueBranch follows it); empty when
// the branch has none. Throws what ContinueBranch throws.
std::optional<Bifurcation> CurveStart(const CircuitParams& p, const CurveSettings& settings,
                                      long double near, const std::optional<CircuitState>& guess,
                                      const RunControl& control = {});

}  // namespace chua
