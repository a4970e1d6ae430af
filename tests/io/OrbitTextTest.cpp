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

}  // namespace
}  // namespace chua
