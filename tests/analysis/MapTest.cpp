/*
 * Runs orbit-diagram and parameter-plane sweeps on small circuits and checks that their results do
 * not depend on how the work is split over threads or shards. Each result is flattened to a byte
 * string and stored under its index, so two whole runs compare with one map equality whatever
 * order the deliveries came in. The settings builders give a short base run that a test copies and
 * alters before starting it. The remaining tests cover the spacing and range of swept values,
 * faults, stopping, following an attractor, delivery order, the kept tail of samples and the test
 * for chaos.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "analysis/OrbitDiagram.h"
#include "analysis/ParameterPlane.h"

namespace chua {
namespace {

// An x87 long double holds its value in 10 bytes; the rest of its storage is padding with
// unspecified contents, so comparing sizeof bytes could fail on equal numbers. Unlike ==, this
// tells 0 from -0 and finds a NaN equal to itself when the payload matches.
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// Everything a value delivers, as bytes, so that two runs compare to the bit.
std::string Bytes(const CircuitResult& v) {
  // The index is left out because the maps carry it as their key. The value must stay first: the
  // follow test drops it with substr(10).
  std::string b;
  auto put = [&](long double x) { b.append(reinterpret_cast<const char*>(&x), 10); };
  put(v.value);
  for (const CircuitState& s : v.samples)
    for (long double x : {s.t, s.iL, s.vC, s.vin}) put(x);
  // No period is written as -1, so that it differs from any period found.
  b += std::to_string(v.period.value_or(-1));
  put(v.exponents.lambda1);
  put(v.exponents.lambda2);
  put(v.exponents.halfWidth);
  b += v.fault;
  return b;
}

// Borrows the other overload by placing y in the time field of a lone sample; the result is only
// good for comparing points with points.
std::string Bytes(const PlanePoint& p) {
  CircuitResult v;
  v.value = p.x;
  v.samples = {{p.y, 0, 0, 0}};
  v.period = p.period;
  v.exponents = p.exponents;
  v.fault = p.fault;
  return Bytes(v);
}

// The default circuit over F through its period-1, period-3 and chaotic ranges, quickly.
DiagramSettings Diagram(int threads) {
  DiagramSettings s;
  s.sweep = {&CircuitParams::F, 0.1L, 0.9L, 24};
  // Each value costs 60 + 40 = 100 periods and delivers 40 samples; the fault and stop tests count
  // on these numbers.
  s.section = {.transient = 60, .periods = 40};
  s.threads = threads;
  return s;
}

// For the trapezoidal rule pct sets the points a period is divided into, so a low count keeps the
// runs short. Accuracy matters little here, since runs are compared with each other.
const CircuitParams kCoarse{.pct = 201};

// The callback fills the map without a lock, so it needs deliveries that do not overlap. A run
// that ends in any way but finished fails the calling test.
std::map<std::uint64_t, std::string> RunDiagram(const DiagramSettings& s,
                                                const CircuitParams& p = kCoarse,
                                                Method method = Method::trapezoid) {
  std::map<std::uint64_t, std::string> out;
  EXPECT_EQ(
      OrbitDiagram(p, method, s, {}, [&](CircuitResult v) { out.emplace(v.index, Bytes(v)); }),
      RunEnd::finished);
  return out;
}

TEST(OrbitDiagram, IsTheSameToTheBitWhateverTheThreads) {
  const auto one = RunDiagram(Diagram(1));
  ASSERT_EQ(one.size(), 24u);
  for (int threads : {2, 3, 8}) EXPECT_EQ(RunDiagram(Diagram(threads)), one) << threads;
}

TEST(OrbitDiagram, ExactIsTheSameToTheBitWhateverTheThreads) {
  DiagramSettings s = Diagram(1);
  s.sweep.count = 60;
  const auto one = RunDiagram(s, {}, Method::exact);
  ASSERT_EQ(one.size(), 60u);
  for (int threads : {2, 5, 16}) {
    s.threads = threads;
    EXPECT_EQ(RunDiagram(s, {}, Method::exact), one) << threads;
  }
}

TEST(OrbitDiagram, ShardsTogetherAreTheWholeRun) {
  const auto whole = RunDiagram(Diagram(4));
  // 24 shards hold one value each, and 31 shards must leave at least 7 empty, which still have to
  // run and finish. Checking each first against the previous last rules out gaps and overlaps that
  // merge would hide by keeping the entry it already has.
  for (std::uint64_t n : {1u, 5u, 24u, 31u}) {
    std::map<std::uint64_t, std::string> joined;
    std::uint64_t next = 0;
    for (std::uint64_t k = 0; k < n; ++k) {
      DiagramSettings s = Diagram(3);
      s.items = ShardItems(24, k, n);
      EXPECT_EQ(s.items->first, next);  // contiguous, in order
      next = s.items->last;
      joined.merge(RunDiagram(s));
    }
    EXPECT_EQ(next, 24u);
    EXPECT_EQ(joined, whole) << n << " shards";
  }
}

TEST(OrbitDiagram, ValuesAreSpreadEvenlyAndEndExactlyOnTheLast) {
  const Sweep sweep{&CircuitParams::F, 0.1L, 0.9L, 9};
  EXPECT_TRUE(SameBits(SweepValue(sweep, 0), 0.1L));
  EXPECT_TRUE(SameBits(SweepValue(sweep, 8), 0.9L));
  EXPECT_NEAR(SweepValue(sweep, 4), 0.5L, 1e-18L);
  // A single value has no step to divide the range by, and is the first end.
  EXPECT_TRUE(SameBits(SweepValue({&CircuitParams::F, 2.0L, 3.0L, 1}, 0), 2.0L));
}

constexpr long double kMax = std::numeric_limits<long double>::max();

struct FitRow {
  const char* name;
  Sweep sweep;
  bool fits;
};

// The two ends are taken as they are, so up to two values fit any range. An inner value i needs
// width · i to be finite: over 0 to kMax, 3 values reach at most 1 · kMax, while 4 values reach 2
// · kMax and overflow. A million values over kMax/1e6 stay just below kMax.
const FitRow kFitRows[] = {
    {"Ordinary", {&CircuitParams::F, 0.5L, 0.7L, 101}, true},
    {"OneValueOfAnyRange", {&CircuitParams::F, -kMax, kMax, 1}, true},
    {"TwoValuesOfAnyRange", {&CircuitParams::F, -kMax, kMax, 2}, true},
    {"WidthBeyondTheRange", {&CircuitParams::F, -kMax, kMax, 3}, false},
    {"WidestThatSteps", {&CircuitParams::F, 0, kMax, 3}, true},
    {"WidthTimesStepsBeyond", {&CircuitParams::F, 0, kMax, 4}, false},
    {"ManyValuesOfAWideRange", {&CircuitParams::F, 0, kMax / 1e6L, 1000000}, true},
};

class SweepFitsTest : public testing::TestWithParam<FitRow> {};

// A sweep that fits gives finite values, checked value by value; one that does not would not.
TEST_P(SweepFitsTest, ExactlyWhenEveryValueIsFinite) {
  const Sweep& s = GetParam().sweep;
  EXPECT_EQ(SweepFits(s), GetParam().fits);
  bool allFinite = true;
  for (std::uint64_t i = 0; i < s.count; ++i)
    allFinite = allFinite && std::isfinite(SweepValue(s, i));
  EXPECT_EQ(allFinite, GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(Table, SweepFitsTest, testing::ValuesIn(kFitRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OrbitDiagram, AFaultingValueNamesItsFaultAndTheOthersGoOn) {
  DiagramSettings s = Diagram(4);
  // The values are 0, 0.25, 0.5, 0.75 and 1, so index 0 alone faults.
  s.sweep = {&CircuitParams::L, 0.0L, 1.0L, 5};  // L = 0 divides by zero
  std::map<std::uint64_t, CircuitResult> out;
  OrbitDiagram(kCoarse, Method::trapezoid, s, {},
               [&](CircuitResult v) { out.emplace(v.index, std::move(v)); });
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0].fault, "Floating point division by zero");
  for (std::uint64_t i = 1; i < 5; ++i) {
    EXPECT_EQ(out[i].fault, "") << i;
    EXPECT_EQ(out[i].samples.size(), 40u);
  }
}

TEST(OrbitDiagram, StopsPromptlyAndDeliversOnlyFinishedValues) {
  StopFlag stop;
  Progress progress;
  std::atomic<int> delivered{0};
  DiagramSettings s = Diagram(4);
  s.sweep.count = 400;
  const RunEnd end =
      OrbitDiagram(kCoarse, Method::trapezoid, s, {&stop, &progress}, [&](CircuitResult v) {
        EXPECT_EQ(v.samples.size(), 40u);
        // Equality makes the request once, on the third delivery. The bounds below leave room for
        // values already under way on the other threads.
        if (++delivered == 3) stop.Request();
      });
  EXPECT_EQ(end, RunEnd::stopped);
  EXPECT_LT(delivered.load(), 20);
  EXPECT_EQ(progress.Total(), 400u * 100u);
  // Total is 400 values of 100 periods, 40,000, so less than 8,000 periods may have been run: the
  // work itself must end early, not just the deliveries.
  EXPECT_LT(progress.Done(), progress.Total() / 5);
}

TEST(OrbitDiagram, FollowCarriesTheAttractorFromValueToValue) {
  // With one value repeated, following is one long run cut into pieces: the second value's
  // samples continue the first's after its end and another transient.
  DiagramSettings s;
  s.sweep = {&CircuitParams::F, 0.8L, 0.8L, 2};
  s.section = {.transient = 30, .periods = 20};
  s.follow = true;
  const CircuitParams p{.F = 0.8L, .pct = 201};
  std::vector<CircuitResult> values;
  OrbitDiagram(p, Method::trapezoid, s, {}, [&](CircuitResult v) { values.push_back(v); });
  ASSERT_EQ(values.size(), 2u);
  // With no transient, sample j of the long run is the state j periods after the start. The second
  // value's sample k comes after 30 + 20 periods of the first value and 30 of its own transient,
  // at index 80 + k; the highest needed is 99, within the 101 taken.
  std::optional<CircuitResult> longRun =
      AnalyseCircuit(p, Method::trapezoid, {.transient = 0, .periods = 101}, {}, {});
  ASSERT_TRUE(longRun);
  for (std::size_t k = 0; k < 20; ++k) {
    // Value 1 restarts the clock at 0, so only the states compare (the grid time drifts).
    const CircuitState& want = longRun->samples[30 + 20 + 30 + k];
    EXPECT_NEAR(values[1].samples[k].iL, want.iL, 1e-9L) << k;
    EXPECT_NEAR(values[1].samples[k].vC, want.vC, 1e-9L) << k;
  }
  // Independent values forget: the second equals the first.
  s.follow = false;
  std::map<std::uint64_t, std::string> independent = RunDiagram(s, p);
  // Skips the 10 bytes of the swept value and compares all the rest, sample times included, as
  // each value starts its clock anew.
  EXPECT_EQ(independent[0].substr(10), independent[1].substr(10));
}

// How far ahead of the values delivered without a gap a delivery ran, at most: what whoever
// writes them in order must hold.
class OrderGap {
 public:
  // prefix_ is the first index not yet delivered, so deliveries in order give a width of 1. For 0,
  // 2, 1 the widths are 1, 2 and 1: index 2 comes while 1 is missing, and once 1 arrives prefix_
  // moves on to 3. Indices must start at 0 and come once each, since an index well below prefix_
  // would wrap the unsigned difference.
  void Delivered(std::uint64_t index) {
    widest_ = std::max(widest_, index + 1 - prefix_);
    done_.insert(index);
    while (done_.contains(prefix_)) ++prefix_;
  }
  std::uint64_t Widest() const { return widest_; }

 private:
  std::set<std::uint64_t> done_;
  std::uint64_t prefix_ = 0, widest_ = 0;
};

struct OrderRow {
  const char* name;
  bool plane;
  int threads;
  std::uint64_t widest;  // the block: 64 values or 1024 points a thread
  friend void PrintTo(const OrderRow& r, std::ostream* os) { *os << r.name; }
};

constexpr OrderRow kOrderRows[] = {
    {"DiagramOnFourThreads", false, 4, 256},
    {"DiagramOnOneThread", false, 1, 64},
    {"PlaneOnFourThreads", true, 4, 4096},
};

class DeliveryOrderTest : public testing::TestWithParam<OrderRow> {};

TEST_P(DeliveryOrderTest, ValuesComeInBlocksSoThatWritingInOrderHoldsFew) {
  const OrderRow& row = GetParam();
  OrderGap gap;
  std::uint64_t delivered = 0;
  // Two periods a value keep these large sweeps cheap; only the order of delivery is looked at.
  const SectionSettings quick{.transient = 0, .periods = 2};
  if (row.plane) {
    PlaneSettings s;
    s.x = {&CircuitParams::F, 0.2L, 0.9L, 128};
    s.y = {&CircuitParams::w, 0.9L, 1.3L, 128};
    s.section = quick;
    s.threads = row.threads;
    ParameterPlane(kCoarse, Method::trapezoid, s, {}, [&](PlanePoint p) {
      gap.Delivered(p.index);
      ++delivered;
    });
  } else {
    DiagramSettings s = Diagram(row.threads);
    // The sweep must be larger than a block, or the bound would hold for any order: 1200 values
    // make four blocks of 256 and a part, and the plane's 16,384 points make four of 4096.
    s.sweep.count = 1200;
    s.section = quick;
    OrbitDiagram(kCoarse, Method::trapezoid, s, {}, [&](CircuitResult v) {
      gap.Delivered(v.index);
      ++delivered;
    });
  }
  EXPECT_EQ(delivered, row.plane ? 128u * 128u : 1200u);
  EXPECT_LE(gap.Widest(), row.widest);
}

INSTANTIATE_TEST_SUITE_P(Table, DeliveryOrderTest, testing::ValuesIn(kOrderRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnalyseCircuit, KeepsTheLastSamplesInOrderWhenToldHowMany) {
  const SectionSettings section{.transient = 10, .periods = 37};
  const std::optional<CircuitResult> all =
      AnalyseCircuit(kCoarse, Method::trapezoid, section, {}, {});
  ASSERT_TRUE(all && all->samples.size() == 37u);
  // The counts straddle the 37 samples there are: asking for 10 gives samples 27 to 36, and asking
  // for 100 gives all 37.
  for (std::size_t kept : {1u, 10u, 36u, 37u, 100u}) {
    const std::optional<CircuitResult> tail =
        AnalyseCircuit(kCoarse, Method::trapezoid, section, {}, {}, nullptr, kept);
    ASSERT_TRUE(tail);
    const std::size_t n = std::min<std::size_t>(kept, 37);
    ASSERT_EQ(tail->samples.size(), n);
    for (std::size_t k = 0; k < n; ++k)
      EXPECT_TRUE(SameBits(tail->samples[k].vC, all->samples[37 - n + k].vC)) << kept << " " << k;
    // The exponents must come from the whole run, however few samples are kept.
    EXPECT_TRUE(SameBits(tail->exponents.lambda1, all->exponents.lambda1));
  }
}

PlaneSettings Plane(int threads) {
  PlaneSettings s;
  s.x = {&CircuitParams::F, 0.2L, 0.9L, 6};
  s.y = {&CircuitParams::w, 0.9L, 1.3L, 5};
  s.section = {.transient = 40, .periods = 30};
  s.threads = threads;
  return s;
}

std::map<std::uint64_t, std::string> RunPlane(const PlaneSettings& s) {
  std::map<std::uint64_t, std::string> out;
  EXPECT_EQ(ParameterPlane(kCoarse, Method::trapezoid, s, {},
                           [&](PlanePoint p) { out.emplace(p.index, Bytes(p)); }),
            RunEnd::finished);
  return out;
}

TEST(ParameterPlane, IsTheSameToTheBitWhateverTheThreadsAndShards) {
  const auto one = RunPlane(Plane(1));
  ASSERT_EQ(one.size(), 30u);
  EXPECT_EQ(RunPlane(Plane(6)), one);
  std::map<std::uint64_t, std::string> joined;
  for (std::uint64_t k = 0; k < 4; ++k) {
    PlaneSettings s = Plane(2);
    // 30 points do not divide evenly by 4, so shards differ in size and cannot all begin at the
    // start of a row of 6.
    s.items = ShardItems(30, k, 4);
    joined.merge(RunPlane(s));
  }
  EXPECT_EQ(joined, one);
}

// The index is 6 · row + column, with x running fastest: 5 ends the first row, 6 begins the
// second, and 13 is column 1 of row 2, near F = 0.34 and w = 1.1.
TEST(ParameterPlane, PointsGoRowByRowOfEqualY) {
  std::map<std::uint64_t, PlanePoint> out;
  ParameterPlane(kCoarse, Method::trapezoid, Plane(3), {},
                 [&](PlanePoint p) { out.emplace(p.index, p); });
  ASSERT_EQ(out.size(), 30u);
  EXPECT_TRUE(SameBits(out[0].x, 0.2L) && SameBits(out[0].y, 0.9L));
  EXPECT_TRUE(SameBits(out[5].x, 0.9L) && SameBits(out[5].y, 0.9L));
  EXPECT_TRUE(SameBits(out[6].x, 0.2L) && SameBits(out[6].y, SweepValue(Plane(1).y, 1)));
  EXPECT_TRUE(SameBits(out[29].x, 0.9L) && SameBits(out[29].y, 1.3L));
  // Each point is the circuit it names, computed alone.
  CircuitParams c = kCoarse;
  // Uses the delivered x and y rather than recomputing them, so the lone run gets the same bits
  // and its exponent can be compared exactly.
  c.F = out[13].x;
  c.w = out[13].y;
  std::optional<CircuitResult> alone =
      AnalyseCircuit(c, Method::trapezoid, Plane(1).section, {}, {});
  ASSERT_TRUE(alone);
  EXPECT_EQ(alone->period, out[13].period);
  EXPECT_TRUE(SameBits(alone->exponents.lambda1, out[13].exponents.lambda1));
}

// The interval 0.05 ± 0.01 lies wholly above zero, whereas 0.05 ± 0.06 reaches down to -0.01 and
// so proves nothing. A period found rules chaos out even with the narrow interval.
TEST(ParameterPlane, ChaosNeedsNoPeriodAndAnExponentSurelyAboveZero) {
  Exponents e;
  e.lambda1 = 0.05L;
  e.halfWidth = 0.01L;
  EXPECT_TRUE(LooksChaotic(std::nullopt, e));
  EXPECT_FALSE(LooksChaotic(3, e));
  e.halfWidth = 0.06L;
  EXPECT_FALSE(LooksChaotic(std::nullopt, e));
}

}  // namespace
}  // namespace chua
