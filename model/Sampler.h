#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "model/CircuitParams.h"
#include "model/Euler.h"
#include "model/Exact.h"
#include "model/RunControl.h"
#include "model/Tangent.h"
#include "model/TimeBase.h"
#include "model/Trapezoid.h"

namespace chua {

// A sampler carries one circuit from its initial state through the section times
// t_n = φ/w + n·T, n = 0, 1, 2, ... and throws FloatError on an arithmetic fault. The
// analysis loop (RunSampled) calls it once a period; the steps within a period stay inside
// the sampler, compiled for its method.
class Sampler {
 public:
  virtual ~Sampler() = default;
  // The state at the next section time.
  virtual CircuitState Next() = 0;
  // The same, also J ← (derivative of the map)·J and trace = the integral of trace(A) over
  // the period (NaN where the method has none).
  virtual CircuitState Next(Tangent& J, long double& trace) = 0;
  // On to the next time m·T (none when on one).
  virtual CircuitState ToWholePeriod() = 0;
  // The time between two section times.
  virtual long double PeriodTime() const = 0;

  // A stop request seen within a period leaves Next at once, its state unfinished, and
  // marks the sampler stopped: a period may take hours.
  void WatchStop(const StopFlag* stop) { stop_ = stop; }
  bool Stopped() const { return stopped_; }

 protected:
  const StopFlag* WatchedStop() const { return stop_; }
  bool StopSeen() {
    if (stop_ != nullptr && stop_->Requested()) stopped_ = true;
    return stopped_;
  }

 private:
  const StopFlag* stop_ = nullptr;
  bool stopped_ = false;
};

// The whole number of steps a fixed-step method takes per source period (points − 1), or 0
// when points − 1 is not a whole number from 1 to 2^40: such a grid has no section.
std::uint64_t StepsPerPeriod(long double points);

// The grid step of the first section time: φ/(2π) of a period, rounded to the nearest step.
std::uint64_t PhaseSteps(long double phase, std::uint64_t stepsPerPeriod);

// The fixed-step methods take the grid states every (points − 1) steps: the section time
// of a grid state is its accumulated time, which drifts from φ/w + n·T by the rounding of
// dt = T/(points − 1) and of every addition. The stepper is a RunGrid stepper (its Start is
// not called) that also offers its step `dt` and `Jacobian(s)`, the derivative of a step from s.
template <class Stepper>
class GridSampler final : public Sampler {
 public:
  // `keep` holds what the stepper points to, if anything.
  GridSampler(const CircuitParams& p, Stepper stepper, std::uint64_t stepsPerPeriod,
              long double phase, std::shared_ptr<const void> keep = {})
      : keep_(std::move(keep)),
        stepper_(std::move(stepper)),
        state_(InitialState(p)),
        perPeriod_(stepsPerPeriod),
        phaseSteps_(PhaseSteps(phase, stepsPerPeriod)) {}

  CircuitState Next() override { return StepTo(NextTarget(), nullptr); }
  CircuitState Next(Tangent& J, long double& trace) override {
    trace = std::numeric_limits<long double>::quiet_NaN();
    return StepTo(NextTarget(), &J);
  }
  CircuitState ToWholePeriod() override {
    const std::uint64_t whole = (step_ + perPeriod_ - 1) / perPeriod_ * perPeriod_;
    return StepTo(whole, nullptr);
  }
  long double PeriodTime() const override {
    return stepper_.dt * static_cast<long double>(perPeriod_);
  }

 private:
  std::uint64_t NextTarget() { return phaseSteps_ + (samples_++) * perPeriod_; }

  CircuitState StepTo(std::uint64_t target, Tangent* J) {
    ClearFloatFlags();
    while (step_ < target) {
      if (J != nullptr) *J = Product(stepper_.Jacobian(state_), *J);
      stepper_.Advance(state_);
      ++step_;
      if (step_ % kStepsPerCheck == 0 && StopSeen()) [[unlikely]]
        break;
    }
    return state_;
  }

  std::shared_ptr<const void> keep_;
  Stepper stepper_;
  CircuitState state_;
  std::uint64_t step_ = 0;
  std::uint64_t samples_ = 0;
  std::uint64_t perPeriod_;
  std::uint64_t phaseSteps_;
};

// The exact flow samples at the exact times φ/w + n·T, each computed from n (no time is
// accumulated), T = 2π/w as the flow uses it.
class ExactSampler final : public Sampler {
 public:
  ExactSampler(const CircuitParams& p, long double phase)
      : flow_(p), state_(InitialState(p)), start_(phase / p.w) {}
  // From `start` at its own time, sampled at start.t + n·T (its first sample is itself).
  ExactSampler(const CircuitParams& p, const CircuitState& start)
      : flow_(p), state_(start), start_(start.t) {}

  CircuitState Next() override {
    const long double t = NextTime();
    state_ = flow_.Advance(state_, t, WatchedStop());
    if (state_.t != t) StopSeen();
    return state_;
  }
  CircuitState Next(Tangent& J, long double& trace) override {
    trace = 0.0L;
    const long double t = NextTime();
    state_ = flow_.Advance(state_, t, J, &trace, WatchedStop());
    if (state_.t != t) StopSeen();
    return state_;
  }
  CircuitState ToWholePeriod() override {
    const long double whole = std::ceil(state_.t / flow_.Period()) * flow_.Period();
    if (whole > state_.t) state_ = flow_.Advance(state_, whole);
    return state_;
  }
  long double PeriodTime() const override { return flow_.Period(); }

 private:
  long double NextTime() { return start_ + static_cast<long double>(samples_++) * flow_.Period(); }

  ExactFlow flow_;
  CircuitState state_;
  long double start_;
  std::uint64_t samples_ = 0;
};

using EulerSampler = GridSampler<EulerStepper>;
using TrapezoidSampler = GridSampler<TrapezoidStepper>;

// The grid sampler of a fixed-step method whose stepper holds all it needs, built as
// Stepper(p, time base), `points` naming its points per period.
template <class Stepper, long double CircuitParams::*points>
std::unique_ptr<Sampler> SampleOnGrid(const CircuitParams& p, long double phase) {
  const TimeBase tb = MakeTimeBase(p, p.*points);
  return std::make_unique<GridSampler<Stepper>>(p, Stepper(p, tb), StepsPerPeriod(p.*points),
                                                phase);
}

// The grid sampler of the trapezoidal rule, owning its prepared solver.
std::unique_ptr<Sampler> SampleTrapezoid(const CircuitParams& p, long double phase);

}  // namespace chua
