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

}  // namespace chua
