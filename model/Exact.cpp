#include "model/Exact.h"

#include <array>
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
// A rest of whole steps below this many steps is the rounding of their ends: first order
// moves it, within 2^-80 of the state.
constexpr long double kRoundingRest = 0x1p-40L;

void Copy(const long double* from, long double* to) {
  std::memcpy(to, from, sizeof(long double) * kStateSize);
}

// cos(w·t) and sin(w·t) of the exact product w·t: the product is split into its rounded
// value and the rounding error (exact, by halves of 32 bits), which turns the functions to
// first order. The rounding of w·t alone shifts the source by up to ulp(w·t)/2, far more
// than the state's own last bit once w·t is large.
void SourceAt(long double w, long double t, long double* cs) {
  const long double phase = w * t;
  long double error = 0.0L;
  if (std::isfinite(phase) && std::fabs(phase) < 0x1p8000L) {
    constexpr long double kSplit = 0x1p32L + 1.0L;
    const long double sw = w * kSplit, st = t * kSplit;
    const long double wh = sw - (sw - w), th = st - (st - t);
    const long double wl = w - wh, tl = t - th;
    error = (((wh * th - phase) + wh * tl) + wl * th) + wl * tl;
  }
  const long double c = Cosine(phase), s = Sine(phase);
  cs[0] = c - s * error;
  cs[1] = s + c * error;
}

// An upper bound of ‖c·exp(A·τ)‖₁ over τ in [0, length], c = (c0, c1) the row with
// vC'' = c·(iL, vC) + a10·f·cos wt + a11·b. With y = (iL, vC) moving as y' = A·y + u, |u| at
// most drive, |c·y(τ)| is then at most that bound times ‖y(0)‖∞ + drive·τ. From the row at
// 16 points kδ, each carried over the δ after it by at most exp(‖A‖₁·δ); the modes of a
// damped piece keep it far below the crude exp(‖A‖·τ)·‖c‖₁.
long double ModeBound(const PieceSystem& s, long double length) {
  constexpr int kPoints = 16;
  const long double delta = length / kPoints;
  long double B[2][2] = {{1, 0}, {0, 1}};
  EvolveTangent(s, delta, B);
  const long double normA1 =
      Larger(std::fabs(s.a00) + std::fabs(s.a10), std::fabs(s.a01) + std::fabs(s.a11));
  long double v[2] = {s.a10 * s.a00 + s.a11 * s.a10, s.a10 * s.a01 + s.a11 * s.a11};
  long double largest = 0.0L;
  for (int k = 0; k < kPoints; ++k) {
    largest = Larger(largest, std::fabs(v[0]) + std::fabs(v[1]));
    const long double v0 = v[0] * B[0][0] + v[1] * B[1][0];
    const long double v1 = v[0] * B[0][1] + v[1] * B[1][1];
    v[0] = v0;
    v[1] = v1;
  }
  return largest * ExpUpperBound(normA1 * delta) * kBoundSlack;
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
  // What the fixed steps' additions rounded off iL and vC and off the tangent: the state is
  // x + tail (and the tangent J + tangentTail) until the end of the move folds it in. Kept,
  // it saves half a unit in the last place a step.
  long double tail[2] = {0, 0};
  long double tangentTail[2][2] = {{0, 0}, {0, 0}};

  void Fold(long double* x) {
    x[0] += tail[0];
    x[1] += tail[1];
    tail[0] = tail[1] = 0.0L;
    if (J) {
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
          J->m[r][c] += tangentTail[r][c];
          tangentTail[r][c] = 0.0L;
        }
    }
  }
  // The motion over a rest of a few units in the last place of the time, to first order.
  void Nudge(const PieceSystem& s, long double* x, long double delta) {
    long double d[kStateSize];
    Derivative(s, x, d);
    tail[0] += delta * d[0];
    tail[1] += delta * d[1];
    x[2] += delta * d[2];
    x[3] += delta * d[3];
    if (J) {
      for (int c = 0; c < 2; ++c) {
        const long double i = J->m[0][c], v = J->m[1][c];
        tangentTail[0][c] += delta * (s.a00 * i + s.a01 * v);
        tangentTail[1][c] += delta * (s.a10 * i + s.a11 * v);
      }
    }
    if (trace) *trace += s.trace * delta;
  }
  void Along(const PieceSystem& s, long double tau) const {
    if (J) EvolveTangent(s, tau, J->m);
    if (trace) *trace += s.trace * tau;
  }
  void By(const PieceSystem& s, const Propagator& e, long double tau) {
    if (J) {
      for (int c = 0; c < 2; ++c) {
        const long double i = J->m[0][c], v = J->m[1][c];
        for (int r = 0; r < 2; ++r) {
          const long double d = (e.top[r][0] * i + e.top[r][1] * v) + tangentTail[r][c];
          J->m[r][c] = AddExactly(J->m[r][c], d, &tangentTail[r][c]);
        }
      }
    }
    if (trace) *trace += s.trace * tau;
  }
};

