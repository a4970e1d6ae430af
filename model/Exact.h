#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "model/CircuitParams.h"
#include "model/Cosine.h"
#include "model/ExactPropagator.h"
#include "model/ExactSystem.h"
#include "model/FloatError.h"
#include "model/RunControl.h"
#include "model/RunGrid.h"
#include "model/Tangent.h"
#include "model/TimeBase.h"

namespace chua {

// The exact solution of the circuit: in each diode piece the closed form of a linear
// system driven by a sinusoid, and each crossing of vC = ±E1 located as a root of it.
// Prepared once per circuit; immutable, so threads may share it.
class ExactFlow {
 public:
  // Throws FloatError ("Floating point division by zero" for L = 0 or C = 0, ...), and
  // SetupError for a circuit whose time constants are so far below the source's period that
  // a period would take more than 2^26 steps, or whose diode law jumps (E1 < 0, m1 ≠ m2).
  explicit ExactFlow(const CircuitParams& p);

  // The flow of p, bit for bit the one ExactFlow(p) prepares, sharing like's prepared
  // exponentials when p differs from like's circuit only in F, E1 or the initial state
  // (then in some 4 µs instead of some 70).
  ExactFlow(const CircuitParams& p, const ExactFlow& like);

  // The state at time t1 >= s.t from s (s.vin is ignored; the result's vin is F·cos(w·t1)).
  // A state exactly on a break point leaves into the piece its first non-zero derivative
  // points to. Throws FloatError on a non-finite result. A stop request seen on the way
  // (every kStepsPerCheck steps) ends it early: the state at the last whole step, before t1.
  CircuitState Advance(const CircuitState& s, long double t1,
                       const StopFlag* stop = nullptr) const;

  // The same, also mapping J <- (derivative of the flow from s.t to the result's time)·J,
  // adding the integral of trace(A_r) dt over that time to *traceIntegral and appending the
  // piece entered at each crossing, in order, to *entered, each when it is not null.
  CircuitState Advance(const CircuitState& s, long double t1, Tangent& J,
                       long double* traceIntegral = nullptr, const StopFlag* stop = nullptr,
                       std::vector<int>* entered = nullptr) const;

  // 2π/w as the flow uses it.
  long double Period() const { return period_; }

  // The flow's fixed step: a move covers whole steps (two at a time where they clear), each one
  // searched by series where the cheap clearance test fails, then the rest.
  long double Step() const { return step_; }

  // The piece (exact::kLower, kCentral, kUpper) that the augmented state x moves in.
  int PieceAt(const long double* x) const;

  // Distance of the voltage v from the break points that bound `piece`: positive inside.
  long double Inside(int piece, long double v) const {
    switch (piece) {
      case exact::kLower: return lower_ - v;
      case exact::kCentral: return exact::Smaller(v - lower_, upper_ - v);
      default: return v - upper_;
    }
  }

  // The open interval (Low, High) of vC that `piece` holds; an outer piece's far end is
  // infinite.
  long double Low(int piece) const {
    return piece == exact::kLower     ? -std::numeric_limits<long double>::infinity()
           : piece == exact::kCentral ? lower_
                                      : upper_;
  }
  long double High(int piece) const {
    return piece == exact::kUpper     ? std::numeric_limits<long double>::infinity()
           : piece == exact::kCentral ? upper_
                                      : lower_;
  }

  const exact::PieceSystem& System(int piece) const { return systems_[piece]; }

  // A crossing of a break point: where along a segment, the state there, the new piece.
  struct Crossing {
    long double tau;
    long double x[exact::kStateSize];
    int next;
  };
  // The first time in (a, b] at which the motion exp(M·τ)·origin in `piece` reaches a
  // break point, from the states xa, xb at τ = a, b. No crossing is missed: an interval is
  // cleared only by a bound on |vC''| over it; others are halved, 48 times deep and 192
  // times in all at most (beyond that, a touch within rounding or a bound loosened by a
  // huge state, the ends decide). `fromCrossing` marks an origin on the break point just
  // crossed.
  std::optional<Crossing> FirstCrossing(const long double* origin, int piece, long double a,
                                        const long double* xa, long double b, const long double* xb,
                                        bool fromCrossing) const;

  // |vC''| ≤ CurvatureBound(piece)·(‖X(a)‖∞ + drive·(τ − a)) at any τ in [a, a + Step()].
  long double CurvatureBound(int piece) const { return curvatureBound_[piece]; }

