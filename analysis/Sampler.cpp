/*
 * Prepares the fixed-step samplers: the number of grid steps in a period and in the phase offset,
 * and the step's Jacobian for each linear piece of the diode. The Jacobians are built once here,
 * so stepping only has to select one by voltage.
 */
#include "analysis/Sampler.h"

#include <cmath>

namespace chua {

std::uint64_t StepsPerPeriod(long double points) {
  const long double steps = points - 1.0L;
  // The negated range also turns NaN into 0. 1001 points give 1000 steps, while 1000.5 points give
  // 0.
  if (!(steps >= 1.0L && steps <= 0x1p40L) || std::floor(steps) != steps) return 0;
  return static_cast<std::uint64_t>(steps);
}

std::uint64_t PhaseSteps(long double phase, std::uint64_t stepsPerPeriod) {
  const long double steps =
      std::nearbyint(phase / kTwoPi * static_cast<long double>(stepsPerPeriod));
  if (!(steps > 0.0L)) return 0;
  // A phase just below 2π can round up to the full period and stays there instead of wrapping to
  // step 0.
  return steps >= static_cast<long double>(stepsPerPeriod) ? stepsPerPeriod
                                                           : static_cast<std::uint64_t>(steps);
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

TrapezoidStepper::TrapezoidStepper(const CircuitParams& p, const TimeBase& tb)
    : solver(PrepareTrapezoid(p, tb)),
      bPrev(TrapezoidStartInput(solver, InitialState(p))),
      dt(tb.dt) {
  const long double h = dt * 0.5L;
  for (int s = 0; s < 3; ++s) {
    const SegmentSystem& sys = solver.systems[s];
    Tangent forward;  // I + h·A
    Tangent back;     // M
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        forward.m[i][j] = (i == j ? 1.0L : 0.0L) + FromFloat48(sys.A[i][j]) * h;
        back.m[i][j] = FromFloat48(sys.M[i][j]);
      }
    // The forward half acts on the old state first, so it stands on the right.
    pieces[s] = Product(back, forward);
  }
}

}  // namespace chua
