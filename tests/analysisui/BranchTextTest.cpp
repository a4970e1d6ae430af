/*
 * Checks two pure functions of the analysis UI without opening a window. The table-driven part
 * fills a Branch with bifurcations and compares the whole Portuguese line BifurcationsText gives,
 * while the single test builds a diagram request, one of its results and a state, and checks each
 * value BranchThrough carries into the branch request.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "analysisui/AnalysisRequest.h"
#include "analysisui/ValueLabels.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

using enum BifurcationKind;

struct ListCase {
  const char* name;
  // GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure
  // instead of the struct's bytes.
  friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
  std::vector<Bifurcation> bifurcations;
  Param param;
  const char* shown;
};

// Values are expected rounded to seven decimals without trailing zeros: 0.57345626… gives
// 0.5734563, and 1.25 stays 1.25. A false last field adds the "não localizada" note.
const ListCase kListCases[] = {
    {"None", {}, Param::F, "Bifurcações: nenhuma"},
    {"One", {{periodDoubling, 0.5734562628481355878L, {}, 3, true}}, Param::F,
     "Bifurcações: duplicação de período F=0.5734563"},
    {"InOrderWithTheParamsName",
     {{grazing, 0.41404755558830008599L, {}, 0, true}, {fold, 1.25L, {}, 4, true},
      {neimarkSacker, 0.64134488L, {}, 9, true}},
     Param::R, "Bifurcações: rasante R=0.4140476; dobra R=1.25; Neimark–Sacker R=0.6413449"},
    {"NotLocated", {{fold, 0.59L, {}, 2, false}}, Param::w,
     "Bifurcações: dobra w=0.59 (não localizada)"},
};

class BifurcationsTextTest : public testing::TestWithParam<ListCase> {};

TEST_P(BifurcationsTextTest, ListsKindAndValueInTheBranchsOrder) {
  Branch branch;
  branch.bifurcations = GetParam().bifurcations;
  // The expected texts hold accented letters and an en dash, so they must be decoded as UTF-8 to
  // compare equal.
  EXPECT_EQ(BifurcationsText(branch, GetParam().param), QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, BifurcationsTextTest, testing::ValuesIn(kListCases),
                         test::RowName);

// The branch through a diagram's point: its period, its sample as the guess, the diagram's
// range and phase, steps fine enough to draw a short range.
TEST(BranchThrough, TakesThePointsPeriodAndSampleAndTheDiagramsRange) {
  DiagramRequest r;
  r.param = Param::w;
  r.settings.sweep = {&CircuitParams::w, 1.0L, 1.2L, 50};
  r.settings.section.phase = 0.5L;
  CircuitResult v;
  v.value = 1.1L;
  v.period = 2;
  // The guess takes its iL and vC from the second and third members, 0.25 and -1.5, not from the
  // leading 3.0.
  const CircuitState sample{3.0L, 0.25L, -1.5L, 0.0L};
  const BranchRequest b = BranchThrough(r, v, sample);
  EXPECT_EQ(b.param, Param::w);
  EXPECT_EQ(b.value, 1.1L);
  EXPECT_EQ(b.guess.iL, 0.25L);
  EXPECT_EQ(b.guess.vC, -1.5L);
  EXPECT_EQ(b.settings.orbit.period, 2);
  EXPECT_EQ(b.settings.orbit.phase, 0.5L);
  EXPECT_EQ(b.settings.from, 1.0L);
  EXPECT_EQ(b.settings.to, 1.2L);
  // A hundredth of the range: (1.2 - 1.0) / 100 = 0.002. The tolerance is there because 1.2 has no
  // exact binary form, so the computed step may differ in its last bits.
  EXPECT_NEAR(b.settings.maxStep, 0.002L, 1e-18L);
  // A result without a period still gives a usable request, which falls back to period 1.
  v.period.reset();
  EXPECT_EQ(BranchThrough(r, v, sample).settings.orbit.period, 1);
}

}  // namespace
}  // namespace chua
