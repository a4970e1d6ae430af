#include "analysis/BifurcationCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "analysis/LinearSolve.h"
#include "model/FloatError.h"

namespace chua {
namespace {

using Image = StroboscopicMap::Image;

constexpr int kMostCorrections = 16;
// Steps that leave the new tangent more than about 25° from the old are too long.
constexpr long double kLeastTurnCosine = 0.9L;
// Samples of each period searched for the grazing's time.
constexpr int kGrazeSamples = 512;

template <std::size_t N>
using Vec = std::array<long double, N>;

template <std::size_t N>
long double Dot(const Vec<N>& a, const Vec<N>& b) {
  long double sum = 0;
  for (std::size_t i = 0; i < N; ++i) sum += a[i] * b[i];
  return sum;
}
template <std::size_t N>
long double Largest(const Vec<N>& a) {
  long double m = 0;
  for (long double v : a) m = std::fmax(m, std::fabs(v));
  return m;
}
template <std::size_t N>
Vec<N> Along(const Vec<N>& z, long double s, const Vec<N>& t) {
  Vec<N> r;
  for (std::size_t i = 0; i < N; ++i) r[i] = z[i] + s * t[i];
  return r;
}
template <std::size_t N>
Vec<N> Minus(const Vec<N>& a, const Vec<N>& b) {
  Vec<N> r;
  for (std::size_t i = 0; i < N; ++i) r[i] = a[i] - b[i];
  return r;
}
template <std::size_t N>
long double Distance(const Vec<N>& a, const Vec<N>& b) {
  const Vec<N> d = Minus(a, b);
  return std::sqrt(Dot(d, d));
}

// A solved point of the curve: z = (iL, vC, x, y[, τ]), the map's image there and the rows
// of the defining system's Jacobian (at the last iterate but one).
template <std::size_t N>
struct Solved {
  Vec<N> z;
  Image image;
  std::array<Vec<N>, N - 1> jacobian;
  int corrections = 0;
};

// The defining system of a curve in z = (iL, vC, x, y) for a period doubling or fold:
// P^p(s) − s and the test function of D(P^p); for a grazing, in z = (iL, vC, x, y, τ):
// P^p(s) − s, vC − b and vC' at the time τ after the section, b = ±E1 the break point
// touched.
template <std::size_t N>
class CurveSolver {
 public:
  // Throws what StroboscopicMap throws for the circuit at (x, y).
  CurveSolver(const CircuitParams& p, const CurveSettings& s, long double x, long double y,
              int side = 1, int piece = exact::kUpper)
      : p_(p), s_(s), side_(side), piece_(piece), base_(At(x, y), s.orbit.phase) {}

  CircuitParams At(long double x, long double y) const {
    CircuitParams q = p_;
    q.*s_.x = x;
    q.*s_.y = y;
    return q;
  }
  StroboscopicMap MapAt(const Vec<N>& z, const StroboscopicMap& like) const {
    return StroboscopicMap(At(z[2], z[3]), like);
  }
  const StroboscopicMap& Base() const { return base_; }
  int Period() const { return s_.orbit.period; }

  Vec<N - 1> Residual(const Vec<N>& z, const StroboscopicMap& map, const Image& image) const {
    Vec<N - 1> r{};
    r[0] = image.x[0] - z[0];
    r[1] = image.x[1] - z[1];
    if constexpr (N == 4) {
      r[2] = s_.kind == BifurcationKind::fold ? FoldFunction(image.D) : DoublingFunction(image.D);
    } else {
      const CircuitParams q = At(z[2], z[3]);
      const CircuitState at = map.Flow().Advance(image.start, image.start.t + z[4]);
      const long double x[exact::kStateSize] = {at.iL, at.vC, Cosine(q.w * at.t), Sine(q.w * at.t),
                                                1.0L};
      r[2] = at.vC - static_cast<long double>(side_) * q.E1;
      // vC' of the piece the orbit touches from, whichever it is in: a smooth function across
      // the touch (the pieces' rates differ off the break point).
      r[3] = exact::VoltageRate(map.Flow().System(piece_), x);
    }
    return r;
  }

