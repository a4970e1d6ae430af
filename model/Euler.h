#pragma once

#include <cmath>
#include <utility>

#include "model/CircuitParams.h"
#include "model/Cosine.h"
#include "model/FloatError.h"
#include "model/RunControl.h"
#include "model/RunGrid.h"
#include "model/Source.h"
#include "model/Tangent.h"
#include "model/TimeBase.h"

namespace chua {

// The new iL of an Euler step, from the old state only.
inline long double EulerCurrent(const CircuitParams& p, long double dt, const CircuitState& s) {
  return ((((s.vin - p.R * s.iL) - s.vC) * dt) / p.L) + s.iL;
}

// The new vC of an Euler step, from the old state only (not from the step's new iL).
inline long double EulerVoltage(const CircuitParams& p, long double dt, const CircuitState& s) {
  return (((s.iL - G(p, s.vC)) * dt) / p.C) + s.vC;
}

// One explicit Euler step; the source is evaluated at the new time.
inline CircuitState EulerStep(const CircuitParams& p, long double dt, const CircuitState& s) {
  CircuitState next;
  next.iL = EulerCurrent(p, dt, s);
  next.vC = EulerVoltage(p, dt, s);
  next.t = s.t + dt;
  next.vin = SourceVoltage(p, next.t);
  return next;
}

// Recomputes a step that raised a fault, one independent chain of operations at a time in
// the step's own order, and throws the fault that came first.
[[noreturn]] void ThrowEulerStepFault(const CircuitParams& p, long double dt, const CircuitState& s,
                                      unsigned flags);

// The Euler method as a stepper (see RunGrid.h), with the derivative of a step on each
// diode piece for the tangent maps of the analysis.
struct EulerStepper {
  EulerStepper(const CircuitParams& p, long double dt);
  EulerStepper(const CircuitParams& p, const TimeBase& tb) : EulerStepper(p, tb.dt) {}
  void Start() const { ClearFloatFlags(); }
  void Advance(CircuitState& s) const {
    CircuitState next = EulerStep(p, dt, s);
    Settle(next);
    if (unsigned flags = PendingFloatFlags()) [[unlikely]]
      ThrowEulerStepFault(p, dt, s, flags);
    s = next;
  }
  // The derivative of a step from s with respect to the old iL and vC.
  const Tangent& Jacobian(const CircuitState& s) const {
    return std::fabs(s.vC) <= p.E1 ? central : outer;
  }

  CircuitParams p;
  long double dt;
  Tangent central, outer;
};

// Delivers the initial state, then every new state, while the accumulated time is at most
// tmax. A fault throws FloatError before the failing step's state is delivered; a time base
// that never ends throws SetupError before anything is delivered. The control is polled as
// RunGrid polls it.
template <class Consumer>
RunEnd EulerRun(const CircuitParams& p, const TimeBase& tb, const RunControl& control,
                Consumer&& consume) {
  RequireRunEnds(tb);
  EulerStepper stepper(p, tb.dt);
  return RunGrid(stepper, InitialState(p), tb.tmax, control, std::forward<Consumer>(consume));
}

// The same run without progress or stop.
template <class Consumer>
void EulerRun(const CircuitParams& p, const TimeBase& tb, Consumer&& consume) {
  EulerRun(p, tb, RunControl{}, std::forward<Consumer>(consume));
}

}  // namespace chua
