#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/BifurcationCurve.h"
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

// The branch's first bifurcation of `kind`, or null.
const Bifurcation* FirstOf(const Branch& branch, BifurcationKind kind) {
  const auto at = std::find_if(branch.bifurcations.begin(), branch.bifurcations.end(),
                               [&](const Bifurcation& b) { return b.kind == kind; });
  return at == branch.bifurcations.end() ? nullptr : &*at;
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
std::array<Mp, 2> ReferenceMap(const CircuitParams& p, const std::array<Mp, 2>& x,
                               int period = 1) {
  const StroboscopicMap map(p, 0.0L);
  ReferenceSolution reference(p, x[0], x[1], Mp(map.StartTime()));
  return reference.At(Mp(map.StartTime() + static_cast<long double>(period) * map.Flow().Period()));
}

// The test function of `kind` for the reference map at its fixed point: the fixed point by
// Newton's method at 128 bits (with the 80-bit tangent of the orbit `near`), D by central
// differences of 1e-12.
Mp ReferenceTest(const CircuitParams& p, BifurcationKind kind, const PeriodicOrbit& near) {
  const int period = near.period;
  std::array<Mp, 2> x = {Mp(near.points[0].iL), Mp(near.points[0].vC)};
  const Tangent& D = near.D;
  const Mp a(D.m[0][0] - 1.0L), b(D.m[0][1]), c(D.m[1][0]), d(D.m[1][1] - 1.0L);
  const Mp det = a * d - b * c;
  for (int step = 0; step < 3; ++step) {
    const std::array<Mp, 2> y = ReferenceMap(p, x, period);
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
    const std::array<Mp, 2> yp = ReferenceMap(p, plus, period), ym = ReferenceMap(p, minus, period);
    for (int i = 0; i < 2; ++i) m[i][j] = (yp[i] - ym[i]) / (h + h);
  }
  const Mp one(1.0L);
  if (kind == periodDoubling) return (m[0][0] + one) * (m[1][1] + one) - m[0][1] * m[1][0];
  if (kind == fold) return (m[0][0] - one) * (m[1][1] - one) - m[0][1] * m[1][0];
  return m[0][0] * m[1][1] - m[0][1] * m[1][0] - one;
}

// The root in F, near `located`, of the test function of `kind` of p's 128-bit reference
// map (each orbit solved from `point`), by the secant method.
long double ReferenceRoot(const CircuitParams& p, BifurcationKind kind, long double located,
                          const CircuitState& point, int period = 1) {
  auto at = [&](long double F) {
    CircuitParams q = p;
    q.F = F;
    return q;
  };
  auto test = [&](long double F) {
    const std::optional<PeriodicOrbit> orbit =
        FindPeriodicOrbit(at(F), point, OrbitSettings{.period = period});
    return ReferenceTest(at(F), kind, *orbit);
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
  return f1;
}

struct ReferenceCase {
  const char* name;
  CircuitParams p;
  long double from, to;
  BifurcationKind kind;
  int period = 1;
  friend void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }
};

const ReferenceCase kReferenceCases[] = {
    // The first period doubling of the start-up circuit, near F = 0.5735.
    {"StartUpPeriodDoubling", {}, 0.56L, 0.58L, periodDoubling},
    // A complex pair leaves the unit circle near F = 0.6413 with R = 1.6.
    {"NeimarkSacker", {.R = 1.6L}, 0.66L, 0.62L, neimarkSacker},
    // The cascade's second doubling at w = 1.2, 2 -> 4 near F = 0.7749.
    {"CascadeSecondDoubling", {.w = 1.2L}, 0.773L, 0.777L, periodDoubling, 2},
    // 4 -> 8 near F = 0.7851 and 8 -> 16 near F = 0.7876.
    {"CascadeThirdDoubling", {.w = 1.2L}, 0.784L, 0.786L, periodDoubling, 4},
    {"CascadeFourthDoubling", {.w = 1.2L}, 0.7873L, 0.7878L, periodDoubling, 8},
};

class ContinuationReference : public testing::TestWithParam<ReferenceCase> {};

// A located value agrees with the root of the same test function of the 128-bit reference
// map of the orbit's period, found by the secant method in F. (Slow: about a quarter of
// a second per period of the orbit, the reference's periods.)
TEST_P(ContinuationReference, LocatedValueIsTheReferenceRoot) {
  const ReferenceCase& c = GetParam();
  ContinuationSettings s;
  s.orbit.period = c.period;
  s.from = c.from;
  s.to = c.to;
  const Branch branch = ContinueBranch(c.p, &CircuitParams::F, std::nullopt, s);
  ASSERT_EQ(branch.bifurcations.size(), 1u);
  ASSERT_EQ(branch.bifurcations[0].kind, c.kind);
  const long double located = branch.bifurcations[0].value;
  const long double f1 =
      ReferenceRoot(c.p, c.kind, located, branch.bifurcations[0].point, c.period);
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
  const Bifurcation* first = FirstOf(branch, fold);
  ASSERT_NE(first, nullptr);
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
long double UpperGrazing(const CircuitParams& p) {
  const Mp m1(p.m1), m2(p.m2), E1(p.E1), R(p.R), L(p.L), C(p.C), w(p.w), one(1.0L);
  const Mp vC = ((m2 - m1) * E1) / (m2 - one / R);
  const Mp re = one - R * m2 - w * L * (w * C), im = R * (w * C) - (w * L) * m2;
  Mp modulus = re * re + im * im;
  mpfr_sqrt(modulus.get(), modulus.get(), MPFR_RNDN);
  return ((vC - E1) * modulus).ld();
}

TEST(ContinuationClosedForm, GrazingOfTheUpperOrbitIsTheClosedForm) {
  const CircuitParams p;
  const long double closed = UpperGrazing(p);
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

namespace chua {
namespace {

struct SwitchCase {
  const char* name;
  CircuitParams p;
  long double from, to;  // the period-1 branch's range, which holds its first doubling
  long double beyond;    // a value the doubled branch reaches, its period-2 orbit stable
  friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

const SwitchCase kSwitchCases[] = {
    // The start-up circuit's first doubling near F = 0.5735, and its period-2 orbit's next
    // (beyond a grazing, two folds and another grazing) near F = 0.5909.
    {"StartUp", {}, 0.5L, 0.6L, 0.58L},
    // The cascade at w = 1.2: 1 -> 2 near F = 0.7211, 2 -> 4 near 0.7749.
    {"CascadeAtW12", {.w = 1.2L}, 0.70L, 0.79L, 0.76L},
};

class SwitchTest : public testing::TestWithParam<SwitchCase> {
 protected:
  static ContinuationSettings Settings(long double from, long double to, int period = 1) {
    ContinuationSettings s;
    s.orbit.period = period;
    s.from = from;
    s.to = to;
    return s;
  }
  static const Bifurcation& FirstDoubling(const Branch& b) {
    const Bifurcation* at = FirstOf(b, periodDoubling);
    if (!at) throw std::runtime_error("no period doubling");
    return *at;
  }
};

// Switched at the doubling and followed to a value beyond it, the doubled branch ends on
// the period-2 orbit that Newton's method finds there from the attractor.
TEST_P(SwitchTest, DoubledBranchMeetsTheOrbitSolvedBeyond) {
  const SwitchCase& c = GetParam();
  const ContinuationSettings s = Settings(c.from, c.beyond);
  const Branch single = ContinueBranch(c.p, &CircuitParams::F, std::nullopt, s);
  const Branch doubled = SwitchBranch(c.p, &CircuitParams::F, FirstDoubling(single), s);
  EXPECT_EQ(doubled.stop, "");
  ASSERT_GE(doubled.points.size(), 3u);
  const Bifurcation& at = FirstDoubling(single);
  EXPECT_NEAR(static_cast<double>(doubled.points.front().value), static_cast<double>(at.value),
              1e-6);
  for (const BranchPoint& point : doubled.points) {
    EXPECT_EQ(point.orbit.period, 2);
    EXPECT_EQ(point.orbit.leastPeriod, 2);
  }
  // Beyond the doubling the single orbit is unstable: the branch goes that way.
  EXPECT_EQ(doubled.points.back().value, c.beyond);
  CircuitParams q = c.p;
  q.F = c.beyond;
  OrbitSettings two;
  two.period = 2;
  const std::optional<PeriodicOrbit> solved = FindPeriodicOrbit(q, std::nullopt, two);
  ASSERT_TRUE(solved);
  ASSERT_TRUE(solved->stable);
  const PeriodicOrbit& end = doubled.points.back().orbit;
  // The same cycle, perhaps begun at its other point.
  long double apart = 1;
  for (const CircuitState& y : solved->points)
    apart = std::fmin(apart, std::fmax(std::fabs(y.iL - end.points[0].iL),
                                       std::fabs(y.vC - end.points[0].vC)));
  EXPECT_LE(apart, 1e-15L);
}

// Followed over the whole range, the doubled branch reaches the next doubling (2 -> 4), at
// the value a period-2 branch continued from the attractor beyond the first locates.
TEST_P(SwitchTest, DoubledBranchReachesTheNextDoubling) {
  const SwitchCase& c = GetParam();
  const ContinuationSettings s = Settings(c.from, c.to);
  const Branch single = ContinueBranch(c.p, &CircuitParams::F, std::nullopt, s);
  const Branch doubled = SwitchBranch(c.p, &CircuitParams::F, FirstDoubling(single), s);
  EXPECT_EQ(doubled.stop, "");
  const Bifurcation& next = FirstDoubling(doubled);
  EXPECT_TRUE(next.located);
  const Branch independent =
      ContinueBranch(c.p, &CircuitParams::F, std::nullopt, Settings(c.beyond, c.to, 2));
  const long double expected = FirstDoubling(independent).value;
  RecordProperty("switched", Text(next.value));
  RecordProperty("independent", Text(expected));
  EXPECT_LE(std::fabs(next.value - expected) / expected, 1e-12L);
  EXPECT_GT(next.value, FirstDoubling(single).value);
}

INSTANTIATE_TEST_SUITE_P(Cases, SwitchTest, testing::ValuesIn(kSwitchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only a located period doubling has a doubled branch.
TEST(SwitchBranchRefusal, AFoldIsNoDoubling) {
  ContinuationSettings s;
  s.orbit.period = 2;
  s.from = 0.58L;
  s.to = 0.6L;
  const Branch branch = ContinueBranch(CircuitParams{}, &CircuitParams::F, std::nullopt, s);
  const Bifurcation* fold = FirstOf(branch, BifurcationKind::fold);
  ASSERT_NE(fold, nullptr);
  const Branch none = SwitchBranch(CircuitParams{}, &CircuitParams::F, *fold, s);
  EXPECT_TRUE(none.points.empty());
  EXPECT_EQ(none.stop, "no located period doubling to switch at");
  Bifurcation unlocated = *fold;
  unlocated.kind = BifurcationKind::periodDoubling;
  unlocated.located = false;
  EXPECT_EQ(SwitchBranch(CircuitParams{}, &CircuitParams::F, unlocated, s).stop,
            "no located period doubling to switch at");
}

}  // namespace
}  // namespace chua

namespace chua {
namespace {

struct CurveCase {
  const char* name;
  BifurcationKind kind;
  int period;
  long double xFrom, xTo, near;  // the branch over F at the start-up circuit's y, and where
  long double CircuitParams::*y;
  long double yTo;  // the curve is followed to this y
  friend void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }
};

const CurveCase kCurveCases[] = {
    // The period-1 doubling curve in the (F, w) plane, from the start-up circuit's first
    // doubling to the cascade's at w = 1.2.
    {"DoublingOverW", periodDoubling, 1, 0.5L, 0.6L, 0.57L, &CircuitParams::w, 1.2L},
    {"DoublingOverWDownwards", periodDoubling, 1, 0.5L, 0.6L, 0.57L, &CircuitParams::w, 1.05L},
    // Over E1 every map shares one preparation.
    {"DoublingOverE1", periodDoubling, 1, 0.5L, 0.6L, 0.57L, &CircuitParams::E1, 1.05L},
    {"DoublingOverR", periodDoubling, 1, 0.5L, 0.6L, 0.57L, &CircuitParams::R, 1.9L},
    // The fold where the period-2 orbit of w = 1.1 is lost, followed to w = 1.12.
    {"FoldOfPeriodTwoOverW", fold, 2, 0.58L, 0.6L, 0.5914L, &CircuitParams::w, 1.12L},
    // The period-1 orbit of the upper piece touching E1.
    {"GrazingOverW", grazing, 1, 0.40L, 0.42L, 0.414L, &CircuitParams::w, 1.2L},
};

// The curve of c's kind from the bifurcation nearest c.near on the start-up circuit's branch
// over F from xFrom to xTo, followed over F in [0.1, 0.95] from the circuit's y to yTo.
Curve FollowCurve(const CurveCase& c, long double yTo) {
  CurveSettings s;
  s.kind = c.kind;
  s.orbit.period = c.period;
  s.xFrom = c.xFrom;
  s.xTo = c.xTo;
  s.y = c.y;
  const CircuitParams p;
  const std::optional<Bifurcation> start = CurveStart(p, s, c.near, std::nullopt);
  if (!start) throw std::runtime_error("no bifurcation to start from");
  s.xFrom = 0.1L;
  s.xTo = 0.95L;
  s.yFrom = p.*c.y;
  s.yTo = yTo;
  return ContinueCurve(p, start->value, p.*c.y, start->point, s);
}

class CurveTest : public testing::TestWithParam<CurveCase> {};

// The curve ends exactly on y = yTo, at the value of x that the branch over F at that y,
// through the curve's last orbit, locates.
TEST_P(CurveTest, LastPointIsTheBranchsBifurcationAtThatY) {
  const CurveCase& c = GetParam();
  const Curve curve = FollowCurve(c, c.yTo);
  EXPECT_EQ(curve.stop, "");
  ASSERT_GE(curve.points.size(), 3u);
  const CurvePoint& end = curve.points.back();
  ASSERT_EQ(end.y, c.yTo);
  const Tangent& D = end.orbit.D;
  if (c.kind != grazing) {
    EXPECT_LE(std::fabs(c.kind == fold ? FoldFunction(D) : DoublingFunction(D)), 1e-15L);
  }
  CircuitParams q;
  q.*c.y = end.y;
  ContinuationSettings s;
  s.orbit.period = c.period;
  // A fold of F is a largest value here: the branch from below turns back at it.
  s.from = end.x - 0.002L;
  s.to = end.x + 0.002L;
  const Branch branch = ContinueBranch(q, &CircuitParams::F, end.orbit.points[0], s);
  const Bifurcation* at = FirstOf(branch, c.kind);
  ASSERT_NE(at, nullptr);
  RecordProperty("curve", Text(end.x));
  RecordProperty("branch", Text(at->value));
  EXPECT_LE(std::fabs(end.x - at->value) / at->value, 1e-12L);
}

INSTANTIATE_TEST_SUITE_P(Cases, CurveTest, testing::ValuesIn(kCurveCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct GrazingCurveCase {
  const char* name;
  long double CircuitParams::*y;
  long double yTo;
  friend void PrintTo(const GrazingCurveCase& c, std::ostream* os) { *os << c.name; }
};

const GrazingCurveCase kGrazingCurveCases[] = {
    {"OverW", &CircuitParams::w, 1.2L},
    {"OverWDownwards", &CircuitParams::w, 1.0L},
    {"OverE1", &CircuitParams::E1, 1.05L},
};

class GrazingCurveTest : public testing::TestWithParam<GrazingCurveCase> {};

// Every point of the grazing curve of the upper piece's period-1 orbit is the closed form
// F_g = (vC* − E1)·|(R + iwL)(iwC − m2) + 1| at its (w, E1), computed at 128 bits.
TEST_P(GrazingCurveTest, EveryPointIsTheClosedForm) {
  const GrazingCurveCase& c = GetParam();
  const CircuitParams p;
  const Curve curve = FollowCurve({c.name, grazing, 1, 0.40L, 0.42L, 0.414L, c.y, c.yTo}, c.yTo);
  EXPECT_EQ(curve.stop, "");
  ASSERT_GE(curve.points.size(), 5u);
  EXPECT_EQ(curve.points.back().y, c.yTo);
  long double worst = 0;
  for (const CurvePoint& point : curve.points) {
    CircuitParams q = p;
    q.*c.y = point.y;
    const long double closed = UpperGrazing(q);
    worst = std::fmax(worst, std::fabs(point.x - closed) / closed);
  }
  RecordProperty("worst_relative_difference", Text(worst));
  EXPECT_LE(worst, 1e-16L);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrazingCurveTest, testing::ValuesIn(kGrazingCurveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A point of the period-doubling curve, at w = 1.15, is the root in F of the 128-bit
// reference map's det(D + I). (Slow: about half a second.)
TEST(CurveReference, DoublingAtW115IsTheReferenceRoot) {
  const Curve curve = FollowCurve(kCurveCases[0], 1.15L);
  ASSERT_FALSE(curve.points.empty());
  const CurvePoint& end = curve.points.back();
  ASSERT_EQ(end.y, 1.15L);
  CircuitParams p;
  p.w = end.y;
  const long double reference = ReferenceRoot(p, periodDoubling, end.x, end.orbit.points[0]);
  const long double relative = std::fabs(end.x - reference) / reference;
  RecordProperty("curve", Text(end.x));
  RecordProperty("reference", Text(reference));
  RecordProperty("relative_difference", Text(relative));
  EXPECT_LE(relative, 1e-12L);
}

}  // namespace
}  // namespace chua

namespace chua {
namespace {

// The cascade at w = 1.2 switched branch by branch from the period-1 orbit: each doubling
// 1 -> 2, ..., 16 -> 32 agrees with the one a branch of its period, found from the attractor,
// locates; the ratios of successive intervals approach Feigenbaum's δ = 4.6692.
TEST(Cascade, SwitchedDoublingsAndTheirRatios) {
  const CircuitParams p{.w = 1.2L};
  ContinuationSettings s;
  s.from = 0.70L;
  s.to = 0.79L;
  Branch branch = ContinueBranch(p, &CircuitParams::F, std::nullopt, s);
  std::vector<long double> doublings;
  for (int level = 0; level < 5; ++level) {
    const Bifurcation* at = FirstOf(branch, periodDoubling);
    ASSERT_NE(at, nullptr) << "period " << s.orbit.period;
    ASSERT_TRUE(at->located);
    doublings.push_back(at->value);
    if (level == 4) break;
    const Bifurcation doubling = *at;
    branch = SwitchBranch(p, &CircuitParams::F, doubling, s);
    ASSERT_EQ(branch.stop, "") << "period " << 2 * s.orbit.period;
    s.orbit.period *= 2;
  }
  // Each period's branch from the attractor, begun beyond the doubling it was born at.
  const long double starts[] = {0.73L, 0.776L, 0.786L};
  for (int k = 0; k < 3; ++k) {
    ContinuationSettings independent;
    independent.orbit.period = 2 << k;
    independent.orbit.transient = 1000;
    independent.from = starts[k];
    independent.to = 0.79L;
    const Branch b = ContinueBranch(p, &CircuitParams::F, std::nullopt, independent);
    const Bifurcation* at = FirstOf(b, periodDoubling);
    ASSERT_NE(at, nullptr) << "period " << independent.orbit.period;
    EXPECT_LE(std::fabs(at->value - doublings[k + 1]) / at->value, 1e-12L)
        << Text(at->value) << " against " << Text(doublings[k + 1]);
  }
  std::vector<long double> ratios;
  for (std::size_t k = 0; k + 2 < doublings.size(); ++k)
    ratios.push_back((doublings[k + 1] - doublings[k]) / (doublings[k + 2] - doublings[k + 1]));
  std::string text;
  for (long double d : doublings) text += Text(d) + " ";
  RecordProperty("doublings", text);
  text.clear();
  for (long double r : ratios) text += Text(r) + " ";
  RecordProperty("ratios", text);
  constexpr long double kFeigenbaum = 4.669201609102990671853L;
  for (long double r : ratios) {
    EXPECT_GT(r, 3.5L);
    EXPECT_LT(r, 6.0L);
  }
  EXPECT_LT(std::fabs(ratios.back() - kFeigenbaum), std::fabs(ratios.front() - kFeigenbaum));
}

}  // namespace
}  // namespace chua
