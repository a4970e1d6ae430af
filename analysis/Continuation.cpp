#include "analysis/Continuation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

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

// a·z = b by Gaussian elimination with partial pivoting; false when a is singular.
bool Solve3(std::array<Vec3, 3> a, Vec3 b, Vec3& z) {
  for (int c = 0; c < 3; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 3; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    if (!(a[pivot][c] != 0)) return false;
    std::swap(a[c], a[pivot]);
    std::swap(b[c], b[pivot]);
    for (int r = c + 1; r < 3; ++r) {
      const long double f = a[r][c] / a[c][c];
      for (int k = c; k < 3; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  for (int r = 2; r >= 0; --r) {
    long double sum = b[r];
    for (int k = r + 1; k < 3; ++k) sum -= a[r][k] * z[k];
    z[r] = sum / a[r][r];
  }
  return std::isfinite(z[0]) && std::isfinite(z[1]) && std::isfinite(z[2]);
}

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
  BranchSolver(const CircuitParams& p, long double CircuitParams::*param, const OrbitSettings& s)
      : p_(p), param_(param), phase_(s.phase), period_(s.period) {}

  CircuitParams At(long double value) const {
    CircuitParams q = p_;
    q.*param_ = value;
    return q;
  }

  // P^p at y; throws FloatError or SetupError where the circuit fails.
  Image Apply(const Vec3& y) const {
    const StroboscopicMap map(At(y[2]), phase_);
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
  long double phase_;
  int period_;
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

const char* BifurcationName(BifurcationKind kind) {
  switch (kind) {
    case BifurcationKind::fold: return "fold";
    case BifurcationKind::periodDoubling: return "period-doubling";
    case BifurcationKind::neimarkSacker: return "neimark-sacker";
    case BifurcationKind::grazing: return "grazing";
  }
  return "";
}

Branch ContinueBranch(const CircuitParams& p, long double CircuitParams::*param,
                      const std::optional<CircuitState>& guess,
                      const ContinuationSettings& settings, const RunControl& control) {
  Branch branch;
  const BranchSolver solver(p, param, settings.orbit);
  const int period = settings.orbit.period;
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
  const long double lo = std::fmin(settings.from, settings.to);
  const long double hi = std::fmax(settings.from, settings.to);
  const std::optional<Vec3> firstTangent =
      solver.TangentAt(a.solved.image.D, a.dP, {0, 0, direction});
  if (!firstTangent) {
    branch.stop = "the first orbit has a multiplier 1: no branch through it";
    return branch;
  }
  a.tangent = *firstTangent;
  long double h = std::fmin(settings.maxStep, (hi - lo) / 10.0L);

  auto locate = [&](const Node& from, const Solved& to) {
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
  };

  for (;;) {
    if (control.StopRequested()) {
      branch.end = RunEnd::stopped;
      return branch;
    }
    if (branch.points.size() >= settings.maxPoints) {
      branch.stop = "the branch has reached its most points";
      return branch;
    }
    const Vec3 start = Along(a.solved.y, h, a.tangent);
    // The branch's points stop at the tolerance; the located ones are polished.
    std::optional<Solved> b = solver.Correct(a.solved.y, a.tangent, h, start, a.dP, false);
    std::optional<Node> next;
    // A correction longer than the step has left the branch.
    if (b && Distance(b->y, start) <= h) {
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
        return branch;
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
        return branch;
      }
      next->solved = *end;
    }
    locate(a, next->solved);
    branch.points.push_back({next->solved.y[2], OrbitFromImage(next->solved.image, period)});
    if (beyond) return branch;
    if (next->solved.corrections <= 4)
      h = std::fmin(2.0L * h, settings.maxStep);
    else if (next->solved.corrections >= 8)
      h /= 2.0L;
    a = std::move(*next);
  }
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
