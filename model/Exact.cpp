#include "model/Exact.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "model/Cosine.h"

namespace chua {

using namespace exact;

namespace {

// Deepest halving of a step (h·2^-48 is far below any time 80 bits resolve near a
// crossing); at that depth a contact within rounding counts as a touch, not a crossing.
constexpr int kMaxDepth = 48;
// Crossings in one step beyond which the rest of the step stays in its piece.
constexpr int kMaxCrossings = 64;
// Halvings in one search: a touch needs about two per level.
constexpr int kSearchBudget = 4 * kMaxDepth;
// The slack on the curvature bound for the rounding of its own computation.
constexpr long double kBoundSlack = 1.0L + 0x1p-30L;
constexpr long double kMostStepsPerPeriod = 0x1p26L;

void Copy(const long double* from, long double* to) {
  std::memcpy(to, from, sizeof(long double) * kStateSize);
}

[[noreturn]] void ThrowNonFinite(long double iL, long double vC) {
  ThrowFloatError(std::isnan(iL) || std::isnan(vC) ? kInvalidFlag : kOverflowFlag);
}

}  // namespace

// What a move carries besides the state: the tangent map, the trace integral and the
// pieces entered.
struct ExactFlow::Motion {
  Tangent* J = nullptr;
  long double* trace = nullptr;
  std::vector<int>* entered = nullptr;

