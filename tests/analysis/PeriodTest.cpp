#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/OrbitDiagram.h"
#include "analysis/Period.h"

namespace chua {
namespace {

// A section of n samples whose k-th sample is f(k).
template <class F>
std::vector<CircuitState> Samples(int n, F f) {
  std::vector<CircuitState> s;
  for (int k = 0; k < n; ++k) s.push_back(f(k));
  return s;
}

CircuitState Cycle(int k, int p, long double scale = 1.0L, long double noise = 0.0L) {
  // p distinct points on a circle, with a small deterministic wobble.
  const long double a = 6.283185307179586L * (k % p) / p + 0.3L;
  const long double wobble = noise * std::sin(1.7L * k);
  return {0, scale * (std::cos(a) + wobble), scale * (std::sin(a) - wobble), 0};
}

struct PeriodRow {
  const char* name;
  friend void PrintTo(const PeriodRow& r, std::ostream* os) { *os << r.name; }
  std::vector<CircuitState> samples;
  PeriodSettings settings;
  std::optional<int> period;
};

std::vector<PeriodRow> PeriodRows() {
  return {
      {"FixedPoint", Samples(40, [](int k) { return Cycle(k, 1); }), {}, 1},
      {"PeriodTwo", Samples(40, [](int k) { return Cycle(k, 2); }), {}, 2},
      {"PeriodSeven", Samples(40, [](int k) { return Cycle(k, 7); }), {}, 7},
      {"PeriodSixWithinTolerance",
       Samples(60, [](int k) { return Cycle(k, 6, 1.0L, 1e-8L); }),
       {},
       6},
      {"WobbleBeyondTolerance",
       Samples(60, [](int k) { return Cycle(k, 6, 1.0L, 1e-5L); }),
       {},
       std::nullopt},
      // The tolerance scales with the section: the same wobble on a large attractor passes.
      {"ToleranceRelativeToSize",
       Samples(60, [](int k) { return Cycle(k, 6, 1000.0L, 1e-8L); }),
       {},
       6},
      {"LongerThanMaxPeriod",
       Samples(80, [](int k) { return Cycle(k, 9); }),
       {8, 1e-6L},
       std::nullopt},
      {"AtMostHalfTheSamples", Samples(10, [](int k) { return Cycle(k, 6); }), {}, std::nullopt},
      // The last half's samples are compared with those p before them, so a transient must
      // have ended p samples before the last half.
      {"TransientEndsPBeforeTheLastHalf",
       Samples(40, [](int k) { return k < 17 ? Cycle(k, 5, 3.0L) : Cycle(k, 3); }),
       {},
       3},
      {"TransientTooLate",
       Samples(40, [](int k) { return k < 18 ? Cycle(k, 5, 3.0L) : Cycle(k, 3); }),
       {},
       std::nullopt},
      {"OnTheOrigin", Samples(20, [](int) { return CircuitState{}; }), {}, 1},
      {"Chaotic",
       Samples(200,
               [](int k) {
                 long double x = 0.3L;
                 for (int i = 0; i <= k; ++i) x = 3.9L * x * (1 - x);
                 return CircuitState{0, x, 1 - x, 0};
               }),
       {},
       std::nullopt},
      {"NoSample", {}, {}, std::nullopt},
  };
}

class PeriodTable : public testing::TestWithParam<PeriodRow> {};

TEST_P(PeriodTable, FindsTheSmallestReturn) {
  const PeriodRow& row = GetParam();
  EXPECT_EQ(DetectPeriod(row.samples, row.settings), row.period);
}

INSTANTIATE_TEST_SUITE_P(Table, PeriodTable, testing::ValuesIn(PeriodRows()),
                         [](const auto& info) { return std::string(info.param.name); });

// Circuits whose motion is plain to see: the default circuit with a weak source settles on a
// period-1 orbit, with F = 0.8 on period 3, and the default circuit itself is chaotic.
struct CircuitRow {
  const char* name;
  friend void PrintTo(const CircuitRow& r, std::ostream* os) { *os << r.name; }
  CircuitParams p;
  Method method;
  std::optional<int> period;
};

constexpr CircuitRow kCircuits[] = {
    {"WeakSourceEuler", {.F = 0.1L, .pontos = 2001}, Method::euler, 1},
    {"WeakSourceTrapezoid", {.F = 0.1L}, Method::trapezoid, 1},
    {"PeriodThreeTrapezoid", {.F = 0.8L}, Method::trapezoid, 3},
    {"PeriodThreeEuler", {.F = 0.8L, .pontos = 2001}, Method::euler, 3},
    {"ChaoticTrapezoid", {}, Method::trapezoid, std::nullopt},
};

class CircuitPeriod : public testing::TestWithParam<CircuitRow> {};

TEST_P(CircuitPeriod, IsRecognisedAndHoldsOverALongerRun) {
  const CircuitRow& row = GetParam();
  SectionSettings section{.transient = 200, .periods = 100};
  std::optional<CircuitResult> v = AnalyseCircuit(row.p, row.method, section, {}, {});
  ASSERT_TRUE(v);
  EXPECT_EQ(v->period, row.period);
  // Brute force: four times as many samples, every one of them compared, tell the same.
  section.periods = 400;
  std::optional<CircuitResult> longer = AnalyseCircuit(row.p, row.method, section, {}, {});
  ASSERT_TRUE(longer);
  const std::vector<CircuitState>& s = longer->samples;
  const int p = row.period.value_or(0);
  for (int q = 1; q <= 32; ++q) {
    long double size = 0, worst = 0;
    for (std::size_t k = 0; k < s.size(); ++k) {
      size = std::max({size, std::fabs(s[k].iL), std::fabs(s[k].vC)});
      if (k >= static_cast<std::size_t>(q))
        worst =
            std::max({worst, std::fabs(s[k].iL - s[k - q].iL), std::fabs(s[k].vC - s[k - q].vC)});
    }
    const bool returns = worst <= 1e-6L * size;
    EXPECT_EQ(returns, p > 0 && q % p == 0) << "q = " << q;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CircuitPeriod, testing::ValuesIn(kCircuits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chua
