#include "model/Euler.h"

namespace chua {
namespace {

// The result of one chain once its own faults are known.
long double ChainResult(long double value) {
  Settle(value);
  return value;
}

}  // namespace

void ThrowEulerStepFault(const CircuitParams& p, long double dt, const CircuitState& s,
                         unsigned flags) {
  // Volatile copies keep each chain's arithmetic between its own clear and test.
  volatile long double step = dt;
  ClearFloatFlags();
  ChainResult(EulerCurrent(p, step, s));
  CheckFloatFlags();
  ChainResult(EulerVoltage(p, step, s));
  CheckFloatFlags();
  ChainResult(SourceVoltage(p, s.t + step));
  CheckFloatFlags();
  ThrowFloatError(flags);
}

EulerStepper::EulerStepper(const CircuitParams& params, long double step) : p(params), dt(step) {
  // The derivatives of EulerCurrent and EulerVoltage with respect to the old iL and vC.
  for (Tangent* piece : {&central, &outer}) {
    const long double m = piece == &central ? p.m1 : p.m2;
    piece->m[0][0] = 1.0L - (p.R * dt) / p.L;
    piece->m[0][1] = -dt / p.L;
    piece->m[1][0] = dt / p.C;
    piece->m[1][1] = 1.0L + (m * dt) / p.C;
  }
}

}  // namespace chua
