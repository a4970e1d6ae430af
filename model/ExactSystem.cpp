/*
 * Builds the linear system of each diode piece in long double and moves states and tangents
 * through it by Taylor series. MakePieceSystems must run first, as its coefficients drive
 * everything else. SeriesTerms produces the terms that Evolve sums, while EvolveTangent runs its
 * own series on the 2×2 block. The last two functions supply bounds that err to a known side.
 */
#include "model/ExactSystem.h"

#include <cmath>
#include <limits>

#include "model/FloatError.h"

namespace chua::exact {
namespace {

// The diode's slope magnitude and the offset term −(its intercept)/C in each piece.
struct PieceLaw {
  long double slope;
  long double offset;
};

}  // namespace

void MakePieceSystems(const CircuitParams& p, PieceSystem (&pieces)[kPieces]) {
  // The flags are sticky, so older ones must go or the check at the end would blame this circuit
  // for them.
  ClearFloatFlags();
  const long double invL = Checked(1.0L / p.L);
  const long double invC = Checked(1.0L / p.C);
  // G(v) = −m2·v ± (m2 − m1)·E1 outside, so vC' gains ∓(m2 − m1)·E1/C there.
  const long double outer = Checked(((p.m2 - p.m1) * p.E1) / p.C);
  // The offsets make the law continuous at the break points. With E1 = 1, m1 = 2, m2 = 1, outer·C
  // is −1, and at vC = −1 the lower piece gives −1 − 1 = −2, the same as the central m1·vC.
  const PieceLaw laws[kPieces] = {{p.m2, outer}, {p.m1, 0.0L}, {p.m2, -outer}};
  for (int r = 0; r < kPieces; ++r) {
    PieceSystem& s = pieces[r];
    // Divided directly, since R·invL would round twice.
    s.a00 = -(p.R / p.L);
    s.a01 = -invL;
    s.f = p.F / p.L;
    s.a10 = invC;
    s.a11 = laws[r].slope / p.C;
    s.b = laws[r].offset;
    s.w = p.w;
    s.trace = s.a00 + s.a11;
    // vC's row of M² is (a10·a00 + a11·a10, a10·a01 + a11², a10·f, 0, a11·b).
    s.curvature =
        ((std::fabs(s.a10 * s.a00 + s.a11 * s.a10) + std::fabs(s.a10 * s.a01 + s.a11 * s.a11)) +
         std::fabs(s.a10 * s.f)) +
        std::fabs(s.a11 * s.b);
    s.growth =
        Larger(Larger(std::fabs(s.a00) + std::fabs(s.a01), std::fabs(s.a10) + std::fabs(s.a11)),
               std::fabs(s.w));
    s.drive = std::fabs(s.f) + std::fabs(s.b);
  }
  // One check covers the whole loop; when it throws, pieces has already been overwritten.
  CheckFloatFlags();
}

int SeriesTerms(const PieceSystem& s, const long double* x, long double tau,
                long double (&terms)[kMaxSeriesTerms][4]) {
  long double term[kStateSize] = {x[0], x[1], x[2], x[3], x[4]};
  const long double scale = StateNorm(x);
  int n = 0;
  while (n < kMaxSeriesTerms) {
    long double next[kStateSize];
    Derivative(s, term, next);
    const long double q = tau / static_cast<long double>(n + 1);
    long double size = 0.0L;
    for (int i = 0; i < 4; ++i) {
      term[i] = next[i] * q;
      terms[n][i] = term[i];
      size = Larger(size, std::fabs(term[i]));
    }
    // The constant's derivative is zero, so b enters the first term only. The loop above skips
    // this component, and leaving it at 1 would add b again in every term.
    term[4] = 0.0L;
    ++n;
    // The terms shrink at least fourfold from here on, so the rest is below 2^-66·‖x‖.
    if (size <= scale * 0x1p-68L) break;
  }
  return n;
}

// The terms are complete before the first write, so out may be x itself.
void Evolve(const PieceSystem& s, const long double* x, long double tau, long double* out) {
  long double terms[kMaxSeriesTerms][4];
  const int n = SeriesTerms(s, x, tau, terms);
  for (int i = 0; i < 4; ++i) {
    long double sum = 0.0L;
    for (int k = n - 1; k >= 0; --k) sum += terms[k][i];
    out[i] = x[i] + sum;
  }
  out[4] = x[4];
}

// The source and the offset do not depend on the initial iL and vC, so they drop out of the
// derivative and only A remains. A zero J stops after one term.
void EvolveTangent(const PieceSystem& s, long double tau, long double (&J)[2][2]) {
  constexpr int kMaxTerms = 40;
  long double term[2][2] = {{J[0][0], J[0][1]}, {J[1][0], J[1][1]}};
  long double sum[2][2] = {{0, 0}, {0, 0}};
  long double scale = 0.0L;
  for (auto& row : J)
    for (long double v : row) scale = Larger(scale, std::fabs(v));
  for (int n = 1; n <= kMaxTerms; ++n) {
    const long double q = tau / static_cast<long double>(n);
    long double size = 0.0L;
    for (int c = 0; c < 2; ++c) {
      // Both old values are saved because each new row reads both.
      const long double i = term[0][c], v = term[1][c];
      term[0][c] = (s.a00 * i + s.a01 * v) * q;
      term[1][c] = (s.a10 * i + s.a11 * v) * q;
      size = Larger(size, Larger(std::fabs(term[0][c]), std::fabs(term[1][c])));
      sum[0][c] += term[0][c];
      sum[1][c] += term[1][c];
    }
    if (size <= scale * 0x1p-68L) break;
  }
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) J[r][c] += sum[r][c];
}

long double ExpUpperBound(long double x) {
  long double term = 1.0L, sum = 1.0L;
  for (int n = 1; n <= 60; ++n) {
    term = term * x / static_cast<long double>(n);
    sum += term;
  }
  // At x = 8 the first dropped term is about 2^-95, and the rounding of 60 passes is also far
  // below the relative margin 2^-40.
  return sum * (1.0L + 0x1p-40L) + 0x1p-60L;
}

double InwardDouble(long double v, bool up) {
  constexpr long double kMost = std::numeric_limits<double>::max();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  if (std::isinf(v) || std::isnan(v)) return static_cast<double>(v);
  if (v > kMost) return up ? kInfinity : std::numeric_limits<double>::max();
  if (v < -kMost) return up ? -std::numeric_limits<double>::max() : -kInfinity;
  // The conversion may land on either side of v, and one step to the neighbour corrects it. For v
  // = 1 + 2^-60 it gives 1: up moves on to 1 + 2^-52, down keeps 1.
  double d = static_cast<double>(v);
  if (up && d < v) d = std::nextafter(d, kInfinity);
  if (!up && d > v) d = std::nextafter(d, -kInfinity);
  return d;
}

}  // namespace chua::exact