// exp(M·τ)·origin for τ in [0, length] of one piece, by its Taylor series in u = τ/length:
// the coefficients are computed once, each state along the segment (the halvings' midpoints,
// Newton's iterates, the end) by Horner's rule on them.
struct ExactFlow::Series {
  const long double* origin;
  long double length;
  long double c[kMaxSeriesTerms][4];  // M^(n+1)·origin·length^(n+1)/(n+1)!
  int terms;

  Series(const PieceSystem& s, const long double* x, long double span)
      : origin(x), length(span), terms(SeriesTerms(s, x, span, c)) {}
  // exp(M·τ)·origin − origin in the first four components.
  void Increment(long double tau, long double* d) const {
    const long double u = tau / length;
    for (int i = 0; i < 4; ++i) {
      long double p = c[terms - 1][i];
      for (int n = terms - 2; n >= 0; --n) p = p * u + c[n][i];
      d[i] = p * u;
    }
  }
  void At(long double tau, long double* out) const {
    long double d[4];
    Increment(tau, d);
    for (int i = 0; i < 4; ++i) out[i] = origin[i] + d[i];
    out[4] = origin[4];
  }
  // The same from origin + (tail[0], tail[1]), with what the last additions rounded off in
  // tail.
  void At(long double tau, long double* out, long double* tail) const {
    long double d[4];
    Increment(tau, d);
    for (int i = 0; i < 2; ++i) out[i] = AddExactly(origin[i], d[i] + tail[i], &tail[i]);
    for (int i = 2; i < 4; ++i) out[i] = origin[i] + d[i];
    out[4] = origin[4];
  }
};

namespace {

// The circuit values the pieces' exponentials depend on besides F and E1.
std::array<long double, 6> ShapeOf(const CircuitParams& p) {
  return {p.R, p.L, p.C, p.m1, p.m2, p.w};
}

bool SameValues(const std::array<long double, 6>& a, const std::array<long double, 6>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i] && std::signbit(a[i]) == std::signbit(b[i]))) return false;
  return true;
}

}  // namespace

ExactFlow::ExactFlow(const CircuitParams& p) : ExactFlow(p, nullptr) {}

ExactFlow::ExactFlow(const CircuitParams& p, const ExactFlow& like) : ExactFlow(p, &like) {}