  // The rows of the system's Jacobian at z: D − I exact, the rest by forward differences
  // (the state's and τ's on the same map, each value's on a map sharing its flow).
  std::array<Vec<N>, N - 1> Jacobian(const Vec<N>& z, const StroboscopicMap& map,
                                     const Image& image) const {
    const Tangent& D = image.D;
    std::array<Vec<N>, N - 1> J{};
    J[0][0] = D.m[0][0] - 1.0L;
    J[0][1] = D.m[0][1];
    J[1][0] = D.m[1][0];
    J[1][1] = D.m[1][1] - 1.0L;
    const Vec<N - 1> r = Residual(z, map, image);
    for (std::size_t k = 0; k < N; ++k) {
      Vec<N> moved = z;
      moved[k] = z[k] + 0x1p-20L * std::fmax(1.0L, std::fabs(z[k]));
      const long double h = moved[k] - z[k];
      const bool sameMap = k < 2 || k == 4;
      const std::optional<StroboscopicMap> other =
          sameMap ? std::nullopt : std::optional<StroboscopicMap>(MapAt(moved, map));
      const StroboscopicMap& m = sameMap ? map : *other;
      const Image a = k == 4 ? image : m.Apply(moved.data(), Period());
      const Vec<N - 1> ra = Residual(moved, m, a);
      for (std::size_t i = 0; i < N - 1; ++i)
        if (i >= 2 || k >= 2) J[i][k] = (ra[i] - r[i]) / h;
    }
    return J;
  }

  // The point of the curve on the hyperplane normal·(z − origin) = sigma by Newton's method
  // from `start`, ended once a step is below 2^-50·max(1, ‖z‖∞) with the orbit's residual at
  // its tolerance. Empty when it does not converge or the circuit fails.
  std::optional<Solved<N>> Correct(const Vec<N>& origin, const Vec<N>& normal, long double sigma,
                                   const Vec<N>& start, const StroboscopicMap& like) const {
    try {
      Solved<N> s{start, {}, {}, 0};
      StroboscopicMap map = MapAt(s.z, like);
      s.image = map.Apply(s.z.data(), Period());
      for (; s.corrections < kMostCorrections; ++s.corrections) {
        s.jacobian = Jacobian(s.z, map, s.image);
        const Vec<N - 1> r = Residual(s.z, map, s.image);
        std::array<Vec<N>, N> a;
        Vec<N> g;
        for (std::size_t i = 0; i + 1 < N; ++i) {
          a[i] = s.jacobian[i];
          g[i] = -r[i];
        }
        a[N - 1] = normal;
        g[N - 1] = -(Dot(normal, Minus(s.z, origin)) - sigma);
        Vec<N> dz{};
        if (!SolveLinear<N>(a, g, dz)) return std::nullopt;
        s.z = Along(s.z, 1.0L, dz);
        map = MapAt(s.z, map);
        s.image = map.Apply(s.z.data(), Period());
        const long double orbit =
            std::fmax(std::fabs(s.image.x[0] - s.z[0]), std::fabs(s.image.x[1] - s.z[1]));
        if (Largest(dz) <= 0x1p-50L * std::fmax(1.0L, Largest(s.z)) &&
            orbit <= OrbitTolerance(s.z.data()))
          return s;
      }
    } catch (const FloatError&) {
    } catch (const SetupError&) {
    }
    return std::nullopt;
  }

  // The unit tangent of the curve from the Jacobian's rows, oriented along `previous`.
  static std::optional<Vec<N>> TangentAt(const std::array<Vec<N>, N - 1>& J,
                                         const Vec<N>& previous) {
    std::array<Vec<N>, N> a;
    for (std::size_t i = 0; i + 1 < N; ++i) a[i] = J[i];
    a[N - 1] = previous;
    Vec<N> e{};
    e[N - 1] = 1;
    Vec<N> t{};
    if (!SolveLinear<N>(a, e, t)) return std::nullopt;
    const long double length = std::sqrt(Dot(t, t));
    for (long double& v : t) v /= length;
    return t;
  }

