#include "analysis/Orbit.h"

#include <cmath>

#include "analysis/Sampler.h"
#include "model/TimeBase.h"

namespace chua {
namespace {

// Progress is counted in small batches so that many threads do not queue on one counter.
class PeriodCounter {
 public:
  explicit PeriodCounter(const RunControl& control) : control_(control) {}
  ~PeriodCounter() { control_.Advance(pending_); }
  void Add() {
    if (++pending_ == 64) {
      control_.Advance(pending_);
      pending_ = 0;
    }
  }

 private:
  const RunControl& control_;
  std::uint64_t pending_ = 0;
};

template <class Sampler>
OrbitEnd Run(Sampler& sampler, const SectionSettings& settings, bool exponents,
             const RunControl& control,
             const std::function<void(std::uint64_t, const CircuitState&)>& sample) {
  OrbitEnd result;
  PeriodCounter counter(control);
  CircuitState state = sampler.Next();
  for (std::uint64_t i = 0; i < settings.transient; ++i) {
    if (control.StopRequested()) return {RunEnd::stopped, {}, state};
    state = sampler.Next();
    counter.Add();
  }
  ExponentEstimator estimator(settings.periods, sampler.PeriodTime());
  Tangent frame;
  for (std::uint64_t k = 0; k < settings.periods; ++k) {
    if (control.StopRequested()) return {RunEnd::stopped, {}, state};
    sample(k, state);
    if (exponents) {
      state = sampler.Next(frame);
      estimator.Add(frame, Exponents::kNaN);
    } else {
      state = sampler.Next();
    }
    counter.Add();
  }
  if (exponents) result.exponents = estimator.Result();
  result.last = sampler.ToWholePeriod();
  return result;
}

}  // namespace

std::string SectionProblem(const CircuitParams& p, Method method, const SectionSettings& s) {
  if (!(s.phase >= 0.0L && s.phase < kTwoPi)) return "the phase must be from 0 to below 2π";
  if (s.periods < 1) return "the section needs at least one sampled period";
  switch (method) {
    case Method::euler:
    case Method::trapezoid:
      if (StepsPerPeriod(PointsPerCycle(p, method)) == 0)
        return "a section with " + std::string(MethodOf(method).name) + " needs " +
               (method == Method::euler ? "pontos" : "pct") +
               " − 1 to be a whole number of steps";
      break;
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
      EulerSampler sampler(p, EulerStepper(p, tb.dt), StepsPerPeriod(p.pontos), settings.phase);
      return Run(sampler, settings, exponents, control, sample);
    }
    case Method::trapezoid: {
      const TimeBase tb = MakeTimeBase(p, p.pct);
      TrapezoidSampler sampler(p, TrapezoidStepper(p, tb), StepsPerPeriod(p.pct), settings.phase);
      return Run(sampler, settings, exponents, control, sample);
    }
  }
  return {};
}

}  // namespace chua
