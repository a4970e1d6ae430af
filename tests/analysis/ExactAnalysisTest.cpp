#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/OrbitRun.h"
#include "analysis/Period.h"
#include "model/Sampler.h"

namespace chua {
namespace {

struct ExactRun {
  std::vector<CircuitState> samples;
  OrbitEnd end;
};

ExactRun RunExact(const CircuitParams& p, const SectionSettings& s) {
  ExactRun run;
  ExactSampler sampler(p, s.phase);
  run.end = RunSampled(sampler, s, true, {},
                       [&](std::uint64_t, const CircuitState& x) { run.samples.push_back(x); });
  return run;
}

struct CircuitRow {
  const char* name;
  friend void PrintTo(const CircuitRow& r, std::ostream* os) { *os << r.name; }
  CircuitParams p;
  std::optional<int> period;
  bool chaotic;
};

// The default circuit is chaotic; with F = 0.8 it settles on period 3, with F = 0.1 on 1.
constexpr CircuitRow kCircuits[] = {
    {"Chaotic", {}, std::nullopt, true},
    {"PeriodThree", {.F = 0.8L}, 3, false},
    {"PeriodOne", {.F = 0.1L}, 1, false},
};

class ExactExponents : public testing::TestWithParam<CircuitRow> {};

// Liouville: the frame's volume grows as exp(∫ trace A dt), so λ1 + λ2 is the time average of
// trace(A_r) along the trajectory, whatever the attractor.
TEST_P(ExactExponents, SumIsTheTimeAverageOfTheTrace) {
  const ExactRun run = RunExact(GetParam().p, {.transient = 200, .periods = 2000});
  const Exponents& e = run.end.exponents;
  ASSERT_TRUE(std::isfinite(e.traceMean));
  EXPECT_NEAR(e.lambda1 + e.lambda2, e.traceMean, 1e-13L * std::fabs(e.traceMean));
  // The average lies between the pieces' traces −R/L + m/C.
  const CircuitParams& p = GetParam().p;
  const long double outer = -p.R / p.L + p.m2 / p.C, central = -p.R / p.L + p.m1 / p.C;
  EXPECT_GE(e.traceMean, std::fmin(outer, central));
  EXPECT_LE(e.traceMean, std::fmax(outer, central));
}

TEST_P(ExactExponents, PeriodAndExponentTellPeriodicFromChaotic) {
  const ExactRun run = RunExact(GetParam().p, {.transient = 200, .periods = 2000});
  EXPECT_EQ(DetectPeriod(run.samples, {}), GetParam().period);
  const Exponents& e = run.end.exponents;
  if (GetParam().chaotic) {
    EXPECT_GT(e.lambda1 - e.halfWidth, 0.0L) << e.lambda1 << " ± " << e.halfWidth;
  } else {
    EXPECT_LT(e.lambda1 + e.halfWidth, 0.0L) << e.lambda1 << " ± " << e.halfWidth;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ExactExponents, testing::ValuesIn(kCircuits),
                         [](const auto& info) { return std::string(info.param.name); });

// The eigenvalues (tr ± √(tr² − 4·det))/2 of A = [[−R/L, −1/L], [1/C, m/C]], in MPFR.
long double Eigenvalue(const CircuitParams& p, int sign) {
  mpfr_t a11, a22, x, tr, disc;
  for (mpfr_t* v : {&a11, &a22, &x, &tr, &disc}) mpfr_init2(*v, 256);
  mpfr_set_ld(a11, -p.R, MPFR_RNDN);
  mpfr_set_ld(x, p.L, MPFR_RNDN);
  mpfr_div(a11, a11, x, MPFR_RNDN);
  mpfr_set_ld(a22, p.m1, MPFR_RNDN);
  mpfr_set_ld(x, p.C, MPFR_RNDN);
  mpfr_div(a22, a22, x, MPFR_RNDN);
  mpfr_add(tr, a11, a22, MPFR_RNDN);
  mpfr_mul(disc, a11, a22, MPFR_RNDN);  // det = a11·a22 + 1/(L·C)
  mpfr_set_ld(x, p.L, MPFR_RNDN);
  mpfr_set_ld(a11, p.C, MPFR_RNDN);
  mpfr_mul(x, x, a11, MPFR_RNDN);
  mpfr_ui_div(x, 1, x, MPFR_RNDN);
  mpfr_add(disc, disc, x, MPFR_RNDN);
  mpfr_mul_ui(disc, disc, 4, MPFR_RNDN);
  mpfr_sqr(x, tr, MPFR_RNDN);
  mpfr_sub(disc, x, disc, MPFR_RNDN);
  mpfr_sqrt(disc, disc, MPFR_RNDN);
  if (sign > 0)
    mpfr_add(tr, tr, disc, MPFR_RNDN);
  else
    mpfr_sub(tr, tr, disc, MPFR_RNDN);
  mpfr_div_ui(tr, tr, 2, MPFR_RNDN);
  const long double mu = mpfr_get_ld(tr, MPFR_RNDN);
  for (mpfr_t* v : {&a11, &a22, &x, &tr, &disc}) mpfr_clear(*v);
  return mu;
}

TEST(ExactExponents, OfALinearCircuitAreItsEigenvalues) {
  // One diode slope everywhere: a linear circuit, a stable node.
  const CircuitParams p{.L = 1, .C = 1, .R = 5, .m1 = -0.5L, .m2 = -0.5L};
  const SectionSettings s{.transient = 10, .periods = 2000};
  const ExactRun run = RunExact(p, s);
  const long double time = s.periods * (kTwoPi / p.w);
  EXPECT_NEAR(run.end.exponents.lambda1, Eigenvalue(p, +1), 2.0L / time);
  EXPECT_NEAR(run.end.exponents.lambda2, Eigenvalue(p, -1), 2.0L / time);
  // The trace is constant: its average is exact.
  EXPECT_NEAR(run.end.exponents.traceMean, -5.0L - 0.5L, 1e-15L);
}

TEST(ExactSection, SamplesSitOnTheExactTimes) {
  const CircuitParams p;
  const SectionSettings s{.transient = 7, .periods = 5, .phase = 2.0L};
  const ExactRun run = RunExact(p, s);
  ASSERT_EQ(run.samples.size(), 5u);
  const long double period = ExactFlow(p).Period();
  for (std::size_t k = 0; k < 5; ++k)
    EXPECT_EQ(run.samples[k].t, 2.0L / p.w + static_cast<long double>(7 + k) * period);
  // The end is the first whole period after the tangent's last period.
  EXPECT_EQ(run.end.last.t, 13.0L * period);
}

}  // namespace
}  // namespace chua
