#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <ostream>
#include <string>

#include "analysis/Exponents.h"
#include "analysis/Orbit.h"
#include "model/TimeBase.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

// The growth rates log|ν|/dt of the two eigenvalues ν of a step map, largest first, in
// MPFR at 256 bits. The step map of a linear circuit on the step dt is f(μ) of the
// eigenvalues μ of A = [[−R/L, −1/L], [1/C, m/C]] (real and distinct in the rows below).
class Reference {
 public:
  explicit Reference(const CircuitParams& p) {
    for (mpfr_t* v : {&tr_, &disc_, &mu1_, &mu2_, &t_}) mpfr_init2(*v, 256);
    mpfr_t a11, a22, det, x;
    for (mpfr_t* v : {&a11, &a22, &det, &x}) mpfr_init2(*v, 256);
    mpfr_set_ld(a11, -p.R, MPFR_RNDN);
    mpfr_set_ld(x, p.L, MPFR_RNDN);
    mpfr_div(a11, a11, x, MPFR_RNDN);
    mpfr_set_ld(a22, p.m1, MPFR_RNDN);
    mpfr_set_ld(x, p.C, MPFR_RNDN);
    mpfr_div(a22, a22, x, MPFR_RNDN);
    mpfr_add(tr_, a11, a22, MPFR_RNDN);
    // det = a11·a22 + 1/(L·C)
    mpfr_mul(det, a11, a22, MPFR_RNDN);
    mpfr_set_ld(x, p.L * p.C, MPFR_RNDN);
    mpfr_ui_div(x, 1, x, MPFR_RNDN);
    mpfr_add(det, det, x, MPFR_RNDN);
    mpfr_sqr(disc_, tr_, MPFR_RNDN);
    mpfr_mul_ui(det, det, 4, MPFR_RNDN);
    mpfr_sub(disc_, disc_, det, MPFR_RNDN);
    mpfr_sqrt(disc_, disc_, MPFR_RNDN);
    mpfr_add(mu1_, tr_, disc_, MPFR_RNDN);
    mpfr_div_ui(mu1_, mu1_, 2, MPFR_RNDN);
    mpfr_sub(mu2_, tr_, disc_, MPFR_RNDN);
    mpfr_div_ui(mu2_, mu2_, 2, MPFR_RNDN);
    for (mpfr_t* v : {&a11, &a22, &det, &x}) mpfr_clear(*v);
  }
  ~Reference() {
    for (mpfr_t* v : {&tr_, &disc_, &mu1_, &mu2_, &t_}) mpfr_clear(*v);
  }

  // ν = 1 + dt·μ (explicit Euler) or (1 + dt·μ/2)/(1 − dt·μ/2) (trapezoidal rule).
  long double Rate(bool first, Method method, long double dt) {
    mpfr_t h, num, den;
    for (mpfr_t* v : {&h, &num, &den}) mpfr_init2(*v, 256);
    mpfr_set_ld(h, method == Method::euler ? dt : dt / 2, MPFR_RNDN);
    mpfr_mul(num, h, first ? mu1_ : mu2_, MPFR_RNDN);
    mpfr_ui_sub(den, 1, num, MPFR_RNDN);
    mpfr_add_ui(num, num, 1, MPFR_RNDN);
    if (method == Method::trapezoid) mpfr_div(num, num, den, MPFR_RNDN);
    mpfr_abs(num, num, MPFR_RNDN);
    mpfr_log(num, num, MPFR_RNDN);
    mpfr_set_ld(h, dt, MPFR_RNDN);
    mpfr_div(num, num, h, MPFR_RNDN);
    const long double rate = mpfr_get_ld(num, MPFR_RNDN);
    for (mpfr_t* v : {&h, &num, &den}) mpfr_clear(*v);
    return rate;
  }

 private:
  mpfr_t tr_, disc_, mu1_, mu2_, t_;
};

struct LinearRow {
  const char* name;
  friend void PrintTo(const LinearRow& r, std::ostream* os) { *os << r.name; }
  CircuitParams p;  // m1 = m2 and one diode piece: the circuit is linear
  Method method;
};

// Stable nodes (real eigenvalues): R = 5, L = C = 1 and a diode of positive slope.
constexpr LinearRow kLinear[] = {
    {"NodeEuler",
     {.L = 1, .C = 1, .R = 5, .m1 = -0.5L, .m2 = -0.5L, .pontos = 1001},
     Method::euler},
    {"NodeTrapezoid",
     {.L = 1, .C = 1, .R = 5, .m1 = -0.5L, .m2 = -0.5L, .pct = 201},
     Method::trapezoid},
    {"SlowNodeTrapezoid",
     {.L = 2, .C = 0.5L, .R = 6, .m1 = -0.1L, .m2 = -0.1L, .F = 2, .w = 0.7L, .pct = 501},
     Method::trapezoid},
};

