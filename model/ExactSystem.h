#pragma once

#include <cmath>

#include "model/CircuitParams.h"

namespace chua::exact {

// The augmented state X = (iL, vC, cos wt, sin wt, 1). Within one diode piece it obeys the
// linear system X' = M·X with a constant M, so X(t + τ) = exp(M·τ)·X(t).
inline constexpr int kStateSize = 5;
using Augmented = long double[kStateSize];

// The diode pieces, numbered from below: vC below −E1, between, above E1.
inline constexpr int kLower = 0;
inline constexpr int kCentral = 1;
inline constexpr int kUpper = 2;
inline constexpr int kPieces = 3;

// One piece's M in its non-zero coefficients, each rounded once from the circuit values:
//   iL' = a00·iL + a01·vC + f·cos wt,   vC' = a10·iL + a11·vC + b,
//   (cos wt)' = −w·sin wt,  (sin wt)' = w·cos wt.
struct PieceSystem {
  long double a00 = 0, a01 = 0, a10 = 0, a11 = 0;
  long double f = 0, b = 0, w = 0;
  long double trace = 0;      // a00 + a11, the trace of the 2×2 block A
  long double curvature = 0;  // |vC''| ≤ curvature·‖X‖∞ (the 1-norm of vC's row of M²)
  // ‖X(t + τ)‖∞ ≤ exp(growth·τ)·(‖X(t)‖∞ + drive·τ), with growth = max(‖A‖∞, |w|) and
  // drive = |f| + |b| (the source and the offset only add to the motion of A).
  long double growth = 0;
  long double drive = 0;
};

// The three pieces' systems; throws FloatError ("Floating point division by zero" for
// L = 0 or C = 0, or whatever fault the coefficients raise first).
void MakePieceSystems(const CircuitParams& p, PieceSystem (&pieces)[kPieces]);

// M·x, each row's products in a fixed order.
inline void Derivative(const PieceSystem& s, const long double* x, long double* out) {
  out[0] = (s.a00 * x[0] + s.a01 * x[1]) + s.f * x[2];
  out[1] = (s.a10 * x[0] + s.a11 * x[1]) + s.b * x[4];
  out[2] = -(s.w * x[3]);
  out[3] = s.w * x[2];
  out[4] = 0.0L;
}

// vC' at x.
inline long double VoltageRate(const PieceSystem& s, const long double* x) {
  return (s.a10 * x[0] + s.a11 * x[1]) + s.b * x[4];
}

// The larger and the smaller of two values, inline (std::fmax is a library call); a NaN
// in b gives b, so that a NaN fails every later comparison.
inline long double Larger(long double a, long double b) { return a > b ? a : b; }
inline long double Smaller(long double a, long double b) { return a < b ? a : b; }

// a + b, and what its rounding dropped in *error, exactly (Knuth's two-sum).
inline long double AddExactly(long double a, long double b, long double* error) {
  const long double sum = a + b;
  const long double back = sum - b;
  *error = (a - back) + (b - (sum - back));
  return sum;
}

// v as a double on its inner side: the least double at or above v (up) or the greatest at or
// below it, without the overflow flag a conversion beyond double's range raises (a NaN stays
// a NaN, which every comparison fails).
double InwardDouble(long double v, bool up);

// ‖x‖∞, never below 1 (the constant component).
inline long double StateNorm(const long double* x) {
  long double n = 1.0L;
  for (int i = 0; i < 4; ++i) n = Larger(n, std::fabs(x[i]));
  return n;
}

// The terms of the Taylor series of exp(M·τ)·x after the first, M^n·x·τ^n/n! for n = 1, 2, ...
// in the first four components, into terms[n − 1]: as many as reach 2^-68·‖x‖ (at most
// kMaxSeriesTerms); returns their number.
inline constexpr int kMaxSeriesTerms = 40;
int SeriesTerms(const PieceSystem& s, const long double* x, long double tau,
                long double (&terms)[kMaxSeriesTerms][4]);

// exp(M·τ)·x by its Taylor series, summed from the smallest term; meant for growth·τ ≤ 1/2,
// where some 22 terms reach the last bit.
void Evolve(const PieceSystem& s, const long double* x, long double tau, long double* out);

// exp(A·τ)·J for the 2×2 block A and a 2×2 matrix J (columns are tangent vectors).
void EvolveTangent(const PieceSystem& s, long double tau, long double (&J)[2][2]);

// An upper bound of exp(x) for 0 ≤ x ≤ 8, from its series and a margin.
long double ExpUpperBound(long double x);

}  // namespace chua::exact
