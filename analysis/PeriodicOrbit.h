#pragma once

#include <complex>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/CircuitParams.h"
#include "model/Cosine.h"
#include "model/Exact.h"
#include "model/RunControl.h"
#include "model/Tangent.h"

namespace chua {

// The stroboscopic map of the exact flow: P advances (iL, vC) by one source period T from
// the time φ/w + k·T, and P^p by p periods.
class StroboscopicMap {
 public:
  // Throws what ExactFlow throws for a circuit it refuses.
  StroboscopicMap(const CircuitParams& p, long double phase);

  // What one application of P^p from x gives: the image, D(P^p) at x, the integral of
  // trace(A) over the p periods, the image after each period (p points, the last the image)
  // and the pieces the motion starts in and enters at each crossing, in order.
  struct Image {
    CircuitState start;  // the state P^p was applied to, at its section time
    long double x[2] = {0, 0};
    Tangent D;
    long double traceIntegral = 0;
    std::vector<CircuitState> points;
    std::vector<int> pieces;
  };
  // P^p(x) with its tangent; throws FloatError on an arithmetic fault.
  Image Apply(const long double x[2], int p) const;

  const ExactFlow& Flow() const { return flow_; }
  long double StartTime() const { return start_; }
  // F·cos(w·t), as the flow gives a state's vin.
  long double SourceAt(long double t) const { return Cosine(w_ * t) * F_; }

 private:
  ExactFlow flow_;
  long double start_;
  long double w_, F_;
};

// The settings of the orbit solver.
struct OrbitSettings {
  int period = 1;                 // p
  long double phase = 0.0L;       // φ, in [0, 2π)
  std::uint64_t transient = 200;  // without a guess: periods before the returns are searched
  std::uint64_t returns = 100;    // without a guess: samples searched for the closest return
  int maxSteps = 40;              // Newton steps at most
};

// A Floquet multiplier: an eigenvalue of D(P^p).
struct Multiplier {
  std::complex<long double> value;
  long double Modulus() const { return std::abs(value); }
  long double Argument() const { return std::arg(value); }
};

// A period-p orbit of the stroboscopic map, solved to the rounding level.
struct PeriodicOrbit {
  int period = 1;
  // The smallest q dividing p with P^q(x*) = x* to 2^-40·max(1, ‖x*‖∞): a period-p solve may
  // land on an orbit of a lower period.
  int leastPeriod = 1;
  // x*, then P(x*), ..., P^(p−1)(x*), each at its section time.
  std::vector<CircuitState> points;
  // ‖P^p(x_k) − x_k‖∞ at each Newton iterate x_0 (the guess), x_1, ..., the last one x*.
  std::vector<long double> residuals;
  Tangent D;                    // D(P^p) at x*
  Multiplier multipliers[2];    // the larger modulus first; a complex pair has Im > 0 first
  bool complexPair = false;
  long double determinant = 0;  // det D(P^p)
  long double traceExp = 0;     // exp(∫ trace A dt) over the p periods: the determinant exactly
  std::string itinerary;        // the pieces of one cycle from x*, letters L, C, U
  int crossings = 0;            // over the p periods
  bool stable = false;          // both multipliers inside the unit circle

  // |det − exp ∫trace| / exp ∫trace.
  long double DeterminantMismatch() const;
  long double CrossingsPerPeriod() const { return static_cast<long double>(crossings) / period; }
};

// Newton did not reach the rounding level: the message carries the last residual.
class OrbitNotFound : public std::runtime_error {
 public:
  OrbitNotFound(const std::string& message, std::vector<long double> residuals)
      : std::runtime_error(message), residuals_(std::move(residuals)) {}
  const std::vector<long double>& Residuals() const { return residuals_; }
  long double LastResidual() const { return residuals_.empty() ? 0.0L : residuals_.back(); }

 private:
  std::vector<long double> residuals_;
};

// The residual level at which the solver stops: 2^-50·max(1, ‖x‖∞), about 9e-16 relative.
long double OrbitTolerance(const long double x[2]);

// A guess for a period-p orbit from the attractor: the circuit runs `transient` periods from
// its initial state, then the sample x_k among the next `returns` whose return x_(k+p) comes
// closest to it. Empty when stopped.
std::optional<CircuitState> ClosestReturn(const StroboscopicMap& map, const CircuitParams& p,
                                          const OrbitSettings& settings,
                                          const RunControl& control);

// A period-p orbit by Newton on G(x) = P^p(x) − x with the exact Jacobian D(P^p) − I, from
// `guess` or, without one, from ClosestReturn. Each step is damped (halved up to 30 times)
// until the residual falls; the orbit is found once the residual is at most
// OrbitTolerance(x) and a further step no longer halves it. Throws OrbitNotFound otherwise
// (too many steps, a singular Jacobian, no fall), FloatError on a fault, SetupError for a
// circuit the exact flow refuses; empty when stopped. The orbit need not be stable.
std::optional<PeriodicOrbit> FindPeriodicOrbit(const CircuitParams& p,
                                               const std::optional<CircuitState>& guess,
                                               const OrbitSettings& settings,
                                               const RunControl& control = {});

// The orbit's figures (points, multipliers, determinant, itinerary, ...) from the image of
// P^p at a solved point x*; its residuals are left empty.
PeriodicOrbit OrbitFromImage(const StroboscopicMap::Image& image, int period);

// The itinerary of one cycle: the letters of `pieces` (the first piece, then each entered),
// less the last when it closes the cycle on the first.
std::string ItineraryOf(const std::vector<int>& pieces);

// The closed orbit in the phase plane: the state at `perPeriod` evenly spaced times in each
// of the orbit's p periods from its first point, and that point again at the end
// (p·perPeriod + 1 states). Throws FloatError as the flow does.
std::vector<CircuitState> OrbitCurve(const CircuitParams& p, const PeriodicOrbit& orbit,
                                     int perPeriod);

// The letter of a piece: L, C or U.
char PieceLetter(int piece);

}  // namespace chua
