#pragma once

#include <cstdint>
#include <utility>

#include "model/CircuitParams.h"
#include "model/RunControl.h"

namespace chua {

// The loop of every method's run, as odeint's integrate_const with an observer: the stepper
// knows one step, the loop knows the time, the end, stopping, progress and delivery.
//
// A stepper offers
//   void Start();               after the initial state's delivery, before the first step
//   void Advance(CircuitState& s);  s becomes the state one step later; a fault throws
//                               FloatError and leaves s as it was
//
// RunGrid runs a copy of the stepper given. It delivers `initial`, then every new state while
// the previous one's time is at most tmax. Every kStepsPerCheck steps the control's progress
// advances by as many steps (by the rest at the end), and a stop request ends the run there,
// before its next step (RunEnd::stopped). The states delivered do not depend on the control.
template <class Stepper, class Consumer>
RunEnd RunGrid(const Stepper& prepared, const CircuitState& initial, long double tmax,
               const RunControl& control, Consumer&& consume) {
  // A copy whose address never leaves this loop: the calls within a step (the cosine) cannot
  // change it, so the stepper's values stay in registers.
  Stepper stepper = prepared;
  CircuitState state = initial;
  consume(std::as_const(state));
  stepper.Start();
  std::uint32_t sinceCheck = 0;
  while (state.t <= tmax) {
    if (sinceCheck == kStepsPerCheck) [[unlikely]] {
      sinceCheck = 0;
      control.Advance(kStepsPerCheck);
      if (control.StopRequested()) return RunEnd::stopped;
    }
    stepper.Advance(state);
    consume(std::as_const(state));
    ++sinceCheck;
  }
  control.Advance(sinceCheck);
  return RunEnd::finished;
}

}  // namespace chua
