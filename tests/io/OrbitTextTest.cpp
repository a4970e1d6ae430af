#include <gtest/gtest.h>

#include <string>

#include "io/OrbitText.h"

namespace chua {
namespace {

struct LineCase {
  const char* name;
  Bifurcation b;
  const char* line;
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

const LineCase kLineCases[] = {
    {"Located", {BifurcationKind::periodDoubling, 0.5L, {}, 3, true},
     "# bifurcation period-doubling F=0.5\n"},
    {"NotLocated", {BifurcationKind::grazing, -1.25L, {}, 3, false},
     "# bifurcation grazing before F=-1.25 (not located)\n"},
    {"Fold", {BifurcationKind::fold, 0.1L, {}, 0, true},
     "# bifurcation fold F=0.100000000000000000001\n"},
    {"NeimarkSacker", {BifurcationKind::neimarkSacker, 2.0L, {}, 0, true},
     "# bifurcation neimark-sacker F=2\n"},
};

class BifurcationLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(BifurcationLineTest, NamesTheKindAndTheValue) {
  EXPECT_EQ(BifurcationLine(GetParam().b, "F"), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Cases, BifurcationLineTest, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A branch row: the value, the first point, both multipliers, stability and itinerary.
TEST(BranchRow, HoldsThePointsFigures) {
  BranchPoint point;
  point.value = 0.5L;
  point.orbit.points = {{0.0L, 1.5L, -2.0L, 0.0L}};
  point.orbit.multipliers[0].value = {-0.25L, 0.5L};
  point.orbit.multipliers[1].value = {-0.25L, -0.5L};
  point.orbit.stable = true;
  point.orbit.itinerary = "CU";
  EXPECT_EQ(BranchRow(point), "0.5,1.5,-2,-0.25,0.5,-0.25,-0.5,yes,CU\n");
}

// A curve's row: both values, then the orbit's figures as a branch's row; its first line.
TEST(CurveRow, HoldsBothValuesAndThePointsFigures) {
  CurvePoint point;
  point.x = 0.5L;
  point.y = 1.125L;
  point.orbit.points = {{0.0L, 1.5L, -2.0L, 0.0L}};
  point.orbit.multipliers[0].value = {-1.0L, 0.0L};
  point.orbit.multipliers[1].value = {0.125L, 0.0L};
  point.orbit.itinerary = "CUCL";
  EXPECT_EQ(CurveRow(point), "0.5,1.125,1.5,-2,-1,0,0.125,0,no,CUCL\n");
  EXPECT_EQ(CurveLine(BifurcationKind::periodDoubling, 2, "F", "w"),
            "# curve period-doubling period 2 x=F y=w\n");
}

TEST(SwitchLine, NamesTheDoublingAndTheNewPeriod) {
  const Bifurcation b{BifurcationKind::periodDoubling, 0.75L, {}, 3, true};
  EXPECT_EQ(SwitchLine(b, "F", 4), "# switch period-doubling F=0.75 period 4\n");
}

}  // namespace
}  // namespace chua
