#pragma once

#include <cmath>
#include <string_view>

namespace chua {

// The circuit and run values of one run, each an 80-bit value.
// Glossary of the Portuguese domain words kept as names:
//   ciclos - length of the run in source periods
//   pontos - points per source period of the Euler run
//   pct    - points per source period of the trapezoidal run ("pontos por ciclo, trapézios")
//   tempo  - time, as a plotted quantity
struct CircuitParams {
  long double L = 1.0L;     // inductance
  long double C = 0.37L;    // capacitance
  long double R = 1.85L;    // series resistance
  long double m1 = 0.7L;    // magnitude of the diode's slope in the central piece
  long double m2 = 0.4L;    // magnitude of the diode's slope in the outer pieces
  long double E1 = 1.0L;    // breakpoint voltage of the diode
  long double F = 0.6L;     // amplitude of the source
  long double w = 1.1L;     // angular frequency of the source
  long double iL0 = 0.0L;   // inductor current at time 0
  long double vC0 = 1.0L;   // capacitor voltage at time 0
  long double vmax = 5.0L;  // half-range of a voltage axis
  long double imax = 5.0L;  // half-range of a current axis
  long double ciclos = 100.0L;
  long double pontos = 10000.0L;
  long double pct = 1000.0L;
};

// The quantity on a plot axis, numbered as the items of the axis radio groups.
enum class PlotVariable { tempo = 0, iL = 1, vC = 2, vin = 3 };

// The quantities' names, in PlotVariable order: the axis items, the axis labels, --x and --y.
inline constexpr std::string_view kPlotVariableNames[] = {"tempo", "iL", "vC", "vin"};

inline constexpr std::string_view PlotVariableName(PlotVariable variable) {
  return kPlotVariableNames[static_cast<int>(variable)];
}

// The state of a run: time, inductor current, capacitor voltage, source voltage.
struct CircuitState {
  long double t = 0.0L;
  long double iL = 0.0L;
  long double vC = 0.0L;
  long double vin = 0.0L;

  long double operator[](PlotVariable variable) const {
    switch (variable) {
      case PlotVariable::tempo: return t;
      case PlotVariable::iL: return iL;
      case PlotVariable::vC: return vC;
      case PlotVariable::vin: return vin;
    }
    return t;
  }
};

// The state at time 0; vin is F itself, not F·cos 0.
inline CircuitState InitialState(const CircuitParams& p) { return {0.0L, p.iL0, p.vC0, p.F}; }

// Chua's diode, i = G(v): slope -m1 for |v| <= E1, slope -m2 beyond; |v| = E1 belongs to
// the central piece. Products first, then the sums left to right, as bracketed.
inline long double G(const CircuitParams& p, long double v) {
  if (!(p.E1 < std::fabs(v))) return (-p.m1) * v;
  if (v > 0) return ((-p.m2) * v + p.m2 * p.E1) - p.m1 * p.E1;
  return ((-p.m2) * v - p.m2 * p.E1) + p.m1 * p.E1;
}

}  // namespace chua
