/*
 * Finds periodic orbits of the driven circuit as fixed points of its p-period map and derives
 * their figures. FindPeriodicOrbit takes a guess, or gets one from ClosestReturn, and repeats
 * damped Newton steps; each trial is one StroboscopicMap::Apply, which yields both the residual
 * and the derivative for the next step. The last accepted image then goes to OrbitFromImage, so
 * the solved point is not integrated again. OrbitCurve later traces the closed curve from the
 * orbit's first point.
 */
#include "analysis/PeriodicOrbit.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "model/Cosine.h"
#include "model/FloatError.h"

namespace chua {
namespace {

// The shortest step tried is 2^-30 of the full one, about 9.3e-10.
constexpr int kMostHalvings = 30;

long double Norm(const long double x[2]) { return std::fmax(std::fabs(x[0]), std::fabs(x[1])); }

long double Residual(const StroboscopicMap::Image& image, const long double x[2]) {
  const long double g[2] = {image.x[0] - x[0], image.x[1] - x[1]};
  return Norm(g);
}

std::string Scientific(long double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3Le", v);
  return text;
}

// The eigenvalues of a 2×2 matrix, the larger modulus first; the discriminant as
// ((a − d)/2)² + b·c, which keeps a nearly double root accurate.
void Eigenvalues(const Tangent& D, Multiplier (&mu)[2], bool& complexPair) {
  const long double a = D.m[0][0], b = D.m[0][1], c = D.m[1][0], d = D.m[1][1];
  const long double half = (a + d) / 2.0L;
  const long double spread = (a - d) / 2.0L;
  const long double disc = spread * spread + b * c;
  const long double det = a * d - b * c;
  complexPair = disc < 0;
  if (complexPair) {
    const long double im = std::sqrt(-disc);
    mu[0].value = {half, im};
    mu[1].value = {half, -im};
    return;
  }
  // The larger root without cancellation; the other from the determinant.
  const long double big = half + std::copysign(std::sqrt(disc), half);
  // big is zero only when half and disc both are, so both roots are zero and the division would be
  // 0/0. For the diagonal matrix (3, 1): half 2, disc 1, big 3, det 3, small 1.
  const long double small = big != 0 ? det / big : 0.0L;
  mu[0].value = big;
  mu[1].value = small;
  // big has the larger modulus by construction; only rounding can upset the order when the two are
  // nearly equal.
  if (std::fabs(small) > std::fabs(big)) std::swap(mu[0], mu[1]);
}

}  // namespace

char PieceLetter(int piece) {
  return piece == exact::kLower ? 'L' : piece == exact::kCentral ? 'C' : 'U';
}

// start_ is the time at which the source's phase equals `phase`. It divides by p.w and not w_,
// because members are initialised in declaration order and w_ comes after start_.
StroboscopicMap::StroboscopicMap(const CircuitParams& p, long double phase)
    : flow_(p), start_(phase / p.w), w_(p.w), F_(p.F) {}

StroboscopicMap::Image StroboscopicMap::Apply(const long double x[2], int p) const {
  Image image;
  CircuitState s{start_, x[0], x[1], SourceAt(start_)};
  image.start = s;
  const long double phase = w_ * start_;
  const long double augmented[exact::kStateSize] = {x[0], x[1], Cosine(phase), Sine(phase), 1.0L};
  // The starting piece goes in before any crossing, so the number of crossings is the list's size
  // less one; OrbitFromImage relies on this.
  image.pieces.push_back(flow_.PieceAt(augmented));
  image.points.reserve(static_cast<std::size_t>(p));
  // image.D, the trace integral and the pieces are passed on from period to period without a
  // reset, so they end up covering all p periods.
  for (int k = 1; k <= p; ++k) {
    // Each section time from k, so that no time is accumulated.
    s = flow_.Advance(s, start_ + static_cast<long double>(k) * flow_.Period(), image.D,
                      &image.traceIntegral, nullptr, &image.pieces);
    image.points.push_back(s);
  }
  image.x[0] = s.iL;
  image.x[1] = s.vC;
  return image;
}

std::vector<CircuitState> OrbitCurve(const CircuitParams& p, const PeriodicOrbit& orbit,
                                     int perPeriod) {
  std::vector<CircuitState> curve;
  if (orbit.points.empty() || perPeriod < 1) return curve;
  const ExactFlow flow(p);
  const CircuitState& first = orbit.points.front();
  // Period 2 with perPeriod 100 gives n = 200: the first point, 199 computed states and the
  // closing point, 201 in all.
  const long double n = static_cast<long double>(orbit.period) * perPeriod;
  curve.reserve(static_cast<std::size_t>(n) + 1);
  curve.push_back(first);
  CircuitState s = first;
  // Each time from the first point's, so that no time is accumulated.
  for (long double k = 1; k < n; k += 1)
    curve.push_back(s = flow.Advance(s, first.t + k / n * (orbit.period * flow.Period())));
  // The first point itself and not a computed end state, so that the curve closes exactly.
  curve.push_back(first);
  return curve;
}

// By Liouville's formula the two are equal for the exact flow, so their difference shows the
// rounding gathered in D.
long double PeriodicOrbit::DeterminantMismatch() const {
  return std::fabs(determinant - traceExp) / traceExp;
}

// The bound is absolute while the norm is below 1 and relative above it: a norm of 8 allows 2^-47.
long double OrbitTolerance(const long double x[2]) { return 0x1p-50L * std::fmax(1.0L, Norm(x)); }

std::optional<CircuitState> ClosestReturn(const StroboscopicMap& map, const CircuitParams& p,
                                          const OrbitSettings& settings,
                                          const RunControl& control) {
  const ExactFlow& flow = map.Flow();
  CircuitState s = InitialState(p);
  auto at = [&](std::uint64_t n) {
    return map.StartTime() + static_cast<long double>(n) * flow.Period();
  };
  // The step for n = 0 only brings the initial state to the section's start time; the later ones
  // are whole periods.
  for (std::uint64_t n = 0; n < settings.transient; ++n) {
    if (control.StopRequested()) return std::nullopt;
    s = flow.Advance(s, at(n));
    control.Advance();
  }
  const std::uint64_t p_ = static_cast<std::uint64_t>(settings.period);
  std::vector<CircuitState> samples;
  // The last candidate needs its return as well: 100 returns with period 3 take 103 samples, and
  // candidate 99 is compared with sample 102.
  samples.reserve(settings.returns + p_);
  for (std::uint64_t n = 0; n < settings.returns + p_; ++n) {
    if (control.StopRequested()) return std::nullopt;
    s = flow.Advance(s, at(settings.transient + n));
    samples.push_back(s);
    control.Advance();
  }
  std::size_t best = 0;
  long double closest = std::numeric_limits<long double>::infinity();
  for (std::size_t k = 0; k < settings.returns; ++k) {
    const long double d[2] = {samples[k + p_].iL - samples[k].iL,
                              samples[k + p_].vC - samples[k].vC};
    // Strictly less, so the earliest of equally close returns is kept.
    if (Norm(d) < closest) {
      closest = Norm(d);
      best = k;
    }
  }
  return samples[best];
}

// Pieces C, U, C give "CU"; a cycle that never leaves C has one piece and keeps its "C".
std::string ItineraryOf(const std::vector<int>& pieces) {
  std::size_t letters = pieces.size();
  // A closed cycle ends in the piece it began in: that letter is the first one again.
  if (letters > 1 && pieces.back() == pieces.front()) --letters;
  std::string word;
  for (std::size_t i = 0; i < letters; ++i) word += PieceLetter(pieces[i]);
  return word;
}

PeriodicOrbit OrbitFromImage(const StroboscopicMap::Image& image, int period) {
  PeriodicOrbit orbit;
  orbit.period = period;
  orbit.points.push_back(image.start);
  // The image after the last period is x* again, up to the residual, so it is left out.
  for (int k = 0; k + 1 < period; ++k) orbit.points.push_back(image.points[k]);
  orbit.D = image.D;
  Eigenvalues(orbit.D, orbit.multipliers, orbit.complexPair);
  orbit.determinant = orbit.D.m[0][0] * orbit.D.m[1][1] - orbit.D.m[0][1] * orbit.D.m[1][0];
  orbit.traceExp = std::exp(image.traceIntegral);
  orbit.crossings = static_cast<int>(image.pieces.size()) - 1;
  orbit.itinerary = ItineraryOf(image.pieces);
  // The first multiplier has the larger modulus, so testing it covers both.
  orbit.stable = orbit.multipliers[0].Modulus() < 1.0L;
  orbit.leastPeriod = period;
  const long double x[2] = {image.start.iL, image.start.vC};
  // Divisors are tried upwards, so the first match is the least: for period 6 these are 1, 2 and
  // 3. The 2^-40 bound is looser than the solver's 2^-50 because x* itself is only known to
  // rounding.
  for (int q = 1; q < period; ++q) {
    if (period % q != 0) continue;
    const CircuitState& y = orbit.points[static_cast<std::size_t>(q)];
    const long double d[2] = {y.iL - x[0], y.vC - x[1]};
    if (Norm(d) <= 0x1p-40L * std::fmax(1.0L, Norm(x))) {
      orbit.leastPeriod = q;
      break;
    }
  }
  return orbit;
}

std::optional<PeriodicOrbit> FindPeriodicOrbit(const CircuitParams& p,
                                               const std::optional<CircuitState>& guess,
                                               const OrbitSettings& settings,
                                               const RunControl& control) {
  const StroboscopicMap map(p, settings.phase);
  std::optional<CircuitState> start = guess;
  if (!start) start = ClosestReturn(map, p, settings, control);
  if (!start) return std::nullopt;
  const int period = settings.period;
  // Only iL and vC of the guess are used; its time is ignored, since the map starts at its own
  // section time.
  long double x[2] = {start->iL, start->vC};
  StroboscopicMap::Image image = map.Apply(x, period);
  long double r = Residual(image, x);
  std::vector<long double> residuals{r};
  auto fail = [&](const std::string& why) -> OrbitNotFound {
    return OrbitNotFound("Newton did not converge: " + why + "; last residual " +
                             Scientific(residuals.back()),
                         residuals);
  };
  if (!std::isfinite(r)) throw fail("the map's value is not finite");
  for (int step = 0;; ++step) {
    // No step can fall below a zero residual, so going on would end in a failed search.
    if (r == 0) break;
    if (control.StopRequested()) return std::nullopt;
    const bool atTolerance = r <= OrbitTolerance(x);
    if (step == settings.maxSteps) {
      // Running out of steps is a failure only above the tolerance; an iterate already within it
      // is accepted.
      if (atTolerance) break;
      throw fail("no convergence in " + std::to_string(settings.maxSteps) + " steps");
    }
    // (D − I)·dx = −G, by Cramer's rule.
    const long double a = image.D.m[0][0] - 1.0L, b = image.D.m[0][1];
    const long double c = image.D.m[1][0], d = image.D.m[1][1] - 1.0L;
    const long double det = a * d - b * c;
    const long double g0 = image.x[0] - x[0], g1 = image.x[1] - x[1];
    const long double dx[2] = {-(d * g0 - b * g1) / det, -(a * g1 - c * g0) / det};
    // A zero determinant shows up here as an infinite or NaN step.
    if (!std::isfinite(dx[0]) || !std::isfinite(dx[1])) {
      if (atTolerance) break;
      throw fail("D(P^p) − I is singular");
    }
    // At the tolerance the full step alone is tried: halving cannot beat the rounding.
    const int halvings = atTolerance ? 0 : kMostHalvings;
    long double lambda = 1.0L;
    bool fell = false;
    long double trial[2];
    StroboscopicMap::Image trialImage;
    long double trialResidual = 0;
    for (int h = 0; h <= halvings && !fell; ++h, lambda /= 2.0L) {
      trial[0] = x[0] + lambda * dx[0];
      trial[1] = x[1] + lambda * dx[1];
      try {
        trialImage = map.Apply(trial, period);
      } catch (const FloatError&) {
        // The loop's own increment still halves lambda, and fell stays false.
        continue;  // a step far out may overflow: a shorter one may not
      }
      trialResidual = Residual(trialImage, trial);
      // A NaN residual compares false and so counts as no fall.
      fell = trialResidual < r;
    }
    if (!fell) {
      if (atTolerance) break;
      throw fail("no step lowers the residual");
    }
    // At the tolerance, a step that gains less than a factor of two has met the rounding. From
    // 4e-16, a trial of 3e-16 is taken and ends the search, while 1e-16 is taken and followed by
    // another step.
    const bool settled = atTolerance && trialResidual > r / 2.0L;
    x[0] = trial[0];
    x[1] = trial[1];
    // Point, image and residual change together, so the next step's Jacobian and the final figures
    // belong to the current x.
    image = std::move(trialImage);
    r = trialResidual;
    residuals.push_back(r);
    control.Advance(static_cast<std::uint64_t>(period));
    if (settled) break;
  }
  PeriodicOrbit orbit = OrbitFromImage(image, period);
  orbit.residuals = std::move(residuals);
  return orbit;
}

}  // namespace chua
