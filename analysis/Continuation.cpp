#include "analysis/Continuation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "analysis/LinearSolve.h"
#include "model/FloatError.h"

namespace chua {
namespace {

using Vec3 = std::array<long double, 3>;
using Image = StroboscopicMap::Image;

constexpr int kMostCorrections = 12;
// Steps that leave the new tangent more than about 25° from the old are too long.
constexpr long double kLeastTurnCosine = 0.9L;
constexpr int kMostLocationSteps = 200;
// A location ends when its bracket is this narrow, relative to the step: the rounding level.
constexpr long double kLocationWidth = 0x1p-63L;

long double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

long double Distance(const Vec3& a, const Vec3& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

Vec3 Along(const Vec3& y, long double s, const Vec3& t) {
  return {y[0] + s * t[0], y[1] + s * t[1], y[2] + s * t[2]};
}

bool Solve3(const std::array<Vec3, 3>& a, const Vec3& b, Vec3& z) { return SolveLinear<3>(a, b, z); }

// The test functions of a point, from D(P^p).
long double FoldTest(const Tangent& D) {
  return (D.m[0][0] - 1.0L) * (D.m[1][1] - 1.0L) - D.m[0][1] * D.m[1][0];
}
long double DoublingTest(const Tangent& D) {
  return (D.m[0][0] + 1.0L) * (D.m[1][1] + 1.0L) - D.m[0][1] * D.m[1][0];
}
long double TorusTest(const Tangent& D) {
  return D.m[0][0] * D.m[1][1] - D.m[0][1] * D.m[1][0] - 1.0L;
}
bool ComplexPair(const Tangent& D) {
  const long double spread = (D.m[0][0] - D.m[1][1]) / 2.0L;
  return spread * spread + D.m[0][1] * D.m[1][0] < 0;
}

// A solved point of the branch: y = (iL, vC, value) and the map's image there.
struct Solved {
  Vec3 y;
  Image image;
  int corrections = 0;
};

class BranchSolver {
 public:
  // Throws what StroboscopicMap throws for the circuit at `value`.
  BranchSolver(const CircuitParams& p, long double CircuitParams::*param, long double value,
               const OrbitSettings& s)
      : p_(p), param_(param), period_(s.period), base_(At(value), s.phase) {}

  CircuitParams At(long double value) const {
    CircuitParams q = p_;
    q.*param_ = value;
    return q;
  }

  // P^p at y; throws FloatError or SetupError where the circuit fails.
  Image Apply(const Vec3& y) const {
    // Over F or E1 each map shares the base's preparation, bit for bit a fresh one.
    const StroboscopicMap map(At(y[2]), base_);
    return map.Apply(y.data(), period_);
  }

  // ∂P^p/∂value at y, by a forward difference of 2^-20 relative from P^p(y) (its error, of
  // order 1e-6, only slows Newton's method a little, which still solves P^p(x) = x to the
  // rounding level).
  std::array<long double, 2> ValueDerivative(const Vec3& y, const Image& image) const {
    const long double up = y[2] + 0x1p-20L * std::fmax(1.0L, std::fabs(y[2]));
    const Image a = Apply({y[0], y[1], up});
    return {(a.x[0] - image.x[0]) / (up - y[2]), (a.x[1] - image.x[1]) / (up - y[2])};
  }

  // The point of the branch on the hyperplane normal·(y − origin) = sigma, by Newton's method
  // from `start` with the value column `dP`; once at the tolerance, with `polish`, one more
  // step is kept if it lowers the residual. Empty when it does not converge.
  std::optional<Solved> Correct(const Vec3& origin, const Vec3& normal, long double sigma,
                                const Vec3& start, const std::array<long double, 2>& dP,
                                bool polish = true) const {
    Solved s{start, {}, 0};
    try {
      s.image = Apply(s.y);
      for (;;) {
        const long double r = Residual(s, origin, normal, sigma);
        if (!std::isfinite(r)) return std::nullopt;
        const bool atTolerance = r <= OrbitTolerance(s.y.data());
        const std::optional<Solved> done =
            atTolerance ? std::optional<Solved>(s) : std::optional<Solved>();
        if (s.corrections == kMostCorrections || (atTolerance && !polish)) return done;
        const Tangent& D = s.image.D;
        const std::array<Vec3, 3> a = {Vec3{D.m[0][0] - 1.0L, D.m[0][1], dP[0]},
                                       Vec3{D.m[1][0], D.m[1][1] - 1.0L, dP[1]}, normal};
        const Vec3 g = {-(s.image.x[0] - s.y[0]), -(s.image.x[1] - s.y[1]),
                        -(Dot(normal, Difference(s.y, origin)) - sigma)};
        Vec3 dz{};
        if (!Solve3(a, g, dz)) return done;
        Solved trial{Along(s.y, 1.0L, dz), {}, s.corrections + 1};
        try {
          trial.image = Apply(trial.y);
        } catch (const FloatError&) {
          return done;
        }
        if (atTolerance) return Residual(trial, origin, normal, sigma) < r ? trial : s;
        s = std::move(trial);
      }
    } catch (const FloatError&) {
      return std::nullopt;
    } catch (const SetupError&) {
      return std::nullopt;
    }
  }

  // The unit tangent of the branch at a solved point, oriented along `previous`.
  std::optional<Vec3> TangentAt(const Tangent& D, const std::array<long double, 2>& dP,
                                const Vec3& previous) const {
    const std::array<Vec3, 3> a = {Vec3{D.m[0][0] - 1.0L, D.m[0][1], dP[0]},
                                   Vec3{D.m[1][0], D.m[1][1] - 1.0L, dP[1]}, previous};
    Vec3 z{};
    if (!Solve3(a, {0.0L, 0.0L, 1.0L}, z)) return std::nullopt;
    const long double length = std::sqrt(Dot(z, z));
    return Vec3{z[0] / length, z[1] / length, z[2] / length};
  }

  int Period() const { return period_; }

 private:
  static Vec3 Difference(const Vec3& a, const Vec3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  }
  static long double Residual(const Solved& s, const Vec3& origin, const Vec3& normal,
                              long double sigma) {
    const long double g0 = std::fabs(s.image.x[0] - s.y[0]);
    const long double g1 = std::fabs(s.image.x[1] - s.y[1]);
    const long double c = std::fabs(Dot(normal, Difference(s.y, origin)) - sigma);
    return std::fmax(std::fmax(g0, g1), c);
  }

  CircuitParams p_;
  long double CircuitParams::*param_;
  int period_;
  StroboscopicMap base_;
};

// A solved point with what the next step and the location need.
struct Node {
  Solved solved;
  Vec3 tangent;
  std::array<long double, 2> dP;
};

// The points between a and b: on the hyperplanes tangent(a)·(y − y_a) = σ, σ from 0 to
// σ_b, each solved from the chord between them.
class Segment {
 public:
  Segment(const BranchSolver& solver, const Node& a, const Solved& b)
      : solver_(solver), a_(a) {
    for (int i = 0; i < 3; ++i) chord_[i] = b.y[i] - a.solved.y[i];
    sigmaB_ = Dot(a.tangent, chord_);
  }
  long double End() const { return sigmaB_; }
  // σ of a point y.
  long double Place(const Vec3& y) const {
    return Dot(a_.tangent, {y[0] - a_.solved.y[0], y[1] - a_.solved.y[1], y[2] - a_.solved.y[2]});
  }
  std::optional<Solved> At(long double sigma) const {
    const Vec3 start = Along(a_.solved.y, sigma / sigmaB_, chord_);
    return solver_.Correct(a_.solved.y, a_.tangent, sigma, start, a_.dP);
  }

 private:
  const BranchSolver& solver_;
  const Node& a_;
  Vec3 chord_;
  long double sigmaB_;
};

// The root of f along the segment by the Illinois method (false position that halves the
// kept end's value when that end is kept twice), from f's values at both ends, of unlike
// signs; the solved point nearest the root, or empty when a point fails to solve.
template <class F>
std::optional<Solved> LocateRoot(const Segment& segment, const Solved& a, const Solved& b, F f) {
  long double sa = 0, sb = segment.End();
  long double fa = f(a.image.D), fb = f(b.image.D);
  Solved best = std::fabs(fa) < std::fabs(fb) ? a : b;
  int side = 0;
  for (int i = 0; i < kMostLocationSteps; ++i) {
    long double s = sb - fb * (sb - sa) / (fb - fa);
    if (!(s > std::fmin(sa, sb) && s < std::fmax(sa, sb))) s = sa + (sb - sa) / 2.0L;
    const std::optional<Solved> c = segment.At(s);
    if (!c) return std::nullopt;
    const long double fc = f(c->image.D);
    if (std::fabs(fc) <= std::fabs(f(best.image.D))) best = *c;
    if (fc == 0) break;
    if ((fc < 0) == (fb < 0)) {
      sb = s;
      fb = fc;
      if (side == -1) fa /= 2.0L;
      side = -1;
    } else {
      sa = sb;
      fa = fb;
      sb = s;
      fb = fc;
      side = 1;
    }
    if (std::fabs(sb - sa) <= kLocationWidth * segment.End()) break;
  }
  return best;
}

// Whether two itineraries are the same cycle, perhaps begun at another piece (as when the
// section point itself crosses a break point).
bool SameCycle(const std::string& a, const std::string& b) {
  return a.size() == b.size() && (a + a).find(b) != std::string::npos;
}

// Where the itinerary changes, by bisection: the solved point on the far side of the change
// nearest to it.
std::optional<Solved> LocateGrazing(const Segment& segment, const Solved& a, const Solved& b) {
  const std::string first = ItineraryOf(a.image.pieces);
  long double sa = 0, sb = segment.End();
  Solved beyond = b;
  for (int i = 0; i < kMostLocationSteps && sb - sa > kLocationWidth * segment.End(); ++i) {
    const long double s = sa + (sb - sa) / 2.0L;
    if (!(s > sa && s < sb)) break;
    const std::optional<Solved> c = segment.At(s);
    if (!c) return std::nullopt;
    if (SameCycle(ItineraryOf(c->image.pieces), first)) {
      sa = s;
    } else {
      sb = s;
      beyond = *c;
    }
  }
  return beyond;
}

}  // namespace

long double DoublingFunction(const Tangent& D) { return DoublingTest(D); }
long double FoldFunction(const Tangent& D) { return FoldTest(D); }

const char* BifurcationName(BifurcationKind kind) {
  switch (kind) {
    case BifurcationKind::fold: return "fold";
    case BifurcationKind::periodDoubling: return "period-doubling";
    case BifurcationKind::neimarkSacker: return "neimark-sacker";
    case BifurcationKind::grazing: return "grazing";
  }
  return "";
}

namespace {

// Every bifurcation between the node `from` and the solved point `to`, located and added to
// the branch in the branch's order.
void LocateBetween(const BranchSolver& solver, const Node& from, const Solved& to, Branch& branch) {
  const Segment segment(solver, from, to);
  const Tangent& Da = from.solved.image.D;
  const Tangent& Db = to.image.D;
  // Each with its place along the segment, to be listed in the branch's order.
  std::vector<std::pair<long double, Bifurcation>> found;
  auto add = [&](BifurcationKind kind, const std::optional<Solved>& at) {
    const Solved& where = at ? *at : to;
    found.push_back({segment.Place(where.y), Bifurcation{kind, where.y[2], where.image.start,
                                                         branch.points.size() - 1,
                                                         at.has_value()}});
  };
  auto changes = [](long double u, long double v) { return u != 0 && (u < 0) != (v < 0); };
  if (changes(FoldTest(Da), FoldTest(Db)))
    add(BifurcationKind::fold, LocateRoot(segment, from.solved, to, FoldTest));
  if (changes(DoublingTest(Da), DoublingTest(Db)))
    add(BifurcationKind::periodDoubling, LocateRoot(segment, from.solved, to, DoublingTest));
  if (ComplexPair(Da) && ComplexPair(Db) && changes(TorusTest(Da), TorusTest(Db)))
    add(BifurcationKind::neimarkSacker, LocateRoot(segment, from.solved, to, TorusTest));
  if (!SameCycle(ItineraryOf(from.solved.image.pieces), ItineraryOf(to.image.pieces)))
    add(BifurcationKind::grazing, LocateGrazing(segment, from.solved, to));
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& u, const auto& v) { return u.first < v.first; });
  for (const auto& [place, b] : found) branch.bifurcations.push_back(b);
}

// Follows the branch from the node `a` (its first point already in `branch`) along a's
// tangent until it leaves [lo, hi]. With `keepPeriod`, a point whose orbit has a lower
// least period has fallen onto another branch and the step is shortened.
void FollowBranch(const BranchSolver& solver, Node a, long double lo, long double hi,
                  bool keepPeriod, const ContinuationSettings& settings,
                  const RunControl& control, Branch& branch) {
  const int period = solver.Period();
  long double h = std::fmin(settings.maxStep, (hi - lo) / 10.0L);
  for (;;) {
    if (control.StopRequested()) {
      branch.end = RunEnd::stopped;
      return;
    }
    if (branch.points.size() >= settings.maxPoints) {
      branch.stop = "the branch has reached its most points";
      return;
    }
    const Vec3 start = Along(a.solved.y, h, a.tangent);
    // The branch's points stop at the tolerance; the located ones are polished.
    std::optional<Solved> b = solver.Correct(a.solved.y, a.tangent, h, start, a.dP, false);
    std::optional<Node> next;
    // A correction longer than the step has left the branch.
    if (b && Distance(b->y, start) <= h &&
        !(keepPeriod && LeastPeriod(b->image, period) < period)) {
      try {
        Node n{*b, {}, solver.ValueDerivative(b->y, b->image)};
        if (const std::optional<Vec3> t = solver.TangentAt(b->image.D, n.dP, a.tangent);
            t && Dot(*t, a.tangent) >= kLeastTurnCosine) {
          n.tangent = *t;
          next = std::move(n);
        }
      } catch (const FloatError&) {
      } catch (const SetupError&) {
      }
    }
    if (!next) {
      h /= 2.0L;
      if (h < settings.minStep) {
        branch.stop = "the step fell below the least step";
        return;
      }
      continue;
    }
    control.Advance();
    const long double value = next->solved.y[2];
    const bool beyond = value > hi || value < lo;
    if (beyond) {
      // The point exactly on the bound the branch crossed, from the chord to it.
      const long double bound = value > hi ? hi : lo;
      const long double f = (bound - a.solved.y[2]) / (value - a.solved.y[2]);
      Vec3 chord;
      for (int i = 0; i < 3; ++i) chord[i] = next->solved.y[i] - a.solved.y[i];
      const Vec3 near = Along(a.solved.y, f, chord);
      const std::optional<Solved> end = solver.Correct({0, 0, bound}, {0, 0, 1}, 0, near, a.dP);
      if (!end || Distance(end->y, near) > h) {
        branch.stop = "no orbit solves at the end of the range";
        return;
      }
      next->solved = *end;
    }
    LocateBetween(solver, a, next->solved, branch);
    branch.points.push_back({next->solved.y[2], OrbitFromImage(next->solved.image, period)});
    if (beyond) return;
    if (next->solved.corrections <= 4)
      h = std::fmin(2.0L * h, settings.maxStep);
    else if (next->solved.corrections >= 8)
      h /= 2.0L;
    a = std::move(*next);
  }
}

// (D + I)·v = 0 for D with a multiplier −1: v from the larger row of D + I, normalised.
Vec3 DoublingDirection(const Tangent& D) {
  const long double a = D.m[0][0] + 1.0L, b = D.m[0][1], c = D.m[1][0], d = D.m[1][1] + 1.0L;
  long double v[2] = {b, -a};
  if (std::hypot(c, d) > std::hypot(a, b)) {
    v[0] = d;
    v[1] = -c;
  }
  const long double length = std::hypot(v[0], v[1]);
  return {v[0] / length, v[1] / length, 0.0L};
}

}  // namespace

