#pragma once

#include <utility>

#include "model/CircuitParams.h"
#include "model/Cosine.h"
#include "model/FloatError.h"
#include "model/RunControl.h"
#include "model/Source.h"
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

// Delivers the initial state, then every new state, while the accumulated time is at most
// tmax. A fault throws FloatError before the failing step's state is delivered; a time base
// that never ends throws SetupError before anything is delivered. Every kStepsPerCheck steps
// the control's progress advances by as many steps (by the rest at the end), and a stop
// request ends the run there, before its next step (RunEnd::stopped). The states delivered
// do not depend on the control.
template <class Consumer>
RunEnd EulerRun(const CircuitParams& p, const TimeBase& tb, const RunControl& control,
                Consumer&& consume) {
  RequireRunEnds(tb);
  CircuitState state = InitialState(p);
  consume(std::as_const(state));
  ClearFloatFlags();
  const long double dt = tb.dt;
  std::uint32_t sinceCheck = 0;
  while (state.t <= tb.tmax) {
    if (sinceCheck == kStepsPerCheck) [[unlikely]] {
      sinceCheck = 0;
      control.Advance(kStepsPerCheck);
      if (control.StopRequested()) return RunEnd::stopped;
    }
    CircuitState next = EulerStep(p, dt, state);
    Settle(next);
    if (unsigned flags = PendingFloatFlags()) [[unlikely]]
      ThrowEulerStepFault(p, dt, state, flags);
    state = next;
    consume(std::as_const(state));
    ++sinceCheck;
  }
  control.Advance(sinceCheck);
  return RunEnd::finished;
}

// The same run without progress or stop.
template <class Consumer>
void EulerRun(const CircuitParams& p, const TimeBase& tb, Consumer&& consume) {
  EulerRun(p, tb, RunControl{}, std::forward<Consumer>(consume));
}

}  // namespace chua
