#include "analysis/BifurcationCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "analysis/LinearSolve.h"
#include "model/FloatError.h"

namespace chua {
namespace {

using Vec4 = std::array<long double, 4>;
using Image = StroboscopicMap::Image;

constexpr int kMostCorrections = 16;
// Steps that leave the new tangent more than about 25° from the old are too long.
constexpr long double kLeastTurnCosine = 0.9L;

long double Dot(const Vec4& a, const Vec4& b) {
  return (a[0] * b[0] + a[1] * b[1]) + (a[2] * b[2] + a[3] * b[3]);
}
long double Largest(const Vec4& a) {
  return std::fmax(std::fmax(std::fabs(a[0]), std::fabs(a[1])),
                   std::fmax(std::fabs(a[2]), std::fabs(a[3])));
}
Vec4 Along(const Vec4& z, long double s, const Vec4& t) {
  return {z[0] + s * t[0], z[1] + s * t[1], z[2] + s * t[2], z[3] + s * t[3]};
}
long double Distance(const Vec4& a, const Vec4& b) {
  const Vec4 d = {a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3]};
  return std::sqrt(Dot(d, d));
}

// A solved point of the curve: z = (iL, vC, x, y), the map's image there and the rows of the
// defining system's Jacobian (at the last iterate but one).
struct Solved {
  Vec4 z;
  Image image;
  std::array<Vec4, 3> jacobian;
  int corrections = 0;
};

class CurveSolver {
 public:
  // Throws what StroboscopicMap throws for the circuit at (x, y).
  CurveSolver(const CircuitParams& p, const CurveSettings& s, long double x, long double y)
      : p_(p), s_(s), base_(At(x, y), s.orbit.phase) {}

  CircuitParams At(long double x, long double y) const {
    CircuitParams q = p_;
    q.*s_.x = x;
    q.*s_.y = y;
    return q;
  }
  StroboscopicMap MapAt(const Vec4& z, const StroboscopicMap& like) const {
    return StroboscopicMap(At(z[2], z[3]), like);
  }
  const StroboscopicMap& Base() const { return base_; }
  int Period() const { return s_.orbit.period; }

  long double Test(const Tangent& D) const {
    return s_.kind == BifurcationKind::fold ? FoldFunction(D) : DoublingFunction(D);
  }

  // The rows of ∂(P^p(s) − s, test)/∂(iL, vC, x, y) at z: D − I exact, the rest by forward
  // differences (the state's on the same map, each value's on a map sharing its flow).
  std::array<Vec4, 3> Jacobian(const Vec4& z, const StroboscopicMap& map, const Image& image) const {
    const Tangent& D = image.D;
    std::array<Vec4, 3> J = {Vec4{D.m[0][0] - 1.0L, D.m[0][1], 0, 0},
                             Vec4{D.m[1][0], D.m[1][1] - 1.0L, 0, 0}, Vec4{}};
    const long double test = Test(D);
    for (int k = 0; k < 4; ++k) {
      Vec4 moved = z;
      moved[k] = z[k] + 0x1p-20L * std::fmax(1.0L, std::fabs(z[k]));
      const long double h = moved[k] - z[k];
      const Image a = k < 2 ? map.Apply(moved.data(), Period())
                            : MapAt(moved, map).Apply(moved.data(), Period());
      if (k >= 2) {
        J[0][k] = (a.x[0] - image.x[0]) / h;
        J[1][k] = (a.x[1] - image.x[1]) / h;
      }
      J[2][k] = (Test(a.D) - test) / h;
    }
    return J;
  }

