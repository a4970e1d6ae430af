#pragma once

#include <vector>

#include "model/CircuitParams.h"

namespace chua::exact {

// exp(M·τ) for one piece as its difference from the identity, exp(M·τ) − I: its iL and vC
// rows, and the rotation of the forcing by w·τ as cos(w·τ) − 1 and sin(w·τ) (the constant
// row is the identity's). Applied as x + (exp(M·τ) − I)·x, the products are of the size of
// the motion over τ, not of the state, and only the last addition rounds at the state's
// scale.
struct Propagator {
  long double top[2][5] = {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
  long double cw = 0.0L, sw = 0.0L;
  long double span[2] = {0, 0};  // the time it covers as an exact sum of two (grid tables)
};

// (exp(M·τ) − I)·x in the iL and vC rows, the products of each row in a fixed order.
inline long double Increment(const long double* r, const long double* x) {
  return ((r[0] * x[0] + r[1] * x[1]) + (r[2] * x[2] + r[3] * x[3])) + r[4] * x[4];
}

// exp(M·τ)·x.
inline void Apply(const Propagator& e, const long double* x, long double* out) {
  for (int i = 0; i < 2; ++i) out[i] = x[i] + Increment(e.top[i], x);
  out[2] = x[2] + (e.cw * x[2] - e.sw * x[3]);
  out[3] = x[3] + (e.sw * x[2] + e.cw * x[3]);
  out[4] = x[4];
}

// The propagators exp(M·j·τ) of piece `piece` for j = 1..count, computed from the circuit
// values with MPFR at 128 bits and each element rounded once to 80 bits.
std::vector<Propagator> PropagatorPowers(const CircuitParams& p, int piece, long double tau,
                                         int count);

}  // namespace chua::exact
