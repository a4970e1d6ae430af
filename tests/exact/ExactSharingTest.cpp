#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/Exact.h"
#include "model/ExactPropagator.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

using namespace exact;

// The same long double, the sign of a zero included.
bool Same(long double a, long double b) { return a == b && std::signbit(a) == std::signbit(b); }

struct SharingCase {
  const char* name;
  CircuitParams like;  // the circuit of the flow shared
  CircuitParams p;     // the circuit of the new flow
  friend void PrintTo(const SharingCase& c, std::ostream* os) { *os << c.name; }
};

const SharingCase kSharingCases[] = {
    {"NewF", {}, {.F = 0.5734562628481355878L}},
    {"NegativeF", {}, {.F = -0.7L}},
    {"ZeroF", {}, {.F = 0.0L}},
    {"FromZeroF", {.F = 0.0L}, {.F = 0.9L}},
    {"NewE1", {}, {.E1 = 1.3L}},
    // Without a central piece the offset of the outer ones is (m2 − m1)·E1/C = 0.
    {"ZeroE1", {}, {.E1 = 0.0L}},
    {"FAndE1", {.F = 0.3L}, {.E1 = 0.6L, .F = 1.1L}},
    {"NewInitialState", {}, {.iL0 = 0.4L, .vC0 = -2.0L}},
    // Other values change the pieces' exponentials: the flow is prepared afresh.
    {"NewR", {}, {.R = 1.6L, .F = 0.8L}},
    {"NewW", {}, {.w = 1.2L}},
};

class ExactSharingTest : public testing::TestWithParam<SharingCase> {};

// A flow sharing another's preparation moves every state, its tangent, the trace integral
// and the pieces entered exactly as a freshly prepared one, over several periods.
TEST_P(ExactSharingTest, SharedFlowIsTheFreshFlowBitForBit) {
  const SharingCase& c = GetParam();
  const ExactFlow like(c.like);
  const ExactFlow shared(c.p, like);
  const ExactFlow fresh(c.p);
  ASSERT_TRUE(Same(shared.Period(), fresh.Period()));
  ASSERT_TRUE(Same(shared.Step(), fresh.Step()));
  const CircuitState starts[] = {InitialState(c.p), {0.0L, 1.9L, -2.9L, 0.0L}, {0.3L, -0.2L, 0.9L}};
  for (const CircuitState& s : starts) {
    Tangent Js, Jf;
    long double traceS = 0, traceF = 0;
    std::vector<int> piecesS, piecesF;
    CircuitState a = s, b = s;
    for (int k = 1; k <= 5; ++k) {
      const long double t = s.t + static_cast<long double>(k) * fresh.Period();
      a = shared.Advance(a, t, Js, &traceS, nullptr, &piecesS);
      b = fresh.Advance(b, t, Jf, &traceF, nullptr, &piecesF);
      ASSERT_TRUE(Same(a.t, b.t) && Same(a.iL, b.iL) && Same(a.vC, b.vC) && Same(a.vin, b.vin))
          << "period " << k;
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) ASSERT_TRUE(Same(Js.m[i][j], Jf.m[i][j])) << "period " << k;
      ASSERT_TRUE(Same(traceS, traceF));
      ASSERT_EQ(piecesS, piecesF);
    }
  }
}

// The step's exponentials from the unit ones, scaled, are those of the series summed with
// f and b themselves (as the grid's tables are): element by element, the same bits.
TEST_P(ExactSharingTest, ScaledExponentialsAreTheDirectSeries) {
  const SharingCase& c = GetParam();
  const long double tau = ExactFlow(c.p).Step();
  Propagator scaled[kPieces];
  ScaledPropagators(*PrepareUnitExponentials(c.p, tau), c.p, scaled);
  for (int r = 0; r < kPieces; ++r) {
    const Propagator direct = PropagatorPowers(c.p, r, tau, 1).front();
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 5; ++j)
        EXPECT_TRUE(Same(scaled[r].top[i][j], direct.top[i][j]))
            << "piece " << r << " element " << i << "," << j << ": " << scaled[r].top[i][j]
            << " against " << direct.top[i][j];
    EXPECT_TRUE(Same(scaled[r].cw, direct.cw));
    EXPECT_TRUE(Same(scaled[r].sw, direct.sw));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactSharingTest, testing::ValuesIn(kSharingCases), test::RowName);

}  // namespace
}  // namespace chua
