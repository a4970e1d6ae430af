#include "model/ExactPropagator.h"

#include <mpfr.h>

#include <cfenv>
#include <cmath>

#include "model/ExactSystem.h"
#include "model/MpfrThreadCache.h"

namespace chua::exact {
namespace {

constexpr mpfr_prec_t kBits = 128;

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

// f = F/L.
Real SourceCoefficient(const CircuitParams& p) { return Real(p.F) / Real(p.L); }

// b of a piece: ±(m2 − m1)·E1/C outside, 0 in the central piece.
Real OffsetCoefficient(const CircuitParams& p, int piece) {
  const Real outer = ((Real(p.m2) - Real(p.m1)) * Real(p.E1)) / Real(p.C);
  return piece == kLower ? outer : piece == kUpper ? Real(0.0L) - outer : Real(0.0L);
}

Coefficients CoefficientsOf(const CircuitParams& p, int piece) {
  Coefficients c;
  const Real L(p.L), C(p.C), one(1.0L);
  c.a00 = Real(-p.R) / L;
  c.a01 = Real(-1.0L) / L;
  c.f = SourceCoefficient(p);
  c.a10 = one / C;
  c.a11 = Real(piece == kCentral ? p.m1 : p.m2) / C;
  c.b = OffsetCoefficient(p, piece);
  c.w = Real(p.w);
  return c;
}

struct Exact {
  Real top[2][5];
  Real cw, sw;
};

// a∘b: exp(M·(s + t)) from exp(M·s) and exp(M·t), both of the same piece. Each operation
// rounds as the expressions u[0]·b.top[0][j] + u[1]·b.top[1][j], ... would, into variables
// made once.
Exact Compose(const Exact& a, const Exact& b) {
  Exact r;
  Real x, y, z;
  // x = u·v + s·t
  auto sum = [&](Real& out, const Real& u, const Real& v, const Real& s, const Real& t) {
    mpfr_mul(x.get(), u.get(), v.get(), MPFR_RNDN);
    mpfr_mul(y.get(), s.get(), t.get(), MPFR_RNDN);
    mpfr_add(out.get(), x.get(), y.get(), MPFR_RNDN);
  };
  for (int i = 0; i < 2; ++i) {
    const Real* u = a.top[i];
    for (int j = 0; j < 2; ++j) sum(r.top[i][j], u[0], b.top[0][j], u[1], b.top[1][j]);
    sum(z, u[0], b.top[0][2], u[1], b.top[1][2]);
    sum(r.top[i][2], u[2], b.cw, u[3], b.sw);
    mpfr_add(r.top[i][2].get(), z.get(), r.top[i][2].get(), MPFR_RNDN);
    sum(z, u[0], b.top[0][3], u[1], b.top[1][3]);
    mpfr_mul(x.get(), u[3].get(), b.cw.get(), MPFR_RNDN);
    mpfr_mul(y.get(), u[2].get(), b.sw.get(), MPFR_RNDN);
    mpfr_sub(r.top[i][3].get(), x.get(), y.get(), MPFR_RNDN);
    mpfr_add(r.top[i][3].get(), z.get(), r.top[i][3].get(), MPFR_RNDN);
    sum(z, u[0], b.top[0][4], u[1], b.top[1][4]);
    mpfr_add(r.top[i][4].get(), z.get(), u[4].get(), MPFR_RNDN);
  }
  mpfr_mul(x.get(), a.cw.get(), b.cw.get(), MPFR_RNDN);
  mpfr_mul(y.get(), a.sw.get(), b.sw.get(), MPFR_RNDN);
  mpfr_sub(r.cw.get(), x.get(), y.get(), MPFR_RNDN);
  sum(r.sw, a.sw, b.cw, a.cw, b.sw);
  return r;
}

// exp(M·τ) by scaling, the Taylor series of its top rows, and squaring.
Exact Exponential(const Coefficients& c, long double tau, long double norm) {
  ReleaseMpfrCachesWhenThreadEnds();
  int halvings = 0;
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
  // |M·t| ≤ 1/8: 30 terms leave less than 2^-150. Each operation rounds as the
  // expressions u[0]·a00 + u[1]·a10, ... would, into variables made once.
  Real q, count, product, other, next[5];
  const Real zero(0.0L);
  auto sum = [&](Real& r, const Real& a, const Real& x, const Real& b, const Real& y) {
    mpfr_mul(product.get(), a.get(), x.get(), MPFR_RNDN);
    mpfr_mul(other.get(), b.get(), y.get(), MPFR_RNDN);
    mpfr_add(r.get(), product.get(), other.get(), MPFR_RNDN);
  };
  for (int n = 1; n <= 30; ++n) {
    mpfr_set_ld(count.get(), static_cast<long double>(n), MPFR_RNDN);
    mpfr_div(q.get(), t.get(), count.get(), MPFR_RNDN);
    for (int i = 0; i < 2; ++i) {
      const Real* u = term[i];
      // u·M for M's non-zero coefficients.
      sum(next[0], u[0], c.a00, u[1], c.a10);
      sum(next[1], u[0], c.a01, u[1], c.a11);
      sum(next[2], u[0], c.f, u[3], c.w);
      mpfr_mul(product.get(), u[2].get(), c.w.get(), MPFR_RNDN);
      mpfr_sub(next[3].get(), zero.get(), product.get(), MPFR_RNDN);
      mpfr_mul(next[4].get(), u[1].get(), c.b.get(), MPFR_RNDN);
      for (int j = 0; j < 5; ++j) {
        mpfr_mul(term[i][j].get(), next[j].get(), q.get(), MPFR_RNDN);
        mpfr_add(e.top[i][j].get(), e.top[i][j].get(), term[i][j].get(), MPFR_RNDN);
      }
    }
  }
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
  Real d;
  auto less = [&](const Real& x) {
    mpfr_sub(d.get(), x.get(), one.get(), MPFR_RNDN);
    return mpfr_get_ld(d.get(), MPFR_RNDN);
  };
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 5; ++j)
      p.top[i][j] = i == j ? less(e.top[i][j]) : mpfr_get_ld(e.top[i][j].get(), MPFR_RNDN);
  p.cw = less(e.cw);
  p.sw = mpfr_get_ld(e.sw.get(), MPFR_RNDN);
  return p;
}

}  // namespace

