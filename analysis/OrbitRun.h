/*
 * Runs one orbit period by period on the sampler it is given, handing each section state to a
 * callback and, when asked, feeding each period's tangent and trace to an exponent estimator. The
 * transient periods come first and are neither sampled nor estimated. A stop returns the state
 * held before the interrupted period, without exponents.
 */
#pragma once

#include <cstdint>
#include <functional>

#include "analysis/Exponents.h"
#include "analysis/Orbit.h"
#include "model/RunControl.h"

namespace chua {

// Progress is counted in small batches so that many threads do not queue on one counter.
class PeriodCounter {
 public:
  explicit PeriodCounter(const RunControl& control) : control_(control) {}
  // Reports the remainder below 64, on early returns too: 200 periods make three batches of 64 and
  // leave 8 for here.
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

// RunOrbit on a given sampler (see model/Sampler.h); a rule holds only once the periods
// cover `leastTime`.
template <class Sampler>
OrbitEnd RunSampled(Sampler& sampler, const SectionSettings& settings, bool exponents,
                    const RunControl& control,
                    const std::function<void(std::uint64_t, const CircuitState&)>& sample,
                    long double leastTime = 0.0L) {
  OrbitEnd result;
  PeriodCounter counter(control);
  sampler.WatchStop(control.stop);
  CircuitState state = sampler.Next();
  for (std::uint64_t i = 0; i < settings.transient; ++i) {
    if (control.StopRequested()) return {RunEnd::stopped, {}, state};
    const CircuitState next = sampler.Next();
    if (sampler.Stopped()) return {RunEnd::stopped, {}, state};
    state = next;
    counter.Add();
  }
  // Without exponents there is nothing to test the rule on, so settings.periods fixes the length.
  const bool rule = exponents && settings.rule.has_value();
  ExponentEstimator estimator =
      rule ? ExponentEstimator::Growing(settings.periods, sampler.PeriodTime())
           : ExponentEstimator(settings.periods, sampler.PeriodTime());
  const std::uint64_t periods = rule ? settings.rule->maxPeriods : settings.periods;
  bool met = false;
  Tangent frame;
  for (std::uint64_t k = 0; k < periods && !met; ++k) {
    if (control.StopRequested()) return {RunEnd::stopped, {}, state};
    // Handed over before the period that leaves it, so N periods give samples 0 to N−1.
    sample(k, state);
    CircuitState next;
    if (exponents) {
      long double trace = 0.0L;
      next = sampler.Next(frame, trace);
      // Checked before Add, so that a period cut short does not enter the estimate.
      if (sampler.Stopped()) return {RunEnd::stopped, {}, state};
      estimator.Add(frame, trace);
      met = rule && estimator.Settled(settings.rule->precision, leastTime);
    } else {
      next = sampler.Next();
      if (sampler.Stopped()) return {RunEnd::stopped, {}, state};
    }
    state = next;
    counter.Add();
  }
  if (exponents) {
    result.exponents = estimator.Result();
    result.exponents.ruleMet = met;
  }
  result.last = sampler.ToWholePeriod();
  return result;
}

}  // namespace chua
