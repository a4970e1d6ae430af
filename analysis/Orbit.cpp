/*
 * Checks whether a section can be sampled and runs it with the sampler that suits the method. Each
 * branch builds its own sampler and passes it to the same template, RunSampled, so the methods
 * differ only in how they step. RunOrbit does not repeat the checks of SectionProblem, so callers
 * make them first.
 */
#include "analysis/Orbit.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "analysis/OrbitRun.h"
#include "analysis/Sampler.h"
#include "model/TimeBase.h"

namespace chua {

std::string SectionProblem(const CircuitParams& p, Method method, const SectionSettings& s) {
  // Written as a negation so that a NaN phase is refused too.
  if (!(s.phase >= 0.0L && s.phase < kTwoPi)) return "the phase must be from 0 to below 2π";
  if (s.periods < 1) return "the section needs at least one sampled period";
  // Subtracting keeps the test itself from wrapping, and passing it means the sum in OrbitPeriods
  // cannot wrap either.
  if (s.transient > std::numeric_limits<std::uint64_t>::max() - s.periods)
    return "the transient and the sampled periods are more than can be counted";
  switch (method) {
    case Method::euler:
    case Method::trapezoid:
      if (StepsPerPeriod(PointsPerCycle(p, method)) == 0)
        return "a section with " + std::string(MethodOf(method).name) + " needs " +
               (method == Method::euler ? "pontos" : "pct") + " − 1 to be a whole number of steps";
      break;
    // The exact flow has no grid, so no number of points can rule it out.
    case Method::exact: break;
  }
  return {};
}

std::uint64_t OrbitPeriods(const SectionSettings& settings) {
  return settings.transient + settings.periods;
}

OrbitEnd RunOrbit(const CircuitParams& p, Method method, const SectionSettings& settings,
                  bool exponents, const RunControl& control,
                  const std::function<void(std::uint64_t, const CircuitState&)>& sample) {
  switch (method) {
    case Method::euler: {
      const TimeBase tb = MakeTimeBase(p, p.pontos);
      // The step count must not be 0 here, since the sampler divides by it when it moves on to a
      // whole period.
      EulerSampler sampler(p, EulerStepper(p, tb.dt), StepsPerPeriod(p.pontos), settings.phase);
      return RunSampled(sampler, settings, exponents, control, sample);
    }
    case Method::trapezoid: {
      const TimeBase tb = MakeTimeBase(p, p.pct);
      TrapezoidSampler sampler(p, TrapezoidStepper(p, tb), StepsPerPeriod(p.pct), settings.phase);
      return RunSampled(sampler, settings, exponents, control, sample);
    }
    case Method::exact: {
      ExactSampler sampler(p, settings.phase);
      return RunSampled(sampler, settings, exponents, control, sample);
    }
  }
  return {};
}

}  // namespace chua
