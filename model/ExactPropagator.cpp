/*
 * Computes a piece's propagators for j = 1..count in 128-bit arithmetic and hands them out as long
 * doubles. PropagatorPowers takes the piece's coefficients, forms one exponential for τ by scaling
 * and squaring, then reaches each later power by composing the previous one with that first step.
 * The long double system from MakePieceSystems serves only to check the circuit and to choose the
 * number of halvings. Rounding to long double comes last, on a copy, so no rounded value feeds a
 * later power.
 */
#include "model/ExactPropagator.h"

#include <mpfr.h>

#include <cfenv>
#include <cmath>

#include "model/ExactSystem.h"
#include "model/MpfrThreadCache.h"

namespace chua::exact {
namespace {

constexpr mpfr_prec_t kBits = 128;

// Owns one MPFR number. Every constructor initialises it at kBits, so assignment can copy the
// value without a new initialisation and self-assignment is harmless.
class Real {
 public:
  Real() {
    mpfr_init2(v_, kBits);
    mpfr_set_zero(v_, 1);
  }
  explicit Real(long double x) {
    mpfr_init2(v_, kBits);
    mpfr_set_ld(v_, x, MPFR_RNDN);
  }
  Real(const Real& o) {
    mpfr_init2(v_, kBits);
    mpfr_set(v_, o.v_, MPFR_RNDN);
  }
  Real& operator=(const Real& o) {
    mpfr_set(v_, o.v_, MPFR_RNDN);
    return *this;
  }
  ~Real() { mpfr_clear(v_); }
  mpfr_ptr get() { return v_; }
  mpfr_srcptr get() const { return v_; }

