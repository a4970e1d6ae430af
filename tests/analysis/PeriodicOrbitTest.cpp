#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/PeriodicOrbit.h"
#include "model/Exact.h"
#include "tests/exact/ExactReference.h"

namespace chua {
namespace {

using test::Mp;
using test::ReferenceSolution;

std::string Scientific(long double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3Le", v);
  return text;
}

// P^p of the same circuit at 128 bits, between the same section times as the exact map.
std::array<Mp, 2> ReferenceMap(const CircuitParams& p, const StroboscopicMap& map,
                               const std::array<Mp, 2>& x, int period, int* crossings = nullptr) {
  ReferenceSolution reference(p, x[0], x[1], Mp(map.StartTime()));
  const long double t1 =
      map.StartTime() + static_cast<long double>(period) * map.Flow().Period();
  std::array<Mp, 2> y = reference.At(Mp(t1));
  if (crossings) *crossings = reference.Crossings();
  return y;
}

long double Distance(const std::array<Mp, 2>& a, const std::array<Mp, 2>& b) {
  return std::fmax(std::fabs((a[0] - b[0]).ld()), std::fabs((a[1] - b[1]).ld()));
}

struct OrbitCase {
  const char* name;
  CircuitParams p;
  int period;
  bool stable;
  bool complexPair;
  friend void PrintTo(const OrbitCase& c, std::ostream* os) { *os << c.name; }
};

const OrbitCase kOrbitCases[] = {
    {"StablePeriodOne", {.F = 0.5L}, 1, true, false},
    // The default circuit is chaotic; its period-1 saddle (a multiplier near −1.16) lies
    // inside the attractor.
    {"SaddleInTheChaoticAttractor", {}, 1, false, false},
    {"StablePeriodTwo", {.F = 0.58L}, 2, true, false},
    {"UnstablePeriodTwo", {.F = 0.592L}, 2, false, false},
    {"ComplexPairPeriodOne", {.F = 1.2L}, 1, true, true},
};

class PeriodicOrbitTest : public testing::TestWithParam<OrbitCase> {
 protected:
  PeriodicOrbit Solve() const {
    OrbitSettings settings;
    settings.period = GetParam().period;
    const std::optional<PeriodicOrbit> orbit =
        FindPeriodicOrbit(GetParam().p, std::nullopt, settings);
    EXPECT_TRUE(orbit.has_value());
    return *orbit;
  }
};

TEST_P(PeriodicOrbitTest, IsTheFixedPointOfTheReferenceMap) {
  const OrbitCase& c = GetParam();
  const PeriodicOrbit orbit = Solve();
  const StroboscopicMap map(c.p, 0.0L);
  ASSERT_EQ(orbit.points.size(), static_cast<std::size_t>(c.period));
  EXPECT_EQ(orbit.leastPeriod, c.period);
  EXPECT_EQ(orbit.stable, c.stable);
  EXPECT_EQ(orbit.complexPair, c.complexPair);
  const std::array<Mp, 2> found = {Mp(orbit.points[0].iL), Mp(orbit.points[0].vC)};
  int crossings = 0;
  const std::array<Mp, 2> image = ReferenceMap(c.p, map, found, c.period, &crossings);
  const long double scale = std::fmax(1.0L, std::fmax(std::fabs(orbit.points[0].iL),
                                                      std::fabs(orbit.points[0].vC)));
  // The 80-bit point is off the true one by its rounding, which P^p − I magnifies by
  // about 1 + max|μ|.
  const long double residual = Distance(image, found) / scale;
  EXPECT_LE(residual, 1e-17L * (1.0L + orbit.multipliers[0].Modulus()));
  // Newton at 128 bits from it, with the exact tangent: the true fixed point.
  std::array<Mp, 2> x = found;
  const Tangent& D = orbit.D;
  const Mp a(D.m[0][0] - 1.0L), b(D.m[0][1]), cc(D.m[1][0]), d(D.m[1][1] - 1.0L);
  const Mp det = a * d - b * cc;
  for (int step = 0; step < 4; ++step) {
    const std::array<Mp, 2> y = ReferenceMap(c.p, map, x, c.period);
    const Mp g0 = y[0] - x[0], g1 = y[1] - x[1];
    x[0] = x[0] - (d * g0 - b * g1) / det;
    x[1] = x[1] - (a * g1 - cc * g0) / det;
  }
  const long double offset = Distance(x, found) / scale;
  const long double fixedResidual = Distance(ReferenceMap(c.p, map, x, c.period), x) / scale;
  RecordProperty("residual_at_found", Scientific(residual));
  RecordProperty("distance_to_reference_fixed_point", Scientific(offset));
  EXPECT_LE(fixedResidual, 1e-30L);
  // The map's own rounding (about 1e-17) moves the fixed point by ‖(D − I)^-1‖ times it.
  const long double inverse =
      std::fmax(std::fabs(d.ld()) + std::fabs(b.ld()), std::fabs(cc.ld()) + std::fabs(a.ld())) /
      std::fabs(det.ld());
  EXPECT_LE(offset, 1e-17L * (1.0L + inverse));
  EXPECT_EQ(orbit.crossings, crossings);
}

TEST_P(PeriodicOrbitTest, MultipliersAreThoseOfTheReferenceDifferences) {
  const OrbitCase& c = GetParam();
  const PeriodicOrbit orbit = Solve();
  const StroboscopicMap map(c.p, 0.0L);
  // Central differences of the 128-bit map: error h²·|P'''| and 2^-128/h, both far below
  // the 80-bit tangent's rounding.
  const long double h = 1e-12L;
  Tangent fd;
  for (int j = 0; j < 2; ++j) {
    std::array<Mp, 2> plus = {Mp(orbit.points[0].iL), Mp(orbit.points[0].vC)};
    std::array<Mp, 2> minus = plus;
    plus[j] = plus[j] + Mp(h);
    minus[j] = minus[j] - Mp(h);
    const std::array<Mp, 2> yp = ReferenceMap(c.p, map, plus, c.period);
    const std::array<Mp, 2> ym = ReferenceMap(c.p, map, minus, c.period);
    for (int i = 0; i < 2; ++i) fd.m[i][j] = ((yp[i] - ym[i]) / Mp(2.0L * h)).ld();
  }
  long double worst = 0, size = 0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      worst = std::fmax(worst, std::fabs(fd.m[i][j] - orbit.D.m[i][j]));
      size = std::fmax(size, std::fabs(fd.m[i][j]));
    }
  RecordProperty("tangent_vs_differences", Scientific(worst / size));
  EXPECT_LE(worst, 1e-15L * size);
  // The multipliers of the differences' matrix, as roots of μ² − tr·μ + det.
  const long double tr = fd.m[0][0] + fd.m[1][1];
  const long double det = fd.m[0][0] * fd.m[1][1] - fd.m[0][1] * fd.m[1][0];
  const std::complex<long double> sum = orbit.multipliers[0].value + orbit.multipliers[1].value;
  const std::complex<long double> product =
      orbit.multipliers[0].value * orbit.multipliers[1].value;
  EXPECT_NEAR(sum.real(), tr, 1e-15L * size);
  EXPECT_NEAR(sum.imag(), 0.0L, 1e-18L);
  EXPECT_NEAR(product.real(), det, 1e-15L * size * size);
  // Liouville: the product is exp of the trace's integral.
  EXPECT_LE(std::fabs(product.real() - orbit.traceExp), 1e-15L * orbit.traceExp);
  EXPECT_LE(orbit.DeterminantMismatch(), 1e-15L);
  RecordProperty("determinant_mismatch", Scientific(orbit.DeterminantMismatch()));
}

// From a guess 0.01 off the orbit, Newton's residuals fall quadratically, r_(k+1) ≤ C·r_k²,
// down to the rounding level.
TEST_P(PeriodicOrbitTest, NewtonConvergesQuadratically) {
  const PeriodicOrbit found = Solve();
  OrbitSettings settings;
  settings.period = GetParam().period;
  CircuitState guess = found.points[0];
  guess.iL += 0.01L;
  guess.vC -= 0.01L;
  const std::optional<PeriodicOrbit> orbit = FindPeriodicOrbit(GetParam().p, guess, settings);
  ASSERT_TRUE(orbit.has_value());
  EXPECT_LE(std::fabs(orbit->points[0].vC - found.points[0].vC), 1e-15L);
  const std::vector<long double>& r = orbit->residuals;
  ASSERT_GE(r.size(), 4u);
  std::string history;
  for (long double v : r) history += Scientific(v) + " ";
  RecordProperty("residuals", history);
  EXPECT_LE(r.back(), 1e-17L);
  for (std::size_t k = 0; k + 1 < r.size(); ++k) {
    // Above 1e-9 the square is above the rounding level; below it a step ends at the floor.
    if (r[k] > 1e-9L)
      EXPECT_LE(r[k + 1], 100.0L * r[k] * r[k]) << "step " << k << ": " << history;
    else
      EXPECT_LE(r[k + 1], 1e-17L) << "step " << k << ": " << history;
  }
}

// The itinerary is the pieces the 128-bit reference passes through, sampled densely.
TEST_P(PeriodicOrbitTest, ItineraryIsTheReferencePieces) {
  const OrbitCase& c = GetParam();
  const PeriodicOrbit orbit = Solve();
  const StroboscopicMap map(c.p, 0.0L);
  ReferenceSolution reference(c.p, Mp(orbit.points[0].iL), Mp(orbit.points[0].vC),
                              Mp(map.StartTime()));
  constexpr int kSamples = 4096;
  std::string word;
  for (int i = 0; i < kSamples * c.period; ++i) {
    const long double t = map.StartTime() + map.Flow().Period() * i / kSamples;
    const long double v = reference.At(t).second;
    const char letter = v > c.p.E1 ? 'U' : v < -c.p.E1 ? 'L' : 'C';
    if (word.empty() || word.back() != letter) word += letter;
  }
  if (word.size() > 1 && word.back() == word.front()) word.pop_back();
  EXPECT_EQ(orbit.itinerary, word);
  EXPECT_EQ(static_cast<std::size_t>(orbit.crossings),
            orbit.itinerary.size() == 1 ? 0u : orbit.itinerary.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, PeriodicOrbitTest, testing::ValuesIn(kOrbitCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
  const char* name;
  CircuitParams p;
  int period;
  std::optional<CircuitState> guess;
  int maxSteps;
  const char* why;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

const FailureCase kFailureCases[] = {
    {"TooFewSteps", {}, 1, CircuitState{0, 0.5L, 0.5L, 0}, 2, "no convergence in 2 steps"},
    // Near the fold that ends the period-2 branch, from the chaotic attractor's closest
    // return: no damped step lowers the residual.
    {"NoFallNearTheFold", {.F = 0.595L}, 2, std::nullopt, 40, "no step lowers the residual"},
};

class OrbitFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(OrbitFailureTest, IsReportedWithTheLastResidual) {
  const FailureCase& c = GetParam();
  OrbitSettings settings;
  settings.period = c.period;
  settings.maxSteps = c.maxSteps;
  try {
    FindPeriodicOrbit(c.p, c.guess, settings);
    FAIL() << "found an orbit";
  } catch (const OrbitNotFound& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(c.why), std::string::npos) << message;
    EXPECT_NE(message.find("last residual " + Scientific(e.LastResidual())), std::string::npos)
        << message;
    EXPECT_GT(e.LastResidual(), 1e-12L);
    EXPECT_FALSE(e.Residuals().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OrbitFailureTest, testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A period-3 solve that lands on the period-1 orbit says so. It starts on that orbit: from
// the search's own guess, the closest return among samples of the chaotic attractor, where
// it lands depends on the last bits of 200 periods.
TEST(PeriodicOrbitLeastPeriod, IsThePeriodOfTheOrbitLandedOn) {
  const std::optional<PeriodicOrbit> fixed =
      FindPeriodicOrbit(CircuitParams{}, std::nullopt, OrbitSettings{});
  ASSERT_TRUE(fixed.has_value());
  ASSERT_EQ(fixed->leastPeriod, 1);
  OrbitSettings settings;
  settings.period = 3;
  const std::optional<PeriodicOrbit> orbit =
      FindPeriodicOrbit(CircuitParams{}, fixed->points.front(), settings);
  ASSERT_TRUE(orbit.has_value());
  EXPECT_EQ(orbit->leastPeriod, 1);
  EXPECT_EQ(orbit->points.size(), 3u);
}

}  // namespace
}  // namespace chua
