#pragma once

#include "model/CircuitParams.h"
#include "model/Cosine.h"

namespace chua {

// The sinusoidal source of a circuit, vin = F·cos(w·t).
struct Source {
  long double F = 0.0L;
  long double w = 0.0L;

  // w·t first, then its cosine, then the product with F.
  long double Voltage(long double t) const { return Cosine(w * t) * F; }
};

inline Source SourceOf(const CircuitParams& p) { return {p.F, p.w}; }

inline long double SourceVoltage(const CircuitParams& p, long double t) {
  return SourceOf(p).Voltage(t);
}

}  // namespace chua