 private:
  CircuitParams p_;
  CurveSettings s_;
  int side_;
  int piece_;  // the piece the orbit touches the break point from
  StroboscopicMap base_;
};

}  // namespace

std::optional<Bifurcation> CurveStart(const CircuitParams& p, const CurveSettings& settings,
                                      long double near, const std::optional<CircuitState>& guess,
                                      const RunControl& control) {
  ContinuationSettings s;
  s.orbit = settings.orbit;
  s.from = settings.xFrom;
  s.to = settings.xTo;
  s.maxStep = settings.maxStep;
  const Branch branch = ContinueBranch(p, settings.x, guess, s, control);
  std::optional<Bifurcation> nearest;
  for (const Bifurcation& b : branch.bifurcations)
    if (b.kind == settings.kind && b.located &&
        (!nearest || std::fabs(b.value - near) < std::fabs(nearest->value - near)))
      nearest = b;
  return nearest;
}

namespace {

// The curve from the solved first point z0 (y held at its value), as ContinueCurve follows it.
template <std::size_t N>
Curve FollowCurve(const CurveSolver<N>& solver, const Vec<N>& z0, const CurveSettings& settings,
                  const RunControl& control) {
  Curve curve;
  const int period = settings.orbit.period;
  const long double lo[2] = {std::fmin(settings.xFrom, settings.xTo),
                             std::fmin(settings.yFrom, settings.yTo)};
  const long double hi[2] = {std::fmax(settings.xFrom, settings.xTo),
                             std::fmax(settings.yFrom, settings.yTo)};
  Vec<N> yAxis{};
  yAxis[3] = 1;
  std::optional<Solved<N>> a = solver.Correct(Vec<N>{}, yAxis, z0[3], z0, solver.Base());
  if (!a) {
    curve.stop = "the defining system does not solve at the first point";
    return curve;
  }
  Vec<N> toward{};
  toward[3] = settings.yTo >= z0[3] ? 1.0L : -1.0L;
  std::optional<Vec<N>> tangent = CurveSolver<N>::TangentAt(a->jacobian, toward);
  if (!tangent) {
    curve.stop = "the curve has no tangent at the first point";
    return curve;
  }
  curve.points.push_back({a->z[2], a->z[3], OrbitFromImage(a->image, period)});
  std::optional<StroboscopicMap> like;
  like.emplace(solver.MapAt(a->z, solver.Base()));
  long double h = std::fmin(settings.maxStep, std::fmax(hi[0] - lo[0], hi[1] - lo[1]) / 10.0L);
  for (;;) {
    if (control.StopRequested()) {
      curve.end = RunEnd::stopped;
      return curve;
    }
    if (curve.points.size() >= settings.maxPoints) {
      curve.stop = "the curve has reached its most points";
      return curve;
    }
    const Vec<N> predicted = Along(a->z, h, *tangent);
    std::optional<Solved<N>> b = solver.Correct(a->z, *tangent, h, predicted, *like);
    std::optional<Vec<N>> next;
    if (b && Distance(b->z, predicted) <= h)
      if (const std::optional<Vec<N>> t = CurveSolver<N>::TangentAt(b->jacobian, *tangent);
          t && Dot(*t, *tangent) >= kLeastTurnCosine)
        next = t;
    if (!next) {
      h /= 2.0L;
      if (h < settings.minStep) {
        curve.stop = "the step fell below the least step";
        return curve;
      }
      continue;
    }
    control.Advance();
    // Leaving the box: the point exactly on the edge crossed first along the chord.
    long double f = 1.0L;
    int edge = -1;
    long double bound = 0;
    for (int k = 0; k < 2; ++k) {
      const long double u = a->z[2 + k], v = b->z[2 + k];
      if (v > hi[k] || v < lo[k]) {
        const long double e = v > hi[k] ? hi[k] : lo[k];
        const long double g = (e - u) / (v - u);
        if (g < f) {
          f = g;
          edge = k;
          bound = e;
        }
      }
    }
    if (edge >= 0) {
      const Vec<N> near = Along(a->z, f, Minus(b->z, a->z));
      Vec<N> normal{};
      normal[2 + edge] = 1;
      const std::optional<Solved<N>> end = solver.Correct(Vec<N>{}, normal, bound, near, *like);
      if (!end || Distance(end->z, near) > h) {
        curve.stop = "no point of the curve solves on the box's edge";
        return curve;
      }
      curve.points.push_back({end->z[2], end->z[3], OrbitFromImage(end->image, period)});
      return curve;
    }
    curve.points.push_back({b->z[2], b->z[3], OrbitFromImage(b->image, period)});
    if (b->corrections <= 4)
      h = std::fmin(2.0L * h, settings.maxStep);
    else if (b->corrections >= 8)
      h /= 2.0L;
    like.emplace(solver.MapAt(b->z, *like));
    a = std::move(b);
    tangent = next;
  }
}

// Where along the orbit from `start` it comes closest to a break point: the time after
// start.t among kGrazeSamples a period, the break point's side (+1 for E1, −1 for −E1) and
// the piece the orbit touches it from (outside at a minimum of vC above E1 or a maximum
// below −E1, the central one otherwise).
struct Touch {
  long double tau = 0;
  int side = 1;
  int piece = exact::kUpper;
};

Touch ClosestTouch(const StroboscopicMap& map, const CircuitState& start, int period,
                   const CircuitParams& q) {
  const ExactFlow& flow = map.Flow();
  const int samples = kGrazeSamples * period;
  const long double span = flow.Period() * static_cast<long double>(period);
  CircuitState s = start, closest = start;
  long double best = std::numeric_limits<long double>::infinity();
  Touch touch;
  for (int k = 1; k < samples; ++k) {
    const long double t = start.t + span * static_cast<long double>(k) / samples;
    s = flow.Advance(s, t);
    for (const int sign : {1, -1}) {
      const long double d = std::fabs(s.vC - static_cast<long double>(sign) * q.E1);
      if (d < best) {
        best = d;
        touch.tau = t - start.t;
        touch.side = sign;
        closest = s;
      }
    }
  }
  // vC'' is the same in every piece where vC' = 0 on a break point: 1/C times iL'.
  const long double x[exact::kStateSize] = {closest.iL, closest.vC, Cosine(q.w * closest.t),
                                            Sine(q.w * closest.t), 1.0L};
  long double d1[exact::kStateSize], d2[exact::kStateSize];
  exact::Derivative(flow.System(exact::kCentral), x, d1);
  exact::Derivative(flow.System(exact::kCentral), d1, d2);
  const bool outside = touch.side > 0 ? d2[1] > 0 : d2[1] < 0;
  touch.piece = !outside ? exact::kCentral : touch.side > 0 ? exact::kUpper : exact::kLower;
  return touch;
}

}  // namespace

Curve ContinueCurve(const CircuitParams& p, long double startX, long double startY,
                    const CircuitState& start, const CurveSettings& settings,
                    const RunControl& control) {
  if (settings.kind != BifurcationKind::grazing) {
    const CurveSolver<4> solver(p, settings, startX, startY);
    return FollowCurve<4>(solver, {start.iL, start.vC, startX, startY}, settings, control);
  }
  const CurveSolver<4> probe(p, settings, startX, startY);
  const CircuitParams q = probe.At(startX, startY);
  const StroboscopicMap map(q, settings.orbit.phase);
  const CircuitState first{map.StartTime(), start.iL, start.vC, map.SourceAt(map.StartTime())};
  const Touch touch = ClosestTouch(map, first, settings.orbit.period, q);
  const CurveSolver<5> solver(p, settings, startX, startY, touch.side, touch.piece);
  return FollowCurve<5>(solver, {start.iL, start.vC, startX, startY, touch.tau}, settings, control);
}

}  // namespace chua