ExactFlow::ExactFlow(const CircuitParams& p, const ExactFlow* like) : shape_(ShapeOf(p)) {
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
  // The same values give the same step, so like's exponentials are this circuit's but for
  // the columns F and E1 scale.
  unit_ = like && SameValues(like->shape_, shape_)
              ? like->unit_
              : PrepareUnitExponentials(p, step_, 1 << (kSlots - 1));
  for (int r = 0; r < kPieces; ++r) {
    const std::vector<Propagator> powers = ScaledPowers(*unit_, p, r);
    const PieceSystem& s = systems_[r];
    curvatureBound_[r] = s.curvature * ExpUpperBound(s.growth * step_) * kBoundSlack;
    for (int slot = 0; slot < kSlots; ++slot) {
      Slot& q = slots_[slot][r];
      const int steps = 1 << slot;
      q.e = powers[steps - 1];
      q.length = step_ * static_cast<long double>(steps);
      const long double chord = q.length * q.length / 8.0L * kBoundSlack * kBoundSlack;
      q.modes = ModeBound(s, q.length) * chord;
      q.source = (std::fabs(s.a10 * s.f) + std::fabs(s.a11 * s.b)) * chord;
      q.drive = s.drive * q.length;
    }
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
  long double x[kStateSize] = {s.iL, s.vC, 0.0L, 0.0L, 1.0L};
  SourceAt(w_, s.t, x + 2);
  int piece = PieceAt(x);
  Motion motion;
  motion.J = J;
  motion.trace = traceIntegral;
  motion.entered = entered;
  const long double span = t1 - s.t;
  // Whole steps from s.t, their ends k·h each rounded once, two at a time where one product
  // clears both; a step that overshoots span by rounding only (a period of n steps) is made,
  // and the rest, of either sign, is either that rounding or a last partial step.
  const long double reach = span + step_ * kRoundingRest;
  std::uint64_t k = 0, nextCheck = kStepsPerCheck;
  bool stopped = false;
  while (static_cast<long double>(k + 1) * step_ <= reach) {
    // The longest product that fits, then shorter ones; a step no product clears is
    // searched by series.
    int slot = kSlots - 1;
    while (slot > 0 && !(static_cast<long double>(k + (1u << slot)) * step_ <= reach)) --slot;
    while (slot >= 0 && !Product(x, piece, slot, motion)) --slot;
    if (slot < 0) {
      Segment(x, piece, step_, motion);
      slot = 0;
    }
    k += 1u << slot;
    if (k >= nextCheck) [[unlikely]] {
      nextCheck += kStepsPerCheck;
      if (stop != nullptr && stop->Requested()) {
        stopped = true;
        break;
      }
    }
  }
  const long double done = static_cast<long double>(k) * step_;
  const long double rest = span - done;
  if (!stopped) {
    if (std::fabs(rest) <= step_ * kRoundingRest)
      motion.Nudge(systems_[piece], x, rest);
    else if (rest > 0)
      Segment(x, piece, rest, motion);
  }
  motion.Fold(x);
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

bool ExactFlow::Product(long double* x, int piece, int slot, Motion& motion) const {
  const Slot& p = slots_[slot][piece];
  const long double before = Inside(piece, x[1]);
  const long double norm = Larger(std::fabs(x[0]), std::fabs(x[1])) + p.drive;
  const long double clearance = p.modes * norm + p.source;
  if (!(before > clearance)) return false;
  const Propagator& e = p.e;
  long double y[2], error[2];
  for (int i = 0; i < 2; ++i)
    y[i] = AddExactly(x[i], Increment(e.top[i], x) + motion.tail[i], &error[i]);
  if (!(Inside(piece, y[1]) > clearance)) return false;
  const long double c = x[2], sn = x[3];
  x[0] = y[0];
  x[1] = y[1];
  x[2] = c + (e.cw * c - e.sw * sn);
  x[3] = sn + (e.sw * c + e.cw * sn);
  motion.tail[0] = error[0];
  motion.tail[1] = error[1];
  motion.By(systems_[piece], e, p.length);
  return true;
}

void ExactFlow::Segment(long double* x, int& piece, long double tau, Motion& motion) const {
  long double origin[kStateSize];
  Copy(x, origin);
  bool fromCrossing = false;
  for (int crossings = 0;; ++crossings) {
    // The end from origin + tail; a crossing keeps the tail for its own state, the motion
    // over part of a segment changing it far below its own size.
    const Series series(systems_[piece], origin, tau);
    long double end[kStateSize];
    long double tail[2] = {motion.tail[0], motion.tail[1]};
    series.At(tau, end, tail);
    std::optional<Crossing> c;
    if (crossings < kMaxCrossings) {
      int budget = kSearchBudget;
      c = Search(series, piece, 0.0L, origin, tau, end, 0, fromCrossing, budget);
    }
    if (!c) {
      motion.Along(systems_[piece], tau);
      Copy(end, x);
      motion.tail[0] = tail[0];
      motion.tail[1] = tail[1];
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
  const Series series(systems_[piece], origin, b);
  return Search(series, piece, a, xa, b, xb, 0, fromCrossing, budget);
}

std::optional<ExactFlow::Crossing> ExactFlow::Search(const Series& series, int piece,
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
    if (monotone || unsettled) return Root(series, piece, a, xa, b, xb);
  } else {
    // Both ends inside: a crossing needs a dip deeper than the curvature allows.
    if (monotone || Smaller(ia, ib) > bound * length * length / 8.0L || unsettled)
      return std::nullopt;
  }
  --budget;
  const long double m = a + length / 2.0L;
  long double xm[kStateSize];
  series.At(m, xm);
  if (std::optional<Crossing> c =
          Search(series, piece, a, xa, m, xm, depth + 1, clampStart, budget))
    return c;
  return Search(series, piece, m, xm, b, xb, depth + 1, false, budget);
}

ExactFlow::Crossing ExactFlow::Root(const Series& series, int piece, long double a,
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
    series.At(tau, c.x);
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
      series.At(tau, c.x);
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
  Anchor(start, {0.0L, 0.0L});

  ClearFloatFlags();
}

void ExactGrid::Anchor(const CircuitState& s, const long double (&tail)[2]) {
  anchor_[0] = s.iL;
  anchor_[1] = s.vC;
  // A tail beyond double's range (of a state beyond 2^1000 or so) is dropped rather than
  // raise the overflow flag; below it, it underflows, which is no fault.
  for (int i = 0; i < 2; ++i)
    anchorTail_[i] = std::fabs(tail[i]) < 0x1p1000L ? static_cast<double>(tail[i]) : 0.0;
  SourceAt(w_, s.t, anchor_ + 2);
  anchor_[4] = 1.0L;
  anchorTime_ = s.t;
  last_[0] = last_[1] = 0.0L;
  anchorStep_ = step_;
  piece_ = flow_.PieceAt(anchor_);
  // Over the block ‖X‖ grows at most by blockGrowth, after the drive has added at most
  // drive·τ; the curvature bound follows ‖X‖.
  const PieceSystem& system = flow_.System(piece_);
  const long double reach = dt_ * static_cast<long double>(spacing_ + 1);
  const long double clearance =
      gridBound_[piece_] * (blockGrowth_[piece_] * (StateNorm(anchor_) + system.drive * reach));
  band_[0] = InwardDouble(flow_.Low(piece_) + clearance, true);
  band_[1] = InwardDouble(flow_.High(piece_) - clearance, false);
  previousClear_ = s.vC > band_[0] && s.vC < band_[1];
}

void ExactGrid::Slow(CircuitState& state, long double t) {
  state = flow_.Advance(state, t);
  Anchor(state, {0.0L, 0.0L});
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