 private:
  mpfr_t v_;
};

Real operator+(const Real& a, const Real& b) {
  Real r;
  mpfr_add(r.get(), a.get(), b.get(), MPFR_RNDN);
  return r;
}
Real operator-(const Real& a, const Real& b) {
  Real r;
  mpfr_sub(r.get(), a.get(), b.get(), MPFR_RNDN);
  return r;
}
Real operator*(const Real& a, const Real& b) {
  Real r;
  mpfr_mul(r.get(), a.get(), b.get(), MPFR_RNDN);
  return r;
}
Real operator/(const Real& a, const Real& b) {
  Real r;
  mpfr_div(r.get(), a.get(), b.get(), MPFR_RNDN);
  return r;
}

// M of one piece from the exact circuit values.
struct Coefficients {
  Real a00, a01, a10, a11, f, b, w;
};

// The quotients are formed again at 128 bits, because those in PieceSystem are already rounded to
// long double.
Coefficients CoefficientsOf(const CircuitParams& p, int piece) {
  Coefficients c;
  const Real L(p.L), C(p.C), one(1.0L);
  c.a00 = Real(-p.R) / L;
  c.a01 = Real(-1.0L) / L;
  c.f = Real(p.F) / L;
  c.a10 = one / C;
  c.a11 = Real(piece == kCentral ? p.m1 : p.m2) / C;
  const Real outer = ((Real(p.m2) - Real(p.m1)) * Real(p.E1)) / C;
  c.b = piece == kLower ? outer : piece == kUpper ? Real(0.0L) - outer : Real(0.0L);
  c.w = Real(p.w);
  return c;
}

// The whole exponential, identity included: cw and sw are the cosine and sine themselves, not cos
// − 1 as in Propagator. The rows not stored are the rotation and (0, 0, 0, 0, 1).
struct Exact {
  Real top[2][5];
  Real cw, sw;
};

// a∘b: exp(M·(s + t)) from exp(M·s) and exp(M·t), both of the same piece.
Exact Compose(const Exact& a, const Exact& b) {
  // A separate result is needed because callers pass the same object as both factors.
  Exact r;
  for (int i = 0; i < 2; ++i) {
    const Real* u = a.top[i];
    for (int j = 0; j < 2; ++j) r.top[i][j] = u[0] * b.top[0][j] + u[1] * b.top[1][j];
    // Columns 2 and 3 also pass through b's rotation block, whose rows are (cw, −sw) and (sw, cw).
    r.top[i][2] = (u[0] * b.top[0][2] + u[1] * b.top[1][2]) + (u[2] * b.cw + u[3] * b.sw);
    r.top[i][3] = (u[0] * b.top[0][3] + u[1] * b.top[1][3]) + (u[3] * b.cw - u[2] * b.sw);
    r.top[i][4] = (u[0] * b.top[0][4] + u[1] * b.top[1][4]) + u[4];
  }
  r.cw = a.cw * b.cw - a.sw * b.sw;
  r.sw = a.sw * b.cw + a.cw * b.sw;
  return r;
}

// exp(M·τ) by scaling, the Taylor series of its top rows, and squaring.
Exact Exponential(const Coefficients& c, long double tau, long double norm) {
  ReleaseMpfrCachesWhenThreadEnds();
  int halvings = 0;
  // With norm·τ = 1, three halvings give 0.125, which ends the loop, and three squarings at the
  // end restore the full τ.
  long double size = std::fabs(norm * tau);
  while (size > 0.125L && halvings < 200) {
    size /= 2;
    ++halvings;
  }
  Real t(tau);
  mpfr_div_2ui(t.get(), t.get(), halvings, MPFR_RNDN);
  Exact e;
  Real term[2][5];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 5; ++j) {
      e.top[i][j] = Real(i == j ? 1.0L : 0.0L);
      term[i][j] = e.top[i][j];
    }
  // |M·t| ≤ 1/8: 30 terms leave less than 2^-150.
  for (int n = 1; n <= 30; ++n) {
    // term goes from the rows of M^(n−1)·t^(n−1)/(n−1)! to those of M^n·t^n/n!. Multiplying by M
    // on the right lets the two top rows advance without the other three.
    const Real q = t / Real(static_cast<long double>(n));
    for (int i = 0; i < 2; ++i) {
      const Real* u = term[i];
      // u·M for M's non-zero coefficients.
      Real next[5] = {u[0] * c.a00 + u[1] * c.a10, u[0] * c.a01 + u[1] * c.a11,
                      u[0] * c.f + u[3] * c.w, Real(0.0L) - u[2] * c.w, u[1] * c.b};
      for (int j = 0; j < 5; ++j) {
        term[i][j] = next[j] * q;
        e.top[i][j] = e.top[i][j] + term[i][j];
      }
    }
  }
  // The angle uses the reduced t, since each squaring below doubles the rotation together with the
  // rows.
  const Real angle = c.w * t;
  mpfr_cos(e.cw.get(), angle.get(), MPFR_RNDN);
  mpfr_sin(e.sw.get(), angle.get(), MPFR_RNDN);
  for (int k = 0; k < halvings; ++k) e = Compose(e, e);
  return e;
}

// exp(M·τ) − I, each element rounded once.
Propagator Rounded(const Exact& e) {
  Propagator p;
  const Real one(1.0L);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 5; ++j) {
      // The identity is subtracted before rounding: an element 1 + 2^-70 rounded first would
      // become 1 and leave 0, where this order keeps 2^-70.
      const Real d = i == j ? e.top[i][j] - one : e.top[i][j];
      p.top[i][j] = mpfr_get_ld(d.get(), MPFR_RNDN);
    }
  p.cw = mpfr_get_ld((e.cw - one).get(), MPFR_RNDN);
  p.sw = mpfr_get_ld(e.sw.get(), MPFR_RNDN);
  return p;
}

}  // namespace

std::vector<Propagator> PropagatorPowers(const CircuitParams& p, int piece, long double tau,
                                         int count) {
  // MPFR may leave flags of its own; the caller's floating-point environment is restored.
  std::fenv_t environment;
  std::fegetenv(&environment);
  PieceSystem systems[kPieces];
  // Runs before any MPFR division, so that L = 0 or C = 0 throws here; MPFR itself would go on
  // with infinities or NaNs.
  MakePieceSystems(p, systems);
  const Coefficients c = CoefficientsOf(p, piece);
  const Exact step = Exponential(c, tau, systems[piece].growth);
  std::vector<Propagator> powers;
  powers.reserve(count);
  Exact e = step;
  for (int j = 1; j <= count; ++j) {
    if (j > 1) e = Compose(e, step);
    powers.push_back(Rounded(e));
  }
  std::fesetenv(&environment);
  return powers;
}

}  // namespace chua::exact