Branch ContinueBranch(const CircuitParams& p, long double CircuitParams::*param,
                      const std::optional<CircuitState>& guess,
                      const ContinuationSettings& settings, const RunControl& control) {
  Branch branch;
  const BranchSolver solver(p, param, settings.from, settings.orbit);
  const std::optional<PeriodicOrbit> first =
      FindPeriodicOrbit(solver.At(settings.from), guess, settings.orbit, control);
  if (!first) {
    branch.end = RunEnd::stopped;
    return branch;
  }
  Node a;
  a.solved.y = {first->points[0].iL, first->points[0].vC, settings.from};
  a.solved.image = solver.Apply(a.solved.y);
  a.dP = solver.ValueDerivative(a.solved.y, a.solved.image);
  branch.points.push_back({settings.from, *first});
  if (settings.to == settings.from) return branch;
  const long double direction = settings.to > settings.from ? 1.0L : -1.0L;
  const std::optional<Vec3> firstTangent =
      solver.TangentAt(a.solved.image.D, a.dP, {0, 0, direction});
  if (!firstTangent) {
    branch.stop = "the first orbit has a multiplier 1: no branch through it";
    return branch;
  }
  a.tangent = *firstTangent;
  FollowBranch(solver, std::move(a), std::fmin(settings.from, settings.to),
               std::fmax(settings.from, settings.to), false, settings, control, branch);
  return branch;
}