 private:
  struct Motion;
  struct Series;
  ExactFlow(const CircuitParams& p, const ExactFlow* like);
  CircuitState Move(const CircuitState& s, long double t1, Tangent* J, long double* traceIntegral,
                    const StopFlag* stop, std::vector<int>* entered) const;
  // One product over a slot of one or two steps when the clearance allows it (true), the
  // state then moved; false leaves it as it was.
  bool Product(long double* x, int piece, int slot, Motion& motion) const;
  void Segment(long double* x, int& piece, long double tau, Motion& motion) const;
  std::optional<Crossing> Search(const Series& series, int piece, long double a,
                                 const long double* xa, long double b, const long double* xb,
                                 int depth, bool clampStart, int& budget) const;
  Crossing Root(const Series& series, int piece, long double a, const long double* xa,
                long double b, const long double* xb) const;

  exact::PieceSystem systems_[exact::kPieces];
  // exp(M·τ) over 1, 2, ... 2^(kSlots−1) steps, and what clears a product: no break point is
  // reached within τ when both ends are inside by more than modes·(‖(iL, vC)‖∞ + drive) +
  // source, the chord's bound max|vC''|·τ²/8. Longer products are faster but round at the
  // size of exp(M·τ) − I: over four or eight steps that doubles the rounding a period leaves
  // (measured on a strongly unstable circuit), over two it costs a little.
  static constexpr int kSlots = 2;
  struct Slot {
    exact::Propagator e;
    long double length = 0, modes = 0, source = 0, drive = 0;
  };
  Slot slots_[kSlots][exact::kPieces];
  long double curvatureBound_[exact::kPieces];  // curvature·e^{gh}, g the piece's growth
  long double lower_ = 0, upper_ = 0;           // the break points: −E1 and E1
  bool hasCentral_ = true;
  long double F_ = 0, w_ = 0;
  long double period_ = 0, step_ = 0;
  std::array<long double, 6> shape_;  // R, L, C, m1, m2, w
  std::shared_ptr<const exact::UnitExponentials> unit_;
};

// The run of the exact solution on the Euler grid t_k = k·dt (k·dt rounded once). The grid
// states come from anchor states by prepared propagators exp(M·j·dt), so rounding errors
// do not pile up step after step; steps near a break point go through ExactFlow::Advance.
class ExactGrid {
 public:
  // Throws FloatError for a circuit without a linear system (L = 0 or C = 0).
  ExactGrid(const CircuitParams& p, const TimeBase& tb);
  // Moves `state`, the state this grid delivered last (at first the initial state), to the
  // next grid time; throws FloatError on a fault, leaving `state` as it was.
  inline void Next(CircuitState& state);
  const ExactFlow& Flow() const { return flow_; }

  static constexpr int kAnchorSpacing = 128;

 private:
  // A new anchor at s, the state delivered last, whose rounding left tail behind.
  void Anchor(const CircuitState& s, const long double (&tail)[2]);
  void Slow(CircuitState& state, long double t);

