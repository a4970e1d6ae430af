#pragma once

#include <array>
#include <utility>

#include "model/CircuitParams.h"
#include "model/Float48.h"
#include "model/FloatError.h"
#include "model/RunControl.h"
#include "model/RunGrid.h"
#include "model/Source.h"
#include "model/Tangent.h"
#include "model/TimeBase.h"

namespace chua {

// The three linear pieces of the diode, numbered as the systems are stored.
enum class DiodeSegment { lower = 1, central = 2, upper = 3 };

// The piece that holds vC; vC = E1 and vC = −E1 both belong to the central one.
inline DiodeSegment SegmentOf(long double vC, long double E1) {
  if (!(vC >= -E1)) return DiodeSegment::lower;
  if (E1 >= vC) return DiodeSegment::central;
  return DiodeSegment::upper;
}

using Float48Matrix = std::array<std::array<Float48, 2>, 2>;
using Float48Vector = std::array<Float48, 2>;

// Replaces the n × n leading block of `a` by its inverse: Gauss–Jordan in place, exchange
// form, no pivot search. Every stored value is rounded to Float48; a zero pivot throws the
// division by zero. n ≤ 0 does nothing.
void InvertInPlace(int n, Float48Matrix& a);

// One piece's system dx/dt = A·x + b and its step matrix M = (I − (dt/2)·A)⁻¹.
struct SegmentSystem {
  Float48Matrix A{};
  Float48Vector b{};
  Float48Matrix M{};
};

// The prepared data of a trapezoidal run: the three pieces' systems and the run's constants.
// Immutable once prepared, so that one solver can serve any number of runs and threads; what
// changes from step to step lives with each run (see TrapezoidStep).
struct TrapezoidSolver {
  std::array<SegmentSystem, 3> systems{};  // indexed by DiodeSegment − 1; b1 holds F/L
  Source source;
  long double L = 0.0L, E1 = 0.0L;
  long double dt = 0.0L, tmax = 0.0L;
  // The derivative of a step on each piece, M·(I + (dt/2)·A), for the analysis's tangent maps;
  // after what every step reads.
  std::array<Tangent, 3> stepDerivative{};

  const SegmentSystem& system(DiodeSegment s) const { return systems[static_cast<int>(s) - 1]; }
};

// Builds and inverts the three systems. Throws FloatError.
TrapezoidSolver PrepareTrapezoid(const CircuitParams& p, const TimeBase& tb);

// The input vector b before a run's first step from `initial`: F/L and the constant of the
// piece that holds the initial vC, as the trapezoidal rule's old-time side sees it.
inline Float48Vector TrapezoidStartInput(const TrapezoidSolver& solver,
                                         const CircuitState& initial) {
  return solver.system(SegmentOf(initial.vC, solver.E1)).b;
}

// One trapezoidal step on the piece that holds the old vC: its input vector b (the source
// term at the new time and the piece's constant) on the new-time side, `bPrev`, the previous
// step's, on the old-time side; `bPrev` then becomes this step's b. Faults are left pending in
// the flags for the caller to test.
inline CircuitState TrapezoidStep(const TrapezoidSolver& solver, Float48Vector& bPrev,
                                  const CircuitState& s) {
  CircuitState next;
  next.t = s.t + solver.dt;
  const SegmentSystem& sys = solver.system(SegmentOf(s.vC, solver.E1));
  next.vin = solver.source.Voltage(next.t);
  const Float48Vector b = {ToFloat48(next.vin / solver.L), sys.b[1]};
  const long double h = solver.dt * 0.5L;
  const long double x[2] = {s.iL, s.vC};
  long double rhs[2];
  for (int i = 0; i < 2; ++i) {
    long double acc = FromFloat48(sys.A[i][0]) * x[0];
    acc = FromFloat48(sys.A[i][1]) * x[1] + acc;
    long double tmp = FromFloat48(b[i]) + acc;
    rhs[i] = ((FromFloat48(bPrev[i]) + tmp) * h) + x[i];
  }
  long double out[2];
  for (int i = 0; i < 2; ++i) {
    out[i] = FromFloat48(sys.M[i][0]) * rhs[0];
    out[i] = FromFloat48(sys.M[i][1]) * rhs[1] + out[i];
  }
  bPrev = b;
  next.iL = out[0];
  next.vC = out[1];
  return next;
}

// The trapezoidal rule as a stepper (see RunGrid.h) on a prepared solver, which must outlive
// it, from `initial`. Small on purpose: the loop keeps all of it in registers.
struct TrapezoidStepper {
  TrapezoidStepper(const TrapezoidSolver& prepared, const CircuitState& initial)
      : solver(&prepared), bPrev(TrapezoidStartInput(prepared, initial)), dt(prepared.dt) {}
  void Start() const { ClearFloatFlags(); }
  void Advance(CircuitState& s) {
    CircuitState next = TrapezoidStep(*solver, bPrev, s);
    Settle(next);
    // Every operand of a step is finite, so an invalid operation can only come from an
    // overflow's infinity: the flag order needs no recomputation here.
    CheckFloatFlags();
    s = next;
  }
  // The derivative of a step from s with respect to the old iL and vC.
  const Tangent& Jacobian(const CircuitState& s) const {
    return solver->stepDerivative[static_cast<int>(SegmentOf(s.vC, solver->E1)) - 1];
  }

  const TrapezoidSolver* solver;
  Float48Vector bPrev;  // the previous step's input vector
  long double dt;
};

// A run on a prepared solver: delivers `initial`, then every new state while the accumulated
// time is at most the solver's tmax. A fault throws FloatError before the failing step's state
// is delivered. The control is polled as RunGrid polls it. The solver is only read.
// Out of line on purpose: inlined into TrapezoidRun the loop reads the solver from that frame
// and GCC lays out and allocates the step worse (a spilled byte, duplicated tails: about five
// instructions and 1–2 % more time a step in the method table's run).
template <class Consumer>
[[gnu::noinline]] RunEnd TrapezoidRunFrom(const TrapezoidSolver& solver,
                                          const CircuitState& initial, const RunControl& control,
                                          Consumer&& consume) {
  TrapezoidStepper stepper(solver, initial);
  return RunGrid(stepper, initial, solver.tmax, control, std::forward<Consumer>(consume));
}

// Prepares the systems, delivers the initial state, then every new state while the
// accumulated time is at most tmax. A fault throws FloatError before the failing step's
// state is delivered; a time base that never ends throws SetupError before anything else.
// The control is polled as RunGrid polls it.
template <class Consumer>
RunEnd TrapezoidRun(const CircuitParams& p, const TimeBase& tb, const RunControl& control,
                    Consumer&& consume) {
  RequireRunEnds(tb);
  const TrapezoidSolver solver = PrepareTrapezoid(p, tb);
  return TrapezoidRunFrom(solver, InitialState(p), control, std::forward<Consumer>(consume));
}

// The same run without progress or stop.
template <class Consumer>
void TrapezoidRun(const CircuitParams& p, const TimeBase& tb, Consumer&& consume) {
  TrapezoidRun(p, tb, RunControl{}, std::forward<Consumer>(consume));
}

}  // namespace chua
