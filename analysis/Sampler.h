#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "analysis/Tangent.h"
#include "model/CircuitParams.h"
#include "model/Euler.h"
#include "model/Exact.h"
#include "model/Trapezoid.h"

namespace chua {

// A sampler carries one circuit from its initial state through the section times
// t_n = φ/w + n·T, n = 0, 1, 2, ... Every sampler offers:
//   CircuitState Next();                  the state at the next section time
//   CircuitState Next(Tangent& J, long double& trace)
//                                         the same, also J ← (derivative of the map)·J and
//                                         trace = the integral of trace(A) over the period
//                                         (NaN where the method has none)
//   CircuitState ToWholePeriod();         on to the next time m·T (none when on one)
//   long double PeriodTime() const;       the time between two section times
// and throws FloatError on an arithmetic fault.

// The whole number of steps a fixed-step method takes per source period (points − 1), or 0
// when points − 1 is not a whole number from 1 to 2^40: such a grid has no section.
std::uint64_t StepsPerPeriod(long double points);

// The grid step of the first section time: φ/(2π) of a period, rounded to the nearest step.
std::uint64_t PhaseSteps(long double phase, std::uint64_t stepsPerPeriod);

// The fixed-step methods take the grid states every (points − 1) steps: the section time
// of a grid state is its accumulated time, which drifts from φ/w + n·T by the rounding of
// dt = T/(points − 1) and of every addition.
template <class Stepper>
class GridSampler {
 public:
  GridSampler(const CircuitParams& p, Stepper stepper, std::uint64_t stepsPerPeriod,
              long double phase)
      : stepper_(std::move(stepper)),
        state_(InitialState(p)),
        perPeriod_(stepsPerPeriod),
        phaseSteps_(PhaseSteps(phase, stepsPerPeriod)) {}

  CircuitState Next() { return StepTo(NextTarget(), nullptr); }
  CircuitState Next(Tangent& J, long double& trace) {
    trace = std::numeric_limits<long double>::quiet_NaN();
    return StepTo(NextTarget(), &J);
  }
  CircuitState ToWholePeriod() {
    const std::uint64_t whole = (step_ + perPeriod_ - 1) / perPeriod_ * perPeriod_;
    return StepTo(whole, nullptr);
  }
  long double PeriodTime() const { return stepper_.dt * static_cast<long double>(perPeriod_); }

 private:
  std::uint64_t NextTarget() { return phaseSteps_ + (samples_++) * perPeriod_; }

  CircuitState StepTo(std::uint64_t target, Tangent* J) {
    ClearFloatFlags();
    while (step_ < target) {
      if (J != nullptr) *J = Product(stepper_.Jacobian(state_), *J);
      state_ = stepper_.Step(state_);
      ++step_;
    }
    return state_;
  }

  Stepper stepper_;
  CircuitState state_;
  std::uint64_t step_ = 0;
  std::uint64_t samples_ = 0;
  std::uint64_t perPeriod_;
  std::uint64_t phaseSteps_;
};

// One explicit Euler step as the Euler run takes it, with its Jacobian on each diode piece.
struct EulerStepper {
  EulerStepper(const CircuitParams& p, long double dt);
  CircuitState Step(const CircuitState& s) const {
    CircuitState next = EulerStep(p, dt, s);
    Settle(next);
    if (unsigned flags = PendingFloatFlags()) [[unlikely]]
      ThrowEulerStepFault(p, dt, s, flags);
    return next;
  }
  const Tangent& Jacobian(const CircuitState& s) const {
    return std::fabs(s.vC) <= p.E1 ? central : outer;
  }

  CircuitParams p;
  long double dt;
  Tangent central, outer;
};

// One trapezoidal step as the trapezoid run takes it, with its Jacobian M·(I + (dt/2)·A) on
// each diode piece.
struct TrapezoidStepper {
  TrapezoidStepper(const CircuitParams& p, const TimeBase& tb);
  CircuitState Step(const CircuitState& s) {
    CircuitState next = TrapezoidStep(solver, bPrev, s);
    Settle(next);
    CheckFloatFlags();
    return next;
  }
  const Tangent& Jacobian(const CircuitState& s) const {
    return pieces[static_cast<int>(SegmentOf(s.vC, solver.E1)) - 1];
  }

  TrapezoidSolver solver;
  Float48Vector bPrev;  // the previous step's input vector
  long double dt;
  Tangent pieces[3];
};

// The exact flow samples at the exact times φ/w + n·T, each computed from n (no time is
// accumulated), T = 2π/w as the flow uses it.
class ExactSampler {
 public:
  ExactSampler(const CircuitParams& p, long double phase)
      : flow_(p), state_(InitialState(p)), start_(phase / p.w) {}
  // From `start` at its own time, sampled at start.t + n·T (its first sample is itself).
  ExactSampler(const CircuitParams& p, const CircuitState& start)
      : flow_(p), state_(start), start_(start.t) {}

  CircuitState Next() { return state_ = flow_.Advance(state_, NextTime()); }
  CircuitState Next(Tangent& J, long double& trace) {
    trace = 0.0L;
    return state_ = flow_.Advance(state_, NextTime(), J, &trace);
  }
  CircuitState ToWholePeriod() {
    const long double whole = std::ceil(state_.t / flow_.Period()) * flow_.Period();
    if (whole > state_.t) state_ = flow_.Advance(state_, whole);
    return state_;
  }
  long double PeriodTime() const { return flow_.Period(); }

 private:
  long double NextTime() { return start_ + static_cast<long double>(samples_++) * flow_.Period(); }

  ExactFlow flow_;
  CircuitState state_;
  long double start_;
  std::uint64_t samples_ = 0;
};

using EulerSampler = GridSampler<EulerStepper>;
using TrapezoidSampler = GridSampler<TrapezoidStepper>;

}  // namespace chua
