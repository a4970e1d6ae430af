#pragma once

#include <memory>
#include <vector>

#include "model/CircuitParams.h"
#include "model/ExactSystem.h"

namespace chua::exact {

// exp(M·τ) for one piece: its iL and vC rows, and the rotation of the forcing by w·τ
// (the constant row is the identity's).
struct Propagator {
  long double top[2][5] = {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}};
  long double cw = 1.0L, sw = 0.0L;
  long double span[2] = {0, 0};  // the time it covers as an exact sum of two (grid tables)
};

// exp(M·τ)·x, the products of each row in a fixed order.
inline void Apply(const Propagator& e, const long double* x, long double* out) {
  for (int i = 0; i < 2; ++i) {
    const long double* r = e.top[i];
    out[i] = ((r[0] * x[0] + r[1] * x[1]) + (r[2] * x[2] + r[3] * x[3])) + r[4] * x[4];
  }
  out[2] = e.cw * x[2] - e.sw * x[3];
  out[3] = e.sw * x[2] + e.cw * x[3];
  out[4] = x[4];
}

// The propagators exp(M·j·τ) of piece `piece` for j = 1..count, computed from the circuit
// values with MPFR at 128 bits and each element rounded once to 80 bits.
std::vector<Propagator> PropagatorPowers(const CircuitParams& p, int piece, long double tau,
                                         int count);

// exp(M·τ) of the three pieces at 128 bits with the source's coefficient f and the offset b
// both 1. Those enter only the cos, sin and constant columns, and linearly, so one
// preparation serves every F and E1 of a circuit whose other values stay.
struct UnitExponentials;
std::shared_ptr<const UnitExponentials> PrepareUnitExponentials(const CircuitParams& p,
                                                                long double tau);

// The pieces' exp(M·τ) of p from its unit exponentials (prepared for p's values but F and E1,
// and the same τ): the cos and sin columns times f = F/L, the constant column times each
// piece's b, both at 128 bits, each element then rounded once to 80 bits.
void ScaledPropagators(const UnitExponentials& unit, const CircuitParams& p,
                       Propagator (&out)[kPieces]);

}  // namespace chua::exact