Branch SwitchBranch(const CircuitParams& p, long double CircuitParams::*param,
                    const Bifurcation& doubling, const ContinuationSettings& settings,
                    const RunControl& control) {
  Branch branch;
  if (doubling.kind != BifurcationKind::periodDoubling || !doubling.located) {
    branch.stop = "no located period doubling to switch at";
    return branch;
  }
  const long double lo = std::fmin(settings.from, settings.to);
  const long double hi = std::fmax(settings.from, settings.to);
  OrbitSettings doubled = settings.orbit;
  doubled.period = 2 * settings.orbit.period;
  const BranchSolver single(p, param, doubling.value, settings.orbit);
  const BranchSolver solver(p, param, doubling.value, doubled);
  const Vec3 origin = {doubling.point.iL, doubling.point.vC, doubling.value};
  try {
    const Vec3 v = DoublingDirection(single.Apply(origin).D);
    // The doubled branch leaves the doubling along v at a fixed value, bending in the value
    // quadratically: on the hyperplane v·(y − origin) = σ it lies within σ² of the value,
    // while the period-p branch crosses it about σ away. Smaller σ while the solve fails.
    const long double scale = std::fmax(1.0L, std::fmax(std::fabs(origin[0]), std::fabs(origin[1])));
    for (long double sigma = 1e-3L * scale; sigma >= 1e-6L * scale; sigma /= 4.0L) {
      if (control.StopRequested()) {
        branch.end = RunEnd::stopped;
        return branch;
      }
      const Vec3 start = Along(origin, sigma, v);
      const Image atStart = solver.Apply(start);
      const std::optional<Solved> s =
          solver.Correct(origin, v, sigma, start, solver.ValueDerivative(start, atStart));
      if (!s || Distance(s->y, start) > sigma ||
          LeastPeriod(s->image, doubled.period) < doubled.period)
        continue;
      Node a{*s, {}, solver.ValueDerivative(s->y, s->image)};
      const std::optional<Vec3> t = solver.TangentAt(s->image.D, a.dP, v);
      if (!t) continue;
      a.tangent = *t;
      if (s->y[2] < lo || s->y[2] > hi) {
        branch.stop = "the doubled branch leaves the range at once";
        return branch;
      }
      branch.points.push_back({s->y[2], OrbitFromImage(s->image, doubled.period)});
      FollowBranch(solver, std::move(a), lo, hi, true, settings, control, branch);
      return branch;
    }
  } catch (const FloatError&) {
  } catch (const SetupError&) {
  }
  branch.stop = "no doubled orbit solves beside the period doubling";
  return branch;
}