class LinearCircuit : public testing::TestWithParam<LinearRow> {};

TEST_P(LinearCircuit, ExponentsAreTheStepMapsEigenvalueRates) {
  const LinearRow& row = GetParam();
  const SectionSettings section{.transient = 10, .periods = 2000};
  const OrbitEnd end = RunOrbit(row.p, row.method, section, true, {}, [](auto, auto&) {});
  const long double points = row.method == Method::euler ? row.p.pontos : row.p.pct;
  const long double dt = TimeStep(SourcePeriod(row.p), points);
  Reference reference(row.p);
  // The frame settles on the eigenvectors within a few periods; what is left is the O(1/t)
  // of that start.
  const long double time = section.periods * SourcePeriod(row.p);
  EXPECT_NEAR(end.exponents.lambda1, reference.Rate(true, row.method, dt), 2.0L / time);
  EXPECT_NEAR(end.exponents.lambda2, reference.Rate(false, row.method, dt), 2.0L / time);
  EXPECT_LT(end.exponents.halfWidth, 1e-3L);
}

INSTANTIATE_TEST_SUITE_P(Table, LinearCircuit, testing::ValuesIn(kLinear),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExponentEstimator, GramSchmidtKeepsAnOrthonormalFrameAndSumsTheLogs) {
  // A shear-and-stretch map applied period after period: its exponents per unit time are
  // log 3 and log 0.5 (its eigenvalues), whatever the frame starts as.
  const Tangent map{{{3.0L, 1.0L}, {0.0L, 0.5L}}};
  ExponentEstimator estimator(400, 2.0L);
  Tangent frame;
  for (int i = 0; i < 400; ++i) {
    frame = Product(map, frame);
    estimator.Add(frame, std::log(1.5L));  // log det over one period
    const long double dot = frame.m[0][0] * frame.m[0][1] + frame.m[1][0] * frame.m[1][1];
    ASSERT_NEAR(dot, 0.0L, 1e-15L);
    ASSERT_NEAR(std::hypot(frame.m[0][1], frame.m[1][1]), 1.0L, 1e-15L);
  }
  const Exponents e = estimator.Result();
  EXPECT_NEAR(e.lambda1, std::log(3.0L) / 2, 1e-3L);
  EXPECT_NEAR(e.lambda2, std::log(0.5L) / 2, 1e-3L);
  EXPECT_NEAR(e.lambda1 + e.lambda2, e.traceMean, 1e-15L);
}

TEST(ExponentEstimator, HalfWidthFollowsTheBatchMeansSpread) {
  // Periods alternate between growths e^1 and e^3 in blocks of 10 periods: 20 batches of 10,
  // means 1 and 3 per unit time in turn, standard deviation 1.026, so the half-width is
  // 2.093 · 1.026 / √20.
  ExponentEstimator estimator(200, 1.0L);
  for (int i = 0; i < 200; ++i) {
    const long double g = std::exp((i / 10) % 2 == 0 ? 1.0L : 3.0L);
    Tangent frame{{{g, 0.0L}, {0.0L, 1.0L}}};
    estimator.Add(frame, 0.0L);
  }
  const Exponents e = estimator.Result();
  EXPECT_NEAR(e.lambda1, 2.0L, 1e-15L);
  EXPECT_NEAR(e.halfWidth, 2.093L * std::sqrt(20.0L / 19.0L) / std::sqrt(20.0L), 1e-12L);
}

TEST(ExponentEstimator, OnePeriodHasNoHalfWidth) {
  ExponentEstimator estimator(1, 1.0L);
  Tangent frame{{{2.0L, 0.0L}, {0.0L, 1.0L}}};
  estimator.Add(frame, 0.0L);
  EXPECT_TRUE(std::isnan(estimator.Result().halfWidth));
  EXPECT_NEAR(estimator.Result().lambda1, std::log(2.0L), 1e-18L);
}

// Where the frame's growth cannot be told from rounding, or the run is shorter than the
// circuit's fastest time constant, the exponents are NaN with the reason, never an
// exact-looking 0 ± 0.
struct ResolutionRow {
  const char* name;
  long double growth;      // log R11 of every period (R22 = 1)
  long double periodTime;  // T
  Exponents::Unresolved expected;
  friend void PrintTo(const ResolutionRow& r, std::ostream* os) { *os << r.name; }
};

