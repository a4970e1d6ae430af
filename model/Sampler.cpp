/*
 * Converts a phase and a points-per-period setting into whole grid steps, and builds the
 * trapezoidal sampler on them.
 */
#include "model/Sampler.h"

#include <cmath>

namespace chua {

std::uint64_t StepsPerPeriod(long double points) {
  const long double steps = points - 1.0L;
  // Negated so that a NaN also gives 0; 1001 points give 1000 steps, 1000.5 points give 0.
  if (!(steps >= 1.0L && steps <= 0x1p40L) || std::floor(steps) != steps) return 0;
  return static_cast<std::uint64_t>(steps);
}

std::uint64_t PhaseSteps(long double phase, std::uint64_t stepsPerPeriod) {
  const long double steps =
      std::nearbyint(phase / kTwoPi * static_cast<long double>(stepsPerPeriod));
  if (!(steps > 0.0L)) return 0;
  return steps >= static_cast<long double>(stepsPerPeriod) ? stepsPerPeriod
                                                           : static_cast<std::uint64_t>(steps);
}

std::unique_ptr<Sampler> SampleTrapezoid(const CircuitParams& p, long double phase) {
  const TimeBase tb = MakeTimeBase(p, p.pct);
  auto solver = std::make_shared<const TrapezoidSolver>(PrepareTrapezoid(p, tb));
  // The stepper keeps a bare pointer to the solver, so the sampler shares its ownership.
  return std::make_unique<TrapezoidSampler>(p, TrapezoidStepper(*solver, InitialState(p)),
                                            StepsPerPeriod(p.pct), phase, solver);
}

}  // namespace chua