Branch ContinueThrough(const CircuitParams& p, long double CircuitParams::*param,
                       const std::optional<CircuitState>& guess, long double value,
                       const ContinuationSettings& settings, const RunControl& control) {
  ContinuationSettings half = settings;
  half.from = value;
  half.to = settings.from;
  Branch left = ContinueBranch(p, param, guess, half, control);
  if (left.end == RunEnd::stopped || left.points.empty()) return left;
  // The right half starts from the same orbit, found again at once from its own point.
  half.to = settings.to;
  const CircuitState& start = left.points.front().orbit.points.front();
  Branch right = ContinueBranch(p, param, CircuitState{0, start.iL, start.vC, 0}, half, control);
  Branch joined;
  const std::size_t n = left.points.size();
  joined.points.assign(left.points.rbegin(), left.points.rend());
  // A bifurcation between left points i and i + 1 lies between joined points n − 2 − i and
  // n − 1 − i; one after right point j, after joined point n − 1 + j.
  for (auto b = left.bifurcations.rbegin(); b != left.bifurcations.rend(); ++b) {
    Bifurcation moved = *b;
    moved.after = n - 2 - b->after;
    // One not located carries the point after it on its own side: the joined one before it.
    if (!moved.located) {
      moved.value = joined.points[moved.after].value;
      moved.point = joined.points[moved.after].orbit.points.front();
    }
    joined.bifurcations.push_back(moved);
  }
  for (std::size_t j = 1; j < right.points.size(); ++j) joined.points.push_back(right.points[j]);
  for (Bifurcation b : right.bifurcations) {
    b.after += n - 1;
    joined.bifurcations.push_back(b);
  }
  joined.end = right.end;
  if (!left.stop.empty()) joined.stop = "towards the start of the range: " + left.stop;
  if (!right.stop.empty())
    joined.stop += (joined.stop.empty() ? "" : "; ") + std::string("towards its end: ") + right.stop;
  return joined;
}

}  // namespace chua