constexpr ResolutionRow kResolutions[] = {
    // w = 1e30: every period's map rounds to the identity.
    {"IdentityEveryPeriod", 0.0L, 6.28e-30L, Exponents::Unresolved::rounding},
    {"JustBelowTheLeastGrowth", 0x1p-41L, 6.28e-10L, Exponents::Unresolved::rounding},
    {"AtTheLeastGrowth", 0x1p-39L, 6.28e-10L, Exponents::Unresolved::shortRun},
    {"ShortOfOneTimeConstant", 1e-3L, 1e-3L, Exponents::Unresolved::shortRun},
    {"LongEnough", 0.1L, 5.71L, Exponents::Unresolved::no},
};

class ExponentResolution : public testing::TestWithParam<ResolutionRow> {};

TEST_P(ExponentResolution, GivesExponentsOnlyWhenTheGrowthIsResolved) {
  const ResolutionRow& row = GetParam();
  constexpr std::uint64_t kPeriods = 100;
  ExponentEstimator estimator(kPeriods, row.periodTime);
  for (std::uint64_t i = 0; i < kPeriods; ++i) {
    Tangent frame{{{std::exp(row.growth), 0.0L}, {0.0L, 1.0L}}};
    estimator.Add(frame, 0.0L);
  }
  Exponents e = estimator.Result();
  // The start-up circuit: ‖A‖∞ = 1/C + m1/C = 4.59, a time constant of 0.218.
  const CircuitParams p;
  RequireSettledFrame(e, p, static_cast<long double>(kPeriods) * row.periodTime);
  EXPECT_EQ(e.unresolved, row.expected);
  if (row.expected == Exponents::Unresolved::no) {
    EXPECT_NEAR(e.lambda1, row.growth / row.periodTime, 1e-15L);
    EXPECT_EQ(e.lambda2, 0.0L);
  } else {
    EXPECT_TRUE(std::isnan(e.lambda1));
    EXPECT_TRUE(std::isnan(e.lambda2));
    EXPECT_TRUE(std::isnan(e.halfWidth));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ExponentResolution, testing::ValuesIn(kResolutions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExponentResolution, TheFastestTimeConstantIsOneOverTheLargestRowSum) {
  CircuitParams p;
  EXPECT_EQ(FastestTimeConstant(p), 1.0L / (1.0L / 0.37L + 0.7L / 0.37L));
  p.L = 0.1L;  // the current's row: R/L + 1/L = 28.5
  EXPECT_EQ(FastestTimeConstant(p), 1.0L / (1.85L / 0.1L + 1.0L / 0.1L));
}

// A growing run checks its rule each time a batch is full: these streams of periods say at
// which period it first holds.
struct GrowingRow {
  const char* name;
  std::uint64_t least;
  long double leastTime;
  long double (*growth)(std::uint64_t period);  // log R11 of the period (R22 = 1)
  long double precision;
  std::uint64_t firstSettled;
  friend void PrintTo(const GrowingRow& r, std::ostream* os) { *os << r.name; }
};

constexpr GrowingRow kGrowing[] = {
    // Batches of one period alternate between means 1 and 3 until 40 of them merge into 20
    // of two, whose means are all 2: the rule holds once the 21st such batch is full.
    {"AlternatingUntilBatchesSpanTwo", 20, 0.0L,
     [](std::uint64_t i) { return i % 2 == 0 ? 1.0L : 3.0L; }, 0.01L, 42},
    // Means 1 and 3 alternating in blocks of 5: batches of 5 periods (least 100), then 10
    // after the first merge, whose means are all 2.
    {"BlocksOfFiveFromALeastOf100", 100, 0.0L,
     [](std::uint64_t i) { return (i / 5) % 2 == 0 ? 1.0L : 3.0L; }, 0.01L, 210},
    // A constant growth holds at the first check, the 20th batch, unless the periods must
    // cover more time.
    {"ConstantAtTheFirstCheck", 20, 0.0L, [](std::uint64_t) { return 0.5L; }, 0.01L, 20},
    {"ConstantOnceTheLeastTimeIsCovered", 20, 30.0L, [](std::uint64_t) { return 0.5L; }, 0.01L,
     30},
    // Growth below the rounding does not resolve with more periods: the run stops at once,
    // even short of the least time.
    {"BelowRoundingStopsAtTheFirstCheck", 20, 0.0L, [](std::uint64_t) { return 0.0L; }, 0.01L, 20},
    {"BelowRoundingShortOfTheLeastTime", 20, 1e9L, [](std::uint64_t) { return 0.0L; }, 0.01L,
     20},
    // A spread of 1 in the batch means, ±2.09/√n of a mean of 10, meets 5% from n = 18,
    // which the first check (20 batches of one period) already has.
    {"SpreadWithinThePrecision", 20, 0.0L,
     [](std::uint64_t i) { return i % 2 == 0 ? 9.0L : 11.0L; }, 0.05L, 20},
};

class GrowingRun : public testing::TestWithParam<GrowingRow> {};

TEST_P(GrowingRun, SettlesAtTheFirstFullBatchThatMeetsTheRule) {
  const GrowingRow& row = GetParam();
  ExponentEstimator estimator = ExponentEstimator::Growing(row.least, 1.0L);
  std::uint64_t settled = 0;
  for (std::uint64_t i = 0; i < 1000 && settled == 0; ++i) {
    Tangent frame{{{std::exp(row.growth(i)), 0.0L}, {0.0L, 1.0L}}};
    estimator.Add(frame, 0.0L);
    if (estimator.Settled(row.precision, row.leastTime)) settled = i + 1;
  }
  EXPECT_EQ(settled, row.firstSettled);
  EXPECT_EQ(estimator.Result().periods, row.firstSettled);
}

INSTANTIATE_TEST_SUITE_P(Table, GrowingRun, testing::ValuesIn(kGrowing), test::RowName);

TEST(GrowingRun, APartBatchCountsInLambda1ButNotInTheHalfWidth) {
  // 41 periods of alternating 1 and 3: 20 full batches of two (means 2) and one of one (3).
  ExponentEstimator estimator = ExponentEstimator::Growing(20, 1.0L);
  for (std::uint64_t i = 0; i < 41; ++i) {
    Tangent frame{{{std::exp(i % 2 == 0 ? 1.0L : 3.0L), 0.0L}, {0.0L, 1.0L}}};
    estimator.Add(frame, 0.0L);
  }
  const Exponents e = estimator.Result();
  EXPECT_NEAR(e.lambda1, 81.0L / 41.0L, 1e-15L);
  EXPECT_EQ(e.halfWidth, 0.0L);
}

// The stopping rule on the start-up circuit (the exact flow): it stops when the half-width
// holds, at its most periods otherwise, and a fixed count has no rule.
struct RuleRow {
  const char* name;
  SectionSettings section;
  bool met;
  std::uint64_t periods;  // 0: fewer than the rule's most
  friend void PrintTo(const RuleRow& r, std::ostream* os) { *os << r.name; }
};

const RuleRow kRules[] = {
    {"PrecisionMet", {.rule = ExponentRule{.precision = 0.2L}}, true, 0},
    {"MostPeriodsFirst", {.rule = ExponentRule{.maxPeriods = 1000}}, false, 1000},
    {"MostPeriodsNotAWholeBatch", {.rule = ExponentRule{.maxPeriods = 1003}}, false, 1003},
    {"FixedCount", {.periods = 400}, false, 400},
};

class StoppingRule : public testing::TestWithParam<RuleRow> {};

TEST_P(StoppingRule, StopsWhenTheHalfWidthHoldsOrAtTheMostPeriods) {
  const RuleRow& row = GetParam();
  const CircuitParams p;
  const Exponents e = RunOrbit(p, Method::exact, row.section, true, {}, [](auto, auto&) {}).exponents;
  EXPECT_EQ(e.ruleMet, row.met);
  if (row.periods != 0) {
    EXPECT_EQ(e.periods, row.periods);
    return;
  }
  EXPECT_LE(e.halfWidth, row.section.rule->precision * std::fabs(e.lambda1));
  // Not before: one period fewer as the most does not meet it.
  SectionSettings shorter = row.section;
  shorter.rule->maxPeriods = e.periods - 1;
  EXPECT_FALSE(RunOrbit(p, Method::exact, shorter, true, {}, [](auto, auto&) {}).exponents.ruleMet);
}

INSTANTIATE_TEST_SUITE_P(Table, StoppingRule, testing::ValuesIn(kRules), test::RowName);

TEST(StoppingRule, TheDefaultRuleAgreesWithAHighPrecisionReference) {
  // λ1 of the start-up circuit from a 50-digit integration over 100,000 periods: 0.05725 with
  // a 95% half-width of 0.00064.
  constexpr long double kReference = 0.05725L, kReferenceHalfWidth = 0.00064L;
  const Exponents e = RunOrbit(CircuitParams{}, Method::exact, {.rule = ExponentRule{}}, true, {},
                               [](auto, auto&) {})
                          .exponents;
  ASSERT_TRUE(e.ruleMet);
  EXPECT_LE(e.halfWidth, 0.02L * e.lambda1);
  EXPECT_NEAR(e.lambda1, kReference, e.halfWidth + kReferenceHalfWidth);
}

}  // namespace
}  // namespace chua