  // The point of the curve on the hyperplane normal·(z − origin) = sigma by Newton's method
  // from `start`, ended once a step is below 2^-50·max(1, ‖z‖∞) with the orbit's residual at
  // its tolerance. Empty when it does not converge or the circuit fails.
  std::optional<Solved> Correct(const Vec4& origin, const Vec4& normal, long double sigma,
                                const Vec4& start, const StroboscopicMap& like) const {
    try {
      Solved s{start, {}, {}, 0};
      StroboscopicMap map = MapAt(s.z, like);
      s.image = map.Apply(s.z.data(), Period());
      for (; s.corrections < kMostCorrections; ++s.corrections) {
        s.jacobian = Jacobian(s.z, map, s.image);
        const Vec4 offset = {s.z[0] - origin[0], s.z[1] - origin[1], s.z[2] - origin[2],
                             s.z[3] - origin[3]};
        const Vec4 g = {-(s.image.x[0] - s.z[0]), -(s.image.x[1] - s.z[1]), -Test(s.image.D),
                        -(Dot(normal, offset) - sigma)};
        Vec4 dz{};
        if (!SolveLinear<4>({s.jacobian[0], s.jacobian[1], s.jacobian[2], normal}, g, dz))
          return std::nullopt;
        s.z = Along(s.z, 1.0L, dz);
        map = MapAt(s.z, map);
        s.image = map.Apply(s.z.data(), Period());
        const long double r = std::fmax(std::fabs(s.image.x[0] - s.z[0]),
                                        std::fabs(s.image.x[1] - s.z[1]));
        if (Largest(dz) <= 0x1p-50L * std::fmax(1.0L, Largest(s.z)) && r <= OrbitTolerance(s.z.data()))
          return s;
      }
    } catch (const FloatError&) {
    } catch (const SetupError&) {
    }
    return std::nullopt;
  }

  // The unit tangent of the curve from the Jacobian's rows, oriented along `previous`.
  static std::optional<Vec4> TangentAt(const std::array<Vec4, 3>& J, const Vec4& previous) {
    Vec4 t{};
    if (!SolveLinear<4>({J[0], J[1], J[2], previous}, {0, 0, 0, 1}, t)) return std::nullopt;
    const long double length = std::sqrt(Dot(t, t));
    return Vec4{t[0] / length, t[1] / length, t[2] / length, t[3] / length};
  }

 private:
  CircuitParams p_;
  CurveSettings s_;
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

Curve ContinueCurve(const CircuitParams& p, long double startX, long double startY,
                    const CircuitState& start, const CurveSettings& settings,
                    const RunControl& control) {
  Curve curve;
  const CurveSolver solver(p, settings, startX, startY);
  const int period = settings.orbit.period;
  const long double lo[2] = {std::fmin(settings.xFrom, settings.xTo),
                             std::fmin(settings.yFrom, settings.yTo)};
  const long double hi[2] = {std::fmax(settings.xFrom, settings.xTo),
                             std::fmax(settings.yFrom, settings.yTo)};
  // The first point again with y held, solved by the defining system itself.
  const Vec4 z0 = {start.iL, start.vC, startX, startY};
  std::optional<Solved> a = solver.Correct({0, 0, 0, 0}, {0, 0, 0, 1}, startY, z0, solver.Base());
  if (!a) {
    curve.stop = "the defining system does not solve at the first point";
    return curve;
  }
  const long double toward = settings.yTo >= startY ? 1.0L : -1.0L;
  std::optional<Vec4> tangent = CurveSolver::TangentAt(a->jacobian, {0, 0, 0, toward});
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
    const Vec4 predicted = Along(a->z, h, *tangent);
    std::optional<Solved> b = solver.Correct(a->z, *tangent, h, predicted, *like);
    std::optional<Vec4> next;
    if (b && Distance(b->z, predicted) <= h)
      if (const std::optional<Vec4> t = CurveSolver::TangentAt(b->jacobian, *tangent);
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
      Vec4 chord;
      for (int i = 0; i < 4; ++i) chord[i] = b->z[i] - a->z[i];
      const Vec4 near = Along(a->z, f, chord);
      Vec4 normal{};
      normal[2 + edge] = 1;
      const std::optional<Solved> end = solver.Correct({0, 0, 0, 0}, normal, bound, near, *like);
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

}  // namespace chua
