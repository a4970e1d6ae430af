#include <gtest/gtest.h>

#include <cmath>
#include <memory>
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

// The steps' exponentials from the unit ones, scaled, are those of the series summed with
// f and b themselves (as the grid's tables are): element by element, the same bits, over
// one step and two.
TEST_P(ExactSharingTest, ScaledExponentialsAreTheDirectSeries) {
  const SharingCase& c = GetParam();
  const long double tau = ExactFlow(c.p).Step();
  const std::shared_ptr<const UnitExponentials> unit = PrepareUnitExponentials(c.p, tau, 2);
  for (int r = 0; r < kPieces; ++r) {
    const std::vector<Propagator> scaled = ScaledPowers(*unit, c.p, r);
    const std::vector<Propagator> direct = PropagatorPowers(c.p, r, tau, 2);
    ASSERT_EQ(scaled.size(), direct.size());
    for (std::size_t k = 0; k < direct.size(); ++k) {
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 5; ++j)
          EXPECT_TRUE(Same(scaled[k].top[i][j], direct[k].top[i][j]))
              << "piece " << r << " power " << k + 1 << " element " << i << "," << j << ": "
              << scaled[k].top[i][j] << " against " << direct[k].top[i][j];
      EXPECT_TRUE(Same(scaled[k].cw, direct[k].cw));
      EXPECT_TRUE(Same(scaled[k].sw, direct[k].sw));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactSharingTest, testing::ValuesIn(kSharingCases), test::RowName);

}  // namespace
}  // namespace chua
