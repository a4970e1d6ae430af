#pragma once

// An independent solution of the circuit at 128 bits (38 digits) with MPFR, for the tests:
// a Taylor-series integrator of the two-dimensional system with the source's own series,
// steps of 1/32 at most, each break-point crossing found by sampling the step's polynomial
// and bisecting to the last bit.

#include <mpfr.h>

#include <array>
#include <utility>
#include <vector>

#include "model/CircuitParams.h"

namespace chua::test {

class Mp {
 public:
  Mp() {
    mpfr_init2(v_, kBits);
    mpfr_set_zero(v_, 1);
  }
  Mp(long double x) {
    mpfr_init2(v_, kBits);
    mpfr_set_ld(v_, x, MPFR_RNDN);
  }
  Mp(const Mp& o) {
    mpfr_init2(v_, kBits);
    mpfr_set(v_, o.v_, MPFR_RNDN);
  }
  Mp& operator=(const Mp& o) {
    mpfr_set(v_, o.v_, MPFR_RNDN);
    return *this;
  }
  ~Mp() { mpfr_clear(v_); }
  mpfr_ptr get() { return v_; }
  mpfr_srcptr get() const { return v_; }
  long double ld() const { return mpfr_get_ld(v_, MPFR_RNDN); }
  int sign() const { return mpfr_sgn(v_); }
  friend Mp operator+(const Mp& a, const Mp& b) {
    Mp r;
    mpfr_add(r.v_, a.v_, b.v_, MPFR_RNDN);
    return r;
  }
  friend Mp operator-(const Mp& a, const Mp& b) {
    Mp r;
    mpfr_sub(r.v_, a.v_, b.v_, MPFR_RNDN);
    return r;
  }
  friend Mp operator*(const Mp& a, const Mp& b) {
    Mp r;
    mpfr_mul(r.v_, a.v_, b.v_, MPFR_RNDN);
    return r;
  }
  friend Mp operator/(const Mp& a, const Mp& b) {
    Mp r;
    mpfr_div(r.v_, a.v_, b.v_, MPFR_RNDN);
    return r;
  }
  friend bool operator<(const Mp& a, const Mp& b) { return mpfr_less_p(a.v_, b.v_); }
  friend bool operator>(const Mp& a, const Mp& b) { return mpfr_greater_p(a.v_, b.v_); }

  static constexpr mpfr_prec_t kBits = 128;

 private:
  mpfr_t v_;
};

class ReferenceSolution {
 public:
  static constexpr int kOrder = 30;
  static constexpr int kSamples = 16;

  // From (iL, vC) at time t0; a signed step length runs backwards in time.
  ReferenceSolution(const CircuitParams& p, Mp iL, Mp vC, Mp t0, long double step = 1.0L / 32)
      : t_(t0), h_(step) {
    a00_ = Mp(-p.R) / Mp(p.L);
    a01_ = Mp(-1.0L) / Mp(p.L);
    f_ = Mp(p.F) / Mp(p.L);
    a10_ = Mp(1.0L) / Mp(p.C);
    m1_ = Mp(p.m1) / Mp(p.C);
    m2_ = Mp(p.m2) / Mp(p.C);
    outer_ = ((Mp(p.m2) - Mp(p.m1)) * Mp(p.E1)) / Mp(p.C);
    E1_ = Mp(p.E1);
    w_ = Mp(p.w);
    x_ = {iL, vC};
    piece_ = StartPiece();
    Prepare();
  }
  explicit ReferenceSolution(const CircuitParams& p)
      : ReferenceSolution(p, Mp(p.iL0), Mp(p.vC0), Mp(0.0L)) {}

  // The state at time t, which must not lie before the last time asked for.
  std::array<Mp, 2> At(const Mp& t) {
    while (Beyond(t)) Finish();
    const Mp tau = t - t_;
    return {Poly(0, tau), Poly(1, tau)};
  }
  std::pair<long double, long double> At(long double t) {
    const std::array<Mp, 2> x = At(Mp(t));
    return {x[0].ld(), x[1].ld()};
  }
  int Crossings() const { return crossings_; }

