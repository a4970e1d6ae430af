#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "model/Cosine.h"
#include "model/Exact.h"

namespace chua {
namespace {

using namespace exact;

// A deterministic stream of numbers in [−1, 1).
class Stream {
 public:
  long double Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<long double>(state_ >> 11) * 0x1p-52L - 1.0L;
  }

 private:
  std::uint64_t state_ = 12345;
};

// The state at each of `samples` evenly spaced times of [0, h], and the first sample
// outside the piece (or −1).
int FirstSampleOutside(const ExactFlow& flow, int piece, const long double* x, long double h,
                       int samples, long double* worstCurvature) {
  int outside = -1;
  for (int i = 1; i <= samples; ++i) {
    long double y[kStateSize], d1[kStateSize], d2[kStateSize];
    Evolve(flow.System(piece), x, h * i / samples, y);
    Derivative(flow.System(piece), y, d1);
    Derivative(flow.System(piece), d1, d2);
    *worstCurvature = std::fmax(*worstCurvature, std::fabs(d2[1]));
    if (outside < 0 && flow.Inside(piece, y[1]) < 0) outside = i;
  }
  return outside;
}

struct BoundCase {
  const char* name;
  CircuitParams p;
  friend void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }
};

const BoundCase kBoundCases[] = {
    {"Default", {}},
    {"Periodic", {.F = 1.2L}},
    {"SingularOuter", {.R = 2.5L}},
    {"FastSource", {.F = 3.0L, .w = 9.0L}},
    // A source far stronger than the circuit's own motion: the drive term of the bound.
    {"StrongSource", {.F = 1e4L}},
};

class ExactCrossingBoundTest : public testing::TestWithParam<BoundCase> {};

// States near a break point, moving slowly towards or along it: the search clears a step
// only when dense sampling finds no crossing in it, finds the first crossing that the
// sampling sees, and |vC''| never passes its bound.
TEST_P(ExactCrossingBoundTest, AgreesWithDenseSampling) {
  const CircuitParams& p = GetParam().p;
  const ExactFlow flow(p);
  const PieceSystem& central = flow.System(kCentral);
  Stream random;
  constexpr int kSamples = 2048;
  int crossings = 0, cleared = 0, doubleDips = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const bool upper = trial % 2 == 0;
    const long double level = upper ? p.E1 : -p.E1;
    // vC' = a10·iL + a11·vC (+ b): choose iL so that vC' is small, of either sign.
    long double x[kStateSize];
    x[1] = level + random.Next() * 1e-3L * (trial % 3);
    const long double rate = random.Next() * 0.05L;
    x[0] = (rate - central.a11 * x[1]) / central.a10;
    const long double phase = random.Next() * 3.14159L;
    x[2] = Cosine(phase);
    x[3] = Sine(phase);
    x[4] = 1.0L;
    if (flow.Inside(flow.PieceAt(x), x[1]) < 0) continue;
    const int piece = flow.PieceAt(x);
    const long double h = flow.Step();
    long double end[kStateSize];
    Evolve(flow.System(piece), x, h, end);
    long double worst = 0.0L;
    const int outside = FirstSampleOutside(flow, piece, x, h, kSamples, &worst);
    EXPECT_LE(worst, flow.CurvatureBound(piece) * (StateNorm(x) + flow.System(piece).drive * h));
    const auto c = flow.FirstCrossing(x, piece, 0.0L, x, h, end, false);
    if (outside < 0) {
      ++cleared;
      // A crossing the samples miss must be a shallow double dip between two samples.
      if (c) {
        ++doubleDips;
        EXPECT_GE(flow.Inside(piece, end[1]), 0.0L);
      }
      continue;
    }
    ++crossings;
    if (flow.Inside(piece, end[1]) >= 0) ++doubleDips;
    ASSERT_TRUE(c.has_value()) << "trial " << trial;
    EXPECT_GT(c->tau, h * (outside - 1) / kSamples - 1e-18L) << "trial " << trial;
    EXPECT_LE(c->tau, h * outside / kSamples) << "trial " << trial;
    // On a break point: the one it started near, or (a strong source crossing the central
    // piece within the step) the other.
    EXPECT_NEAR(std::fabs(c->x[1]), p.E1, 1e-17L * std::fabs(level));
  }
  RecordProperty("crossings", crossings);
  RecordProperty("cleared", cleared);
  RecordProperty("double_dips", doubleDips);
  EXPECT_GT(crossings, 20);
  EXPECT_GT(cleared, 20);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactCrossingBoundTest, testing::ValuesIn(kBoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct StartCase {
  const char* name;
  long double iL, vC, cosine;
  int piece;
  friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

// The default circuit: vC' = (iL + 0.7·vC)/0.37 in the central piece.
const StartCase kStartCases[] = {
    {"UpperBreakRising", 0.0L, 1.0L, 1.0L, kUpper},
    {"UpperBreakFalling", -1.0L, 1.0L, 1.0L, kCentral},
    {"UpperBreakAtRestCurvingUp", -0.7L, 1.0L, 1.0L, kUpper},
    {"UpperBreakAtRestCurvingDown", -0.7L, 1.0L, -1.0L, kCentral},
    {"LowerBreakFalling", 0.0L, -1.0L, 1.0L, kLower},
    {"LowerBreakRising", 1.0L, -1.0L, 1.0L, kCentral},
    {"LowerBreakAtRestCurvingDown", 0.7L, -1.0L, -1.0L, kLower},
    {"Inside", 0.0L, 0.5L, 1.0L, kCentral},
    {"Above", 0.0L, 1.5L, 1.0L, kUpper},
    {"Below", 0.0L, -1.5L, 1.0L, kLower},
};

class ExactStartTest : public testing::TestWithParam<StartCase> {};

TEST_P(ExactStartTest, StateOnABreakPointLeavesWhereItsFirstDerivativePoints) {
  const ExactFlow flow{CircuitParams{}};
  const StartCase& c = GetParam();
  const long double x[kStateSize] = {c.iL, c.vC, c.cosine, 0.0L, 1.0L};
  EXPECT_EQ(flow.PieceAt(x), c.piece);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactStartTest, testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chua