  ExactFlow flow_;
  std::vector<exact::Propagator> table_[exact::kPieces];  // exp(M·j·dt), j = 1..spacing
  long double gridBound_[exact::kPieces];
  long double dt_, inverseDt_, dtHigh_, dtLow_, F_, w_;
  int spacing_ = kAnchorSpacing;
  std::int64_t step_ = 0, anchorStep_ = 0;
  long double anchor_[exact::kStateSize];
  // The anchor is anchor_ + anchorTail_ in iL and vC. The tail is below the anchor's last
  // bit, so 53 bits of it are plenty; a double loads in one operation, a 10-byte value in
  // several, and each step adds it.
  double anchorTail_[2] = {0, 0};
  long double tail_[2] = {0, 0};        // what the delivery's additions rounded off
  long double anchorTime_ = 0;
  long double last_[2] = {0, 0};  // the move from the anchor to the state delivered last
  int piece_ = exact::kCentral;
  // The band of vC in which a step of the anchor's block cannot cross a break point:
  // the piece shrunk by the curvature bound over the block.
  // Doubles, rounded inwards: each step compares with both, and a double loads in one
  // operation.
  double band_[2] = {0, 0};
  // Infinity, held as a double for the same reason (a constant would be a 10-byte load).
  double infinity_ = std::numeric_limits<double>::infinity();
  long double blockGrowth_[exact::kPieces];
  bool previousClear_ = false;
};

inline void ExactGrid::Next(CircuitState& state) {
  ++step_;
  const long double t = static_cast<long double>(step_) * dt_;
  // First, while no other 80-bit value is live: a call spills every x87 register.
  const long double cosine = Cosine(w_ * t);
  const int j = static_cast<int>(step_ - anchorStep_);
  const exact::Propagator& e = table_[piece_][j - 1];
  // The move from the anchor, its iL and vC rows less the identity (see Propagator).
  long double d[2];
  for (int i = 0; i < 2; ++i) {
    const long double* r = e.top[i];
    d[i] = (((r[0] * anchor_[0] + r[1] * anchor_[1]) + (r[2] * anchor_[2] + r[3] * anchor_[3])) +
            r[4]) +
           anchorTail_[i];
  }
  // The table moves the anchor by exactly j·dt; t_k − t_a differs from it by the roundings
  // of the two grid times, a lag of a few units in the last place of t. A first-order term
  // absorbs it, its rate the difference quotient over the last grid step (off by about
  // dt·|x''|, relatively, which leaves the term's own error far below the last bit).
  const long double lagInSteps = (((t - anchorTime_) - e.span[0]) - e.span[1]) * inverseDt_;
  long double x[2], move[2];
  for (int i = 0; i < 2; ++i) {
    move[i] = d[i] + lagInSteps * (d[i] - last_[i]);
    last_[i] = d[i];
    x[i] = anchor_[i] + move[i];
  }
  // What the last state's additions round off stays with it as the next anchor's tail; only
  // there is it needed, and its exact sum, four more operations and a 10-byte store a row,
  // would cost every step.
  if (j == spacing_) [[unlikely]]
    for (int i = 0; i < 2; ++i) exact::AddExactly(anchor_[i], move[i], &tail_[i]);
  // Both ends of the step in the band: no crossing (and vC is finite).
  if (!(previousClear_ && x[1] > band_[0] && x[1] < band_[1])) [[unlikely]]
    return Slow(state, t);
  // An overflow shows as an infinite current; an invalid operation as a NaN.
  if (!(std::fabs(x[0]) < infinity_)) [[unlikely]]
    ThrowFloatError(x[0] == x[0] ? kOverflowFlag : kInvalidFlag);
  state = {t, x[0], x[1], cosine * F_};
  if (j == spacing_) [[unlikely]]
    Anchor(state, tail_);
}

// The exact solution on the Euler grid as a stepper (see RunGrid.h). Its grid is prepared
// only at the start, after the initial state's delivery: a circuit without a linear system
// delivers that state before its FloatError.
class ExactStepper {
 public:
  ExactStepper(const CircuitParams& p, const TimeBase& tb) : p_(p), tb_(tb) {}
  void Start() { grid_.emplace(p_, tb_); }
  void Advance(CircuitState& s) { grid_->Next(s); }

 private:
  const CircuitParams& p_;
  TimeBase tb_;
  std::optional<ExactGrid> grid_;
};

// Delivers the initial state, then the exact state at each t_k = k·dt while the previous
// time is at most tmax (up to the first t_k beyond tmax). A fault throws FloatError before
// the failing state is delivered; a time base that never ends throws SetupError first. The
// control is polled as RunGrid polls it.
template <class Consumer>
RunEnd ExactRun(const CircuitParams& p, const TimeBase& tb, const RunControl& control,
                Consumer&& consume) {
  RequireRunEnds(tb);
  ExactStepper stepper(p, tb);
  return RunGrid(stepper, InitialState(p), tb.tmax, control, std::forward<Consumer>(consume));
}

// The same run without progress or stop.
template <class Consumer>
void ExactRun(const CircuitParams& p, const TimeBase& tb, Consumer&& consume) {
  ExactRun(p, tb, RunControl{}, std::forward<Consumer>(consume));
}

// The eigenvalues of one piece's 2×2 system and the equilibrium of the unforced circuit
// (F = 0) when it is isolated and lies in that piece.
struct PieceSpectrum {
  long double re[2] = {0, 0};
  long double im[2] = {0, 0};
  bool hasEquilibrium = false;
  long double iL = 0, vC = 0;
};
PieceSpectrum SpectrumOf(const CircuitParams& p, int piece);

}  // namespace chua
