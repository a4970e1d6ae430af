#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/Continuation.h"
#include "tests/exact/ExactReference.h"

namespace chua {
namespace {

using test::Mp;
using test::ReferenceSolution;

std::string Text(long double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.21Lg", v);
  return text;
}

struct BranchCase {
  const char* name;
  CircuitParams p;
  int period;
  long double from, to;
  // Bifurcations expected on the way, in order, each within a coarse bracket (the exact
  // values are checked against the reference below).
  std::vector<std::pair<BifurcationKind, std::array<long double, 2>>> expected;
  friend void PrintTo(const BranchCase& c, std::ostream* os) { *os << c.name; }
};

using enum BifurcationKind;

const BranchCase kBranchCases[] = {
    // The start-up circuit's period-1 orbit loses stability by period doubling; on the way
    // its section point crosses E1, which rotates the itinerary but is no grazing.
    {"StartUpPeriodOne", {}, 1, 0.5L, 0.6L, {{periodDoubling, {0.57L, 0.58L}}}},
    // The same branch followed downwards.
    {"StartUpPeriodOneDownwards", {}, 1, 0.6L, 0.5L, {{periodDoubling, {0.57L, 0.58L}}}},
    // A complex pair leaves the unit circle.
    {"NeimarkSacker", {.R = 1.6L}, 1, 0.7L, 0.62L, {{neimarkSacker, {0.64L, 0.643L}}}},
    // The period-1 orbit wholly in the upper piece until it touches E1.
    {"UpperPeriodOneGrazes", {}, 1, 0.3L, 0.45L, {{grazing, {0.41L, 0.42L}}}},
    // The period-2 orbit of w = 1.1: a grazing, then the fold where it is lost, the branch
    // turning back through another grazing and fold, then doubling.
    {"PeriodTwoThroughItsFold",
     {},
     2,
     0.58L,
     0.6L,
     {{grazing, {0.587L, 0.588L}},
      {fold, {0.5913L, 0.5915L}},
      {grazing, {0.589L, 0.590L}},
      {fold, {0.589L, 0.590L}},
      {periodDoubling, {0.590L, 0.592L}}}},
};

class ContinuationTest : public testing::TestWithParam<BranchCase> {
 protected:
  static Branch Follow(const BranchCase& c) {
    ContinuationSettings s;
    s.orbit.period = c.period;
    s.from = c.from;
    s.to = c.to;
    return ContinueBranch(c.p, &CircuitParams::F, std::nullopt, s);
  }
};

TEST_P(ContinuationTest, FindsTheBifurcationsOnTheWayAndEndsOnTheBound) {
  const BranchCase& c = GetParam();
  const Branch branch = Follow(c);
  EXPECT_EQ(branch.stop, "");
  ASSERT_GE(branch.points.size(), 10u);
  EXPECT_EQ(branch.points.front().value, c.from);
  EXPECT_EQ(branch.points.back().value, c.to);
  ASSERT_EQ(branch.bifurcations.size(), c.expected.size());
  std::string found;
  for (const Bifurcation& b : branch.bifurcations)
    found += std::string(BifurcationName(b.kind)) + " " + Text(b.value) + "; ";
  RecordProperty("bifurcations", found);
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    const Bifurcation& b = branch.bifurcations[i];
    EXPECT_EQ(b.kind, c.expected[i].first) << found;
    EXPECT_TRUE(b.located) << found;
    EXPECT_GE(b.value, c.expected[i].second[0]) << found;
    EXPECT_LE(b.value, c.expected[i].second[1]) << found;
    // Between the two points it follows, unless the branch turns between them.
    ASSERT_LT(b.after + 1, branch.points.size());
    const long double u = branch.points[b.after].value, v = branch.points[b.after + 1].value;
    const bool turns = std::any_of(branch.bifurcations.begin(), branch.bifurcations.end(),
                                   [&](const Bifurcation& f) {
                                     return f.kind == fold && f.after == b.after;
                                   });
    if (b.kind != fold) {
      if (turns) continue;
      EXPECT_GE(b.value, std::fmin(u, v));
      EXPECT_LE(b.value, std::fmax(u, v));
      continue;
    }
    // A fold is where the branch turns: beyond both points beside it.
    ASSERT_GE(b.after, 1u);
    const bool maximum = u > branch.points[b.after - 1].value;
    EXPECT_TRUE(maximum ? b.value >= std::fmax(u, v) : b.value <= std::fmin(u, v))
        << Text(b.value) << " between " << Text(u) << " and " << Text(v);
  }
  // Every point is a solved orbit, its residual at the rounding level.
  for (const BranchPoint& point : branch.points) {
    const StroboscopicMap map([&] {
      CircuitParams q = c.p;
      q.F = point.value;
      return q;
    }(), 0.0L);
    const long double x[2] = {point.orbit.points[0].iL, point.orbit.points[0].vC};
    const StroboscopicMap::Image image = map.Apply(x, c.period);
    EXPECT_LE(std::fmax(std::fabs(image.x[0] - x[0]), std::fabs(image.x[1] - x[1])),
              OrbitTolerance(x));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ContinuationTest, testing::ValuesIn(kBranchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A branch through an inner value: both halves joined in the range's order, the same
// bifurcations as the branch followed from the range's start, each after the point before it.
struct ThroughCase {
  const char* name;
  int period;
  long double from, value, to;
  friend void PrintTo(const ThroughCase& c, std::ostream* os) { *os << c.name; }
};

const ThroughCase kThroughCases[] = {
    {"PeriodDoublingAbove", 1, 0.5L, 0.55L, 0.6L},
    {"PeriodDoublingBelow", 1, 0.5L, 0.59L, 0.6L},
    {"UpperGrazingBelowAndDoublingAbove", 1, 0.3L, 0.5L, 0.6L},
};

class ContinueThroughTest : public testing::TestWithParam<ThroughCase> {};

TEST_P(ContinueThroughTest, JoinsBothHalvesInTheRangesOrder) {
  const ThroughCase& c = GetParam();
  ContinuationSettings s;
  s.orbit.period = c.period;
  s.from = c.from;
  s.to = c.to;
  const Branch whole = ContinueBranch({}, &CircuitParams::F, std::nullopt, s);
  CircuitParams at;
  at.F = c.value;
  const PeriodicOrbit start = *FindPeriodicOrbit(at, std::nullopt, s.orbit);
  const Branch through = ContinueThrough({}, &CircuitParams::F, start.points[0], c.value, s);
  EXPECT_EQ(through.stop, "");
  EXPECT_EQ(through.end, RunEnd::finished);
  ASSERT_GE(through.points.size(), 3u);
  EXPECT_EQ(through.points.front().value, c.from);
  EXPECT_EQ(through.points.back().value, c.to);
  EXPECT_EQ(std::count_if(through.points.begin(), through.points.end(),
                          [&](const BranchPoint& p) { return p.value == c.value; }),
            1);
  for (std::size_t k = 1; k < through.points.size(); ++k)
    EXPECT_GT(through.points[k].value, through.points[k - 1].value) << k;
  ASSERT_EQ(through.bifurcations.size(), whole.bifurcations.size());
  for (std::size_t i = 0; i < whole.bifurcations.size(); ++i) {
    const Bifurcation& b = through.bifurcations[i];
    EXPECT_EQ(b.kind, whole.bifurcations[i].kind);
    EXPECT_NEAR(b.value, whole.bifurcations[i].value, 1e-15L * b.value);
    ASSERT_LT(b.after + 1, through.points.size());
    EXPECT_LE(through.points[b.after].value, b.value);
    EXPECT_GE(through.points[b.after + 1].value, b.value);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ContinueThroughTest, testing::ValuesIn(kThroughCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The 128-bit reference of a circuit's period-1 map, from (iL, vC).
std::array<Mp, 2> ReferenceMap(const CircuitParams& p, const std::array<Mp, 2>& x) {
  const StroboscopicMap map(p, 0.0L);
  ReferenceSolution reference(p, x[0], x[1], Mp(map.StartTime()));
  return reference.At(Mp(map.StartTime() + map.Flow().Period()));
}

// The test function of `kind` for the reference map at its fixed point: the fixed point by
// Newton's method at 128 bits (with the 80-bit tangent of the orbit `near`), D by central
// differences of 1e-12.
Mp ReferenceTest(const CircuitParams& p, BifurcationKind kind, const PeriodicOrbit& near) {
  std::array<Mp, 2> x = {Mp(near.points[0].iL), Mp(near.points[0].vC)};
  const Tangent& D = near.D;
  const Mp a(D.m[0][0] - 1.0L), b(D.m[0][1]), c(D.m[1][0]), d(D.m[1][1] - 1.0L);
  const Mp det = a * d - b * c;
  for (int step = 0; step < 3; ++step) {
    const std::array<Mp, 2> y = ReferenceMap(p, x);
    const Mp g0 = y[0] - x[0], g1 = y[1] - x[1];
    x[0] = x[0] - (d * g0 - b * g1) / det;
    x[1] = x[1] - (a * g1 - c * g0) / det;
  }
  const Mp h(1e-12L);
  std::array<std::array<Mp, 2>, 2> m;
  for (int j = 0; j < 2; ++j) {
    std::array<Mp, 2> plus = x, minus = x;
    plus[j] = plus[j] + h;
    minus[j] = minus[j] - h;
    const std::array<Mp, 2> yp = ReferenceMap(p, plus), ym = ReferenceMap(p, minus);
    for (int i = 0; i < 2; ++i) m[i][j] = (yp[i] - ym[i]) / (h + h);
  }
  const Mp one(1.0L);
  if (kind == periodDoubling) return (m[0][0] + one) * (m[1][1] + one) - m[0][1] * m[1][0];
  return m[0][0] * m[1][1] - m[0][1] * m[1][0] - one;
}

struct ReferenceCase {
  const char* name;
  CircuitParams p;
  long double from, to;
  BifurcationKind kind;
  friend void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }
};

const ReferenceCase kReferenceCases[] = {
    // The first period doubling of the start-up circuit, near F = 0.5735.
    {"StartUpPeriodDoubling", {}, 0.56L, 0.58L, periodDoubling},
    // A complex pair leaves the unit circle near F = 0.6413 with R = 1.6.
    {"NeimarkSacker", {.R = 1.6L}, 0.66L, 0.62L, neimarkSacker},
};

class ContinuationReference : public testing::TestWithParam<ReferenceCase> {};

// A located value agrees with the root of the same test function of the 128-bit reference
// map, found by the secant method in F. (Slow: about half a second each, the reference's
// periods.)
TEST_P(ContinuationReference, LocatedValueIsTheReferenceRoot) {
  const ReferenceCase& c = GetParam();
  ContinuationSettings s;
  s.from = c.from;
  s.to = c.to;
  const Branch branch = ContinueBranch(c.p, &CircuitParams::F, std::nullopt, s);
  ASSERT_EQ(branch.bifurcations.size(), 1u);
  ASSERT_EQ(branch.bifurcations[0].kind, c.kind);
  const long double located = branch.bifurcations[0].value;
  auto at = [&](long double F) {
    CircuitParams p = c.p;
    p.F = F;
    return p;
  };
  auto test = [&](long double F) {
    const std::optional<PeriodicOrbit> orbit =
        FindPeriodicOrbit(at(F), branch.bifurcations[0].point, OrbitSettings{});
    return ReferenceTest(at(F), c.kind, *orbit);
  };
  long double f0 = located, f1 = located * (1.0L + 1e-9L);
  Mp h0 = test(f0), h1 = test(f1);
  for (int step = 0; step < 4 && f1 != f0; ++step) {
    const long double f2 = (Mp(f1) - (h1 * (Mp(f1) - Mp(f0))) / (h1 - h0)).ld();
    f0 = f1;
    h0 = h1;
    f1 = f2;
    h1 = test(f1);
  }
  const long double relative = std::fabs(located - f1) / f1;
  RecordProperty("located", Text(located));
  RecordProperty("reference", Text(f1));
  RecordProperty("relative_difference", Text(relative));
  EXPECT_LE(relative, 1e-12L);
}

INSTANTIATE_TEST_SUITE_P(Cases, ContinuationReference, testing::ValuesIn(kReferenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The fold where the period-2 orbit of the start-up circuit is lost (near F = 0.5914) is
// where F, as a function of vC along the branch, is largest: F at three values of vC about
// the located point, each solved with iL at 128 bits (Newton's method with the 80-bit
// Jacobian), and the vertex of the parabola through them. (Slow: about a second.)
TEST(ContinuationReferenceFold, IsTheLargestValueOfTheReferenceBranch) {
  ContinuationSettings s;
  s.orbit.period = 2;
  s.from = 0.58L;
  s.to = 0.6L;
  const Branch branch = ContinueBranch(CircuitParams{}, &CircuitParams::F, std::nullopt, s);
  const auto first = std::find_if(branch.bifurcations.begin(), branch.bifurcations.end(),
                                  [](const Bifurcation& b) { return b.kind == fold; });
  ASSERT_NE(first, branch.bifurcations.end());
  const long double located = first->value;
  auto at = [](long double F) {
    CircuitParams p;
    p.F = F;
    return p;
  };
  // The Jacobian of (iL, F) -> P^2(iL, vC; F) − (iL, vC) at the located fold.
  const long double x[2] = {first->point.iL, first->point.vC};
  const StroboscopicMap::Image image = StroboscopicMap(at(located), 0.0L).Apply(x, 2);
  const long double d = 1e-7L;
  const StroboscopicMap::Image up = StroboscopicMap(at(located + d), 0.0L).Apply(x, 2);
  const StroboscopicMap::Image down = StroboscopicMap(at(located - d), 0.0L).Apply(x, 2);
  const long double j00 = image.D.m[0][0] - 1.0L, j10 = image.D.m[1][0];
  const long double j01 = (up.x[0] - down.x[0]) / (2.0L * d);
  const long double j11 = (up.x[1] - down.x[1]) / (2.0L * d);
  const long double det = j00 * j11 - j01 * j10;
  auto reference = [&](const std::array<Mp, 2>& y, long double F) {
    const StroboscopicMap map(at(F), 0.0L);
    ReferenceSolution solution(at(F), y[0], y[1], Mp(map.StartTime()));
    return solution.At(Mp(map.StartTime() + 2.0L * map.Flow().Period()));
  };
  constexpr long double kSpacing = 1e-5L;
  std::array<long double, 3> F{};
  for (int k = 0; k < 3; ++k) {
    const Mp vC = Mp(x[1]) + Mp(kSpacing * (k - 1));
    Mp iL(x[0]);
    long double value = located;
    Mp residual;
    for (int step = 0; step < 6; ++step) {
      const std::array<Mp, 2> y = reference({iL, vC}, value);
      const Mp g0 = y[0] - iL, g1 = y[1] - vC;
      residual = g0;
      iL = iL - (Mp(j11) * g0 - Mp(j01) * g1) / Mp(det);
      value = (Mp(value) - (Mp(j00) * g1 - Mp(j10) * g0) / Mp(det)).ld();
    }
    EXPECT_LE(std::fabs(residual.ld()), 1e-17L) << "vC offset " << k - 1;
    F[k] = value;
  }
  // The parabola's vertex: F0 − b²/(4a), with a and b its second and first coefficients.
  const Mp h(kSpacing), two(2.0L), four(4.0L);
  const Mp a = (Mp(F[2]) + Mp(F[0]) - two * Mp(F[1])) / (two * h * h);
  const Mp b = (Mp(F[2]) - Mp(F[0])) / (two * h);
  const long double vertex = (Mp(F[1]) - b * b / (four * a)).ld();
  EXPECT_LT(a.ld(), 0.0L);  // a largest value: the branch turns back below it
  const long double relative = std::fabs(located - vertex) / vertex;
  RecordProperty("located", Text(located));
  RecordProperty("reference", Text(vertex));
  RecordProperty("relative_difference", Text(relative));
  EXPECT_LE(relative, 1e-12L);
}

// The period-1 orbit of the upper piece is the forced response of one linear system, a
// sinusoid of amplitude F/|(R + iwL)(iwC − m2) + 1| about the outer equilibrium vC*: it
// grazes E1 at F_g = (vC* − E1)·|(R + iwL)(iwC − m2) + 1|, here computed at 128 bits.
TEST(ContinuationClosedForm, GrazingOfTheUpperOrbitIsTheClosedForm) {
  const CircuitParams p;
  const Mp m1(p.m1), m2(p.m2), E1(p.E1), R(p.R), L(p.L), C(p.C), w(p.w), one(1.0L);
  const Mp vC = ((m2 - m1) * E1) / (m2 - one / R);
  const Mp re = one - R * m2 - w * L * (w * C), im = R * (w * C) - (w * L) * m2;
  Mp modulus = re * re + im * im;
  mpfr_sqrt(modulus.get(), modulus.get(), MPFR_RNDN);
  const long double closed = ((vC - E1) * modulus).ld();
  ContinuationSettings s;
  s.from = 0.40L;
  s.to = 0.42L;
  const Branch branch = ContinueBranch(p, &CircuitParams::F, std::nullopt, s);
  ASSERT_EQ(branch.bifurcations.size(), 1u);
  ASSERT_EQ(branch.bifurcations[0].kind, grazing);
  EXPECT_EQ(branch.points.front().orbit.itinerary, "U");
  EXPECT_EQ(branch.points.back().orbit.crossings, 2);
  const long double located = branch.bifurcations[0].value;
  const long double ulps = std::fabs(located - closed) / (std::nextafter(closed, 1.0L) - closed);
  RecordProperty("located", Text(located));
  RecordProperty("closed_form", Text(closed));
  RecordProperty("ulps", Text(ulps));
  EXPECT_LE(ulps, 128.0L);
}

}  // namespace
}  // namespace chua
