/*
 * Prepares the trapezoidal rule's data before the first step: for each linear piece of the diode
 * it fills A and b, inverts I − (dt/2)·A into M, and derives the tangent of one step. Each stored
 * coefficient is computed in long double, checked for faults and rounded to Float48, and later
 * stages read the rounded values back. The order matters: M needs the finished A, and the
 * derivative needs both.
 */
#include "model/Trapezoid.h"

namespace chua {
namespace {

// A coefficient's store: its 80-bit computation must be free of faults, then it is
// rounded to Float48.
Float48 Store(long double value) { return ToFloat48(Checked(value)); }

}  // namespace

void InvertInPlace(int n, Float48Matrix& a) {
  ClearFloatFlags();
  for (int k = 0; k < n; ++k) {
    const long double p = FromFloat48(a[k][k]);
    a[k][k] = Store(1.0L / p);
    for (int j = 0; j < n; ++j)
      if (j != k) a[k][j] = Store((-FromFloat48(a[k][j])) / p);
    for (int i = 0; i < n; ++i) {
      if (i == k) continue;
      // Kept because the next line overwrites this entry while the rest of row i still needs its
      // old value.
      const long double q = FromFloat48(a[i][k]);
      a[i][k] = Store(FromFloat48(a[i][k]) / p);
      for (int j = 0; j < n; ++j)
        if (j != k) a[i][j] = Store(FromFloat48(a[k][j]) * q + FromFloat48(a[i][j]));
    }
  }
}

TrapezoidSolver PrepareTrapezoid(const CircuitParams& p, const TimeBase& tb) {
  ClearFloatFlags();
  TrapezoidSolver solver;
  solver.L = p.L;
  solver.source = SourceOf(p);
  solver.E1 = p.E1;
  solver.dt = tb.dt;
  solver.tmax = tb.tmax;

  for (DiodeSegment piece : {DiodeSegment::lower, DiodeSegment::central, DiodeSegment::upper}) {
    SegmentSystem& sys = solver.systems[static_cast<int>(piece) - 1];
    sys.A[0][0] = Store((-p.R) / p.L);
    sys.A[0][1] = Store((-1.0L) / p.L);
    sys.A[1][0] = Store(1.0L / p.C);
    sys.A[1][1] = Store((piece == DiodeSegment::central ? p.m1 : p.m2) / p.C);
    sys.b[0] = Store(p.F / p.L);
    // The constant joins the outer line to the central one: at vC = −E1, −m2·E1 − (m1 − m2)·E1 =
    // −m1·E1.
    if (piece == DiodeSegment::lower) sys.b[1] = Store(((-(p.m1 - p.m2)) * p.E1) / p.C);
    if (piece == DiodeSegment::upper) sys.b[1] = Store(((-(p.m2 - p.m1)) * p.E1) / p.C);
  }

  const long double h = tb.dt * 0.5L;
  for (SegmentSystem& sys : solver.systems) {
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        const long double delta = i == j ? 1.0L : 0.0L;
        sys.M[i][j] = Store(delta - FromFloat48(sys.A[i][j]) * h);
      }
    InvertInPlace(2, sys.M);
  }
  for (int s = 0; s < 3; ++s) {
    const SegmentSystem& sys = solver.systems[s];
    Tangent forward;  // I + h·A
    Tangent back;     // M
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        // Built from the rounded coefficients that the steps use; b does not depend on iL or vC,
        // so it drops out.
        forward.m[i][j] = (i == j ? 1.0L : 0.0L) + FromFloat48(sys.A[i][j]) * h;
        back.m[i][j] = FromFloat48(sys.M[i][j]);
      }
    solver.stepDerivative[s] = Product(back, forward);
  }
  // The derivatives serve the analysis alone: whatever they raise is no fault of the set-up.
  ClearFloatFlags();
  return solver;
}

}  // namespace chua