struct UnitExponentials {
  Exact steps[kPieces];  // exp(M·τ) with f = b = 1
  int count = 1;
};

namespace {

// u·k at 128 bits, into u; +0 for k = 0, as the series gives it (a sum begun at +0).
void Scale(Real& u, const Real& k) {
  if (mpfr_zero_p(k.get()))
    mpfr_set_zero(u.get(), 1);
  else
    mpfr_mul(u.get(), u.get(), k.get(), MPFR_RNDN);
}

// The powers exp(M·j·τ) − I, j = 1..count, each element rounded once, composed at 128 bits
// from the step exp(M·τ) as PropagatorPowers composes them.
std::vector<Propagator> Powers(const Exact& step, int count) {
  std::vector<Propagator> powers;
  powers.reserve(static_cast<std::size_t>(count));
  Exact e = step;
  for (int j = 1; j <= count; ++j) {
    if (j > 1) e = Compose(e, step);
    powers.push_back(Rounded(e));
  }
  return powers;
}

}  // namespace

std::shared_ptr<const UnitExponentials> PrepareUnitExponentials(const CircuitParams& p,
                                                                long double tau, int count) {
  std::fenv_t environment;
  std::fegetenv(&environment);
  PieceSystem systems[kPieces];
  MakePieceSystems(p, systems);
  auto unit = std::make_shared<UnitExponentials>();
  unit->count = count;
  for (int r = 0; r < kPieces; ++r) {
    Coefficients c = CoefficientsOf(p, r);
    c.f = Real(1.0L);
    c.b = Real(1.0L);
    unit->steps[r] = Exponential(c, tau, systems[r].growth);
  }
  std::fesetenv(&environment);
  return unit;
}

std::vector<Propagator> ScaledPowers(const UnitExponentials& unit, const CircuitParams& p,
                                     int piece) {
  std::fenv_t environment;
  std::fegetenv(&environment);
  ReleaseMpfrCachesWhenThreadEnds();
  const Real f = SourceCoefficient(p), b = OffsetCoefficient(p, piece);
  Exact step = unit.steps[piece];
  for (int i = 0; i < 2; ++i) {
    Scale(step.top[i][2], f);
    Scale(step.top[i][3], f);
    Scale(step.top[i][4], b);
  }
  std::vector<Propagator> powers = Powers(step, unit.count);
  std::fesetenv(&environment);
  return powers;
}

std::vector<Propagator> PropagatorPowers(const CircuitParams& p, int piece, long double tau,
                                         int count) {
  // MPFR may leave flags of its own; the caller's floating-point environment is restored.
  std::fenv_t environment;
  std::fegetenv(&environment);
  PieceSystem systems[kPieces];
  MakePieceSystems(p, systems);
  const Coefficients c = CoefficientsOf(p, piece);
  std::vector<Propagator> powers = Powers(Exponential(c, tau, systems[piece].growth), count);
  std::fesetenv(&environment);
  return powers;
}

}  // namespace chua::exact