  void Along(const PieceSystem& s, long double tau) const {
    if (J) EvolveTangent(s, tau, J->m);
    if (trace) *trace += s.trace * tau;
  }
  void By(const PieceSystem& s, const Propagator& e, long double tau) const {
    if (J) {
      for (int c = 0; c < 2; ++c) {
        const long double i = J->m[0][c], v = J->m[1][c];
        J->m[0][c] = e.top[0][0] * i + e.top[0][1] * v;
        J->m[1][c] = e.top[1][0] * i + e.top[1][1] * v;
      }
    }
    if (trace) *trace += s.trace * tau;
  }
};

ExactFlow::ExactFlow(const CircuitParams& p) {
  MakePieceSystems(p, systems_);
  F_ = p.F;
  w_ = p.w;
  hasCentral_ = p.E1 > 0;
  lower_ = hasCentral_ ? -p.E1 : 0.0L;
  upper_ = hasCentral_ ? p.E1 : 0.0L;
  // A zero w leaves the period infinite; that is no fault of the flow.
  period_ = kTwoPi / p.w;
  long double growth = 0.0L;
  for (const PieceSystem& s : systems_) growth = Larger(growth, s.growth);
  // Steps of at most a half over the pieces' growth (‖A‖∞ or w) keep every series short; a
  // whole number of them fills a period.
  const long double longest = 0.5L / growth;
  const long double cycle = std::fabs(period_);
  // Time constants far below the source's period would take the flow billions of steps.
  if (std::isfinite(cycle) && cycle / longest > kMostStepsPerPeriod) throw SetupError(kTooStiff);
  // Below E1 = 0 the diode's law jumps at v = 0 (unless m1 = m2): the motion would slide
  // along the jump, which no closed form of a piece describes.
  if (p.E1 < 0 && p.m1 != p.m2) throw SetupError(kJumpingDiode);
  if (std::isfinite(cycle) && cycle / longest < 0x1p20L) {
    const long double n = std::ceil(cycle / longest);
    step_ = cycle / n;
  } else {
    step_ = longest;
  }
  for (int r = 0; r < kPieces; ++r) {
    steps_[r] = PropagatorPowers(p, r, step_, 1).front();
    const PieceSystem& s = systems_[r];
    curvatureBound_[r] = s.curvature * ExpUpperBound(s.growth * step_) * kBoundSlack;
    stepBound_[r] = curvatureBound_[r] * step_ * step_ / 8.0L * kBoundSlack;
  }
  ClearFloatFlags();
}

int ExactFlow::PieceAt(const long double* x) const {
  const long double v = x[1];
  if (v > upper_) return kUpper;
  if (v < lower_) return kLower;
  if (hasCentral_ && lower_ < v && v < upper_) return kCentral;
  // On a break point: the sign of the first non-zero derivative of vC. Up to that one the
  // derivatives agree in both pieces, the field being continuous.
  const PieceSystem& s = systems_[hasCentral_ ? kCentral : kUpper];
  long double d[kStateSize], next[kStateSize];
  Copy(x, d);
  int direction = 0;
  for (int order = 1; order <= 4 && direction == 0; ++order) {
    Derivative(s, d, next);
    Copy(next, d);
    direction = d[1] > 0 ? 1 : d[1] < 0 ? -1 : 0;
  }
  if (!hasCentral_) return direction > 0 ? kUpper : kLower;
  if (v == upper_) return direction > 0 ? kUpper : kCentral;
  if (v == lower_) return direction < 0 ? kLower : kCentral;
  return kCentral;  // not a number
}

CircuitState ExactFlow::Advance(const CircuitState& s, long double t1,
                                const StopFlag* stop) const {
  return Move(s, t1, nullptr, nullptr, stop, nullptr);
}

CircuitState ExactFlow::Advance(const CircuitState& s, long double t1, Tangent& J,
                                long double* traceIntegral, const StopFlag* stop,
                                std::vector<int>* entered) const {
  return Move(s, t1, &J, traceIntegral, stop, entered);
}

CircuitState ExactFlow::Move(const CircuitState& s, long double t1, Tangent* J,
                             long double* traceIntegral, const StopFlag* stop,
                             std::vector<int>* entered) const {
  ClearFloatFlags();
  const long double phase = w_ * s.t;
  long double x[kStateSize] = {s.iL, s.vC, Cosine(phase), Sine(phase), 1.0L};
  int piece = PieceAt(x);
  Motion motion;
  motion.J = J;
  motion.trace = traceIntegral;
  motion.entered = entered;
  const long double span = t1 - s.t;
  // Whole steps from s.t, their ends k·h each rounded once, then the rest.
  long double done = 0.0L;
  bool stopped = false;
  for (std::uint64_t k = 1;; ++k) {
    const long double end = static_cast<long double>(k) * step_;
    if (!(end <= span)) break;
    FullStep(x, piece, motion);
    done = end;
    if (k % kStepsPerCheck == 0 && stop != nullptr && stop->Requested()) [[unlikely]] {
      stopped = true;
      break;
    }
  }
  const long double rest = span - done;
  if (!stopped && rest > 0) Segment(x, piece, rest, motion);
  CircuitState next;
  next.t = stopped ? s.t + done : t1;
  next.iL = x[0];
  next.vC = x[1];
  next.vin = Cosine(w_ * next.t) * F_;
  Settle(next);
  CheckFloatFlags();
  if (!std::isfinite(next.iL) || !std::isfinite(next.vC)) ThrowNonFinite(next.iL, next.vC);
  return next;
}

void ExactFlow::FullStep(long double* x, int& piece, Motion& motion) const {
  long double y[kStateSize];
  Apply(steps_[piece], x, y);
  const long double before = Inside(piece, x[1]);
  const long double after = Inside(piece, y[1]);
  const long double norm = StateNorm(x) + systems_[piece].drive * step_;
  if (after > 0 && Smaller(before, after) > stepBound_[piece] * norm) {
    motion.By(systems_[piece], steps_[piece], step_);
    Copy(y, x);
    return;
  }
  Segment(x, piece, step_, motion);
}

void ExactFlow::Segment(long double* x, int& piece, long double tau, Motion& motion) const {
  long double origin[kStateSize];
  Copy(x, origin);
  bool fromCrossing = false;
  for (int crossings = 0;; ++crossings) {
    long double end[kStateSize];
    Evolve(systems_[piece], origin, tau, end);
    std::optional<Crossing> c;
    if (crossings < kMaxCrossings)
      c = FirstCrossing(origin, piece, 0.0L, origin, tau, end, fromCrossing);
    if (!c) {
      motion.Along(systems_[piece], tau);
      Copy(end, x);
      return;
    }
    motion.Along(systems_[piece], c->tau);
    Copy(c->x, origin);
    piece = c->next;
    if (motion.entered) motion.entered->push_back(piece);
    tau = tau - c->tau;
    fromCrossing = true;
    if (!(tau > 0)) {
      Copy(origin, x);
      return;
    }
  }
}

std::optional<ExactFlow::Crossing> ExactFlow::FirstCrossing(const long double* origin, int piece,
                                                            long double a, const long double* xa,
                                                            long double b, const long double* xb,
                                                            bool fromCrossing) const {
  int budget = kSearchBudget;
  return Search(origin, piece, a, xa, b, xb, 0, fromCrossing, budget);
}

std::optional<ExactFlow::Crossing> ExactFlow::Search(const long double* origin, int piece,
                                                     long double a, const long double* xa,
                                                     long double b, const long double* xb,
                                                     int depth, bool clampStart,
                                                     int& budget) const {
  long double ia = Inside(piece, xa[1]);
  if (clampStart) ia = Larger(ia, 0.0L);
  const long double ib = Inside(piece, xb[1]);
  const long double length = b - a;
  const long double bound =
      curvatureBound_[piece] * (StateNorm(xa) + systems_[piece].drive * length);
  // |vC'| above bound·length keeps its sign over the interval: vC is monotone there.
  const bool monotone = std::fabs(VoltageRate(systems_[piece], xa)) > bound * length;
  // Past the depth or the budget of halvings the bound cannot settle it (a touch within
  // rounding, or a bound loosened by a huge state): the ends decide.
  const bool unsettled = depth >= kMaxDepth || budget <= 0;
  if (ib < 0) {
    if (monotone || unsettled) return Root(origin, piece, a, xa, b, xb);
  } else {
    // Both ends inside: a crossing needs a dip deeper than the curvature allows.
    if (monotone || Smaller(ia, ib) > bound * length * length / 8.0L || unsettled)
      return std::nullopt;
  }
  --budget;
  const long double m = a + length / 2.0L;
  long double xm[kStateSize];
  Evolve(systems_[piece], origin, m, xm);
  if (std::optional<Crossing> c =
          Search(origin, piece, a, xa, m, xm, depth + 1, clampStart, budget))
    return c;
  return Search(origin, piece, m, xm, b, xb, depth + 1, false, budget);
}

ExactFlow::Crossing ExactFlow::Root(const long double* origin, int piece, long double a,
                                    const long double* xa, long double b,
                                    const long double* xb) const {
  // The break point crossed, and the distance g to it (positive on this piece's side).
  const bool up = piece == kLower || (piece == kCentral && xb[1] > upper_);
  const long double level = piece == kLower   ? lower_
                            : piece == kUpper ? upper_
                            : up              ? upper_
                                              : lower_;
  auto distance = [&](const long double* x) { return up ? level - x[1] : x[1] - level; };
  const PieceSystem& s = systems_[piece];
  Crossing c;
  c.next = piece == kCentral ? (up ? kUpper : kLower)
                             : (hasCentral_ ? kCentral : (piece == kLower ? kUpper : kLower));
  long double lo = a, hi = b;
  const long double ga = Larger(distance(xa), 0.0L), gb = distance(xb);
  long double tau = a + (b - a) * (ga / (ga - gb));
  if (!(tau > a && tau < b)) tau = a + (b - a) / 2.0L;
  Copy(xb, c.x);
  c.tau = b;
  for (int iteration = 0; iteration < 64; ++iteration) {
    Evolve(s, origin, tau, c.x);
    c.tau = tau;
    const long double g = distance(c.x);
    if (g == 0) break;
    if (g < 0)
      hi = tau;
    else
      lo = tau;
    const long double rate = up ? -VoltageRate(s, c.x) : VoltageRate(s, c.x);
    long double next;
    // Newton while its step stays within the bracket, halving otherwise.
    if (std::fabs(g) < std::fabs(rate) * (hi - lo))
      next = tau - g / rate;
    else
      next = lo + (hi - lo) / 2.0L;
    if (!(next > lo && next < hi)) next = lo + (hi - lo) / 2.0L;
    if (next == tau || !(next > lo && next < hi)) break;
    const bool settled = std::fabs(next - tau) <= 0x1p-62L * (b - a);
    tau = next;
    if (settled) {
      Evolve(s, origin, tau, c.x);
      c.tau = tau;
      break;
    }
  }
  return c;
}

ExactGrid::ExactGrid(const CircuitParams& p, const TimeBase& tb)
    : flow_(p), dt_(tb.dt), inverseDt_(1.0L / tb.dt), F_(p.F), w_(p.w) {
  for (int r = 0; r < kPieces; ++r) {
    table_[r] = PropagatorPowers(p, r, dt_, spacing_);
    const PieceSystem& s = flow_.System(r);
    const long double spread = s.growth * dt_;
    gridBound_[r] = spread <= 8.0L ? s.curvature * ExpUpperBound(spread) * kBoundSlack * dt_ * dt_ /
                                         8.0L * kBoundSlack
                                   : std::numeric_limits<long double>::infinity();
  }
  // dt = high + low, each with at most 32 significant bits, so j·high and j·low are exact.
  const long double split = dt_ * (0x1p32L + 1.0L);
  dtHigh_ = split - (split - dt_);
  dtLow_ = dt_ - dtHigh_;
  for (auto& table : table_)
    for (int j = 1; j <= spacing_; ++j) {
      table[j - 1].span[0] = static_cast<long double>(j) * dtHigh_;
      table[j - 1].span[1] = static_cast<long double>(j) * dtLow_;
    }
  for (int r = 0; r < kPieces; ++r) {
    const long double spread = flow_.System(r).growth * dt_ * spacing_;
    blockGrowth_[r] = spread <= 8.0L ? ExpUpperBound(spread) * kBoundSlack
                                     : std::numeric_limits<long double>::infinity();
  }
  const CircuitState start = InitialState(p);
  Anchor(start, 1.0L);

  ClearFloatFlags();
}

void ExactGrid::Anchor(const CircuitState& s, long double cosine) {
  anchor_[0] = s.iL;
  anchor_[1] = s.vC;
  anchor_[2] = cosine;
  anchor_[3] = Sine(w_ * s.t);
  anchor_[4] = 1.0L;
  anchorTime_ = s.t;
  last_[0] = s.iL;
  last_[1] = s.vC;
  anchorStep_ = step_;
  piece_ = flow_.PieceAt(anchor_);
  // Over the block ‖X‖ grows at most by blockGrowth, after the drive has added at most
  // drive·τ; the curvature bound follows ‖X‖.
  const PieceSystem& system = flow_.System(piece_);
  const long double reach = dt_ * static_cast<long double>(spacing_ + 1);
  const long double clearance =
      gridBound_[piece_] * (blockGrowth_[piece_] * (StateNorm(anchor_) + system.drive * reach));
  band_[0] = flow_.Low(piece_) + clearance;
  band_[1] = flow_.High(piece_) - clearance;
  previousClear_ = s.vC > band_[0] && s.vC < band_[1];
}

void ExactGrid::Slow(CircuitState& state, long double t, long double cosine) {
  state = flow_.Advance(state, t);
  Anchor(state, cosine);
}

PieceSpectrum SpectrumOf(const CircuitParams& p, int piece) {
  PieceSystem systems[kPieces];
  MakePieceSystems(p, systems);
  const PieceSystem& s = systems[piece];
  PieceSpectrum sp;
  ClearFloatFlags();
  const long double half = s.trace / 2.0L;
  const long double det = s.a00 * s.a11 - s.a01 * s.a10;
  const long double disc = half * half - det;
  const long double root = std::sqrt(std::fabs(disc));
  if (disc >= 0) {
    sp.re[0] = half + root;
    sp.re[1] = half - root;
  } else {
    sp.re[0] = sp.re[1] = half;
    sp.im[0] = root;
    sp.im[1] = -root;
  }
  // A·x + (0, b) = 0.
  if (det != 0) {
    sp.iL = (s.a01 * s.b) / det;
    sp.vC = -(s.a00 * s.b) / det;
    if (sp.iL == 0) sp.iL = 0.0L;
    if (sp.vC == 0) sp.vC = 0.0L;
    const bool central = !(p.E1 < std::fabs(sp.vC));
    const int holder = central ? kCentral : sp.vC > 0 ? kUpper : kLower;
    sp.hasEquilibrium = holder == piece;
  }
  CheckFloatFlags();
  return sp;
}

}  // namespace chua