 private:
  // The sign of vC's first non-zero derivative decides a start on a break point.
  int StartPiece() {
    const int side = Side(x_[1]);
    return side > 0 ? 2 : side < 0 ? 0 : 1;
  }
  // +1 above E1, −1 below −E1, 0 inside, and the direction rule on the break points.
  int Side(const Mp& v) {
    if (v > E1_) return 1;
    if (v < Mp(0.0L) - E1_) return -1;
    if (v < E1_ && v > Mp(0.0L) - E1_) return 0;
    piece_ = 1;
    Coefficients();
    for (int n = 1; n <= 4; ++n) {
      const int s = c_[1][n].sign();
      if (s != 0) {
        const bool upper = v.sign() > 0;
        if (upper) return s > 0 ? 1 : 0;
        return s < 0 ? -1 : 0;
      }
    }
    return 0;
  }

  bool Beyond(const Mp& t) const {
    const Mp end = t_ + len_;
    return h_ > 0 ? t > end : t < end;
  }

  // The Taylor coefficients of (iL, vC) about t_ in the current piece.
  void Coefficients() {
    const Mp phase = w_ * t_;
    Mp c0, s0;
    mpfr_cos(c0.get(), phase.get(), MPFR_RNDN);
    mpfr_sin(s0.get(), phase.get(), MPFR_RNDN);
    const Mp a11 = piece_ == 1 ? m1_ : m2_;
    const Mp b = piece_ == 0 ? outer_ : piece_ == 2 ? Mp(0.0L) - outer_ : Mp(0.0L);
    c_[0][0] = x_[0];
    c_[1][0] = x_[1];
    Mp wn(1.0L);  // w^n / n!
    for (int n = 0; n < kOrder; ++n) {
      // cos(phase + w·τ): the n-th coefficient cycles through c0, −s0, −c0, s0.
      const Mp& q = (n % 2 == 0) ? c0 : s0;
      Mp source = wn * q;
      if (n % 4 == 1 || n % 4 == 2) source = Mp(0.0L) - source;
      const Mp k(static_cast<long double>(n + 1));
      c_[0][n + 1] = (a00_ * c_[0][n] + a01_ * c_[1][n] + f_ * source) / k;
      Mp v = a10_ * c_[0][n] + a11 * c_[1][n];
      if (n == 0) v = v + b;
      c_[1][n + 1] = v / k;
      wn = wn * w_ / k;
    }
  }
  Mp Poly(int i, const Mp& tau) const {
    Mp sum = c_[i][kOrder];
    for (int n = kOrder - 1; n >= 0; --n) sum = sum * tau + c_[i][n];
    return sum;
  }
  // Positive inside the current piece.
  Mp Inside(const Mp& v) const {
    const Mp lo = Mp(0.0L) - E1_;
    if (piece_ == 0) return lo - v;
    if (piece_ == 2) return v - E1_;
    const Mp a = v - lo, b = E1_ - v;
    return a < b ? a : b;
  }
  // The step from t_: up to h_, or to the first crossing.
  void Prepare() {
    Coefficients();
    len_ = h_;
    next_ = piece_;
    Mp prev(0.0L);
    for (int i = 1; i <= kSamples; ++i) {
      const Mp tau = h_ * Mp(static_cast<long double>(i) / kSamples);
      if (Inside(Poly(1, tau)).sign() < 0) {
        Mp lo = prev, hi = tau;
        for (int k = 0; k < 140; ++k) {
          const Mp mid = (lo + hi) * Mp(0.5L);
          (Inside(Poly(1, mid)).sign() < 0 ? hi : lo) = mid;
        }
        len_ = hi;
        const Mp v = Poly(1, hi);
        next_ = piece_ == 1 ? (v.sign() > 0 ? 2 : 0) : 1;
        return;
      }
      prev = tau;
    }
  }
  void Finish() {
    x_ = {Poly(0, len_), Poly(1, len_)};
    t_ = t_ + len_;
    if (next_ != piece_) ++crossings_;
    piece_ = next_;
    Prepare();
  }

  Mp a00_, a01_, f_, a10_, m1_, m2_, outer_, E1_, w_;
  Mp t_, h_, len_;
  std::array<Mp, 2> x_;
  std::array<std::array<Mp, kOrder + 1>, 2> c_;
  int piece_ = 1, next_ = 1, crossings_ = 0;
};

}  // namespace chua::test
