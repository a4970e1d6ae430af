#include <gtest/gtest.h>

#include <string>

#include "io/OrbitText.h"

namespace chua {
namespace {

struct LineCase {
  const char* name;
  Bifurcation b;
  const char* line;
  // GoogleTest finds this by argument-dependent lookup, so a failure shows the case's name and not
  // the bytes of the struct.
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

// The fold case fixes the precision: 0.1L in an 80-bit long double lies slightly above 0.1, and 21
// significant digits show it as 0.100000000000000000001. A platform with another long double would
// print other digits. The number after the empty braces, 3 in two cases, never reaches the line,
// while a false last field adds "before" and "(not located)".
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
  // The row takes the second and third numbers, 1.5 and -2, and leaves out the outer two, which
  // are 0 here.
  point.orbit.points = {{0.0L, 1.5L, -2.0L, 0.0L}};
  point.orbit.multipliers[0].value = {-0.25L, 0.5L};
  point.orbit.multipliers[1].value = {-0.25L, -0.5L};
  point.orbit.stable = true;
  point.orbit.itinerary = "CU";
  EXPECT_EQ(BranchRow(point), "0.5,1.5,-2,-0.25,0.5,-0.25,-0.5,yes,CU\n");
}

}  // namespace
}  // namespace chua

namespace chua {
namespace {

constexpr char kRow0[] = "0.5,0.1,1.5,0.3,0,0.2,0,yes,U\n";
constexpr char kRow1[] = "0.6,0.2,1.7,-1.2,0,0.1,0,no,U\n";

std::string BranchText(std::initializer_list<const char*> lines) {
  std::string text(kBranchColumns);
  for (const char* line : lines) text += line;
  return text;
}

// The rows and bifurcation lines `continue` writes read back as they were written.
TEST(ParseBranchText, ReadsRowsAndTheBifurcationsAfterThem) {
  // Nothing sets b's stability, so the test also relies on its default being false, which must
  // come back as not stable.
  BranchPoint a, b;
  a.value = 0.5L;
  a.orbit.points = {{0, 0.1L, 1.5L, 0}};
  a.orbit.stable = true;
  b.value = 0.625L;
  b.orbit.points = {{0, -0.25L, 1.75L, 0}};
  const std::string text = std::string(kBranchColumns) + BranchRow(a) +
                           BifurcationLine({BifurcationKind::periodDoubling, 0.5625L, {}, 0, true},
                                           "F") +
                           BranchRow(b) +
                           BifurcationLine({BifurcationKind::grazing, 0.625L, {}, 1, false}, "F");
  const BranchTable table = ParseBranchText(text);
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[0].value, 0.5L);
  EXPECT_EQ(table.rows[0].iL, 0.1L);
  EXPECT_EQ(table.rows[0].vC, 1.5L);
  EXPECT_TRUE(table.rows[0].stable);
  EXPECT_EQ(table.rows[1].iL, -0.25L);
  EXPECT_FALSE(table.rows[1].stable);
  ASSERT_EQ(table.marks.size(), 2u);
  EXPECT_EQ(table.marks[0].kind, "period-doubling");
  EXPECT_EQ(table.marks[0].name, "F");
  EXPECT_EQ(table.marks[0].value, 0.5625L);
  // An index into rows, not a count: the first mark stands after row 0, and the one that ends the
  // text stands after row 1.
  EXPECT_EQ(table.marks[0].after, 0u);
  EXPECT_TRUE(table.marks[0].located);
  EXPECT_EQ(table.marks[1].kind, "grazing");
  EXPECT_EQ(table.marks[1].after, 1u);
  EXPECT_FALSE(table.marks[1].located);
}

struct BadBranchCase {
  const char* name;
  std::string text;
  const char* message;
  friend void PrintTo(const BadBranchCase& c, std::ostream* os) { *os << c.name; }
};

const BadBranchCase kBadBranchCases[] = {
    {"Empty", "", "line 1: not the columns of a branch"},
    {"OtherColumns", "value,iL\n0.5,0.1\n", "line 1: not the columns of a branch"},
    {"NoRows", BranchText({}), "a branch without rows"},
    {"BifurcationFirst", BranchText({"# bifurcation fold F=0.5\n", kRow0}),
     "line 2: a bifurcation before any row"},
    {"UnknownKind", BranchText({kRow0, "# bifurcation cusp F=0.5\n"}),
     "line 3: not a bifurcation line"},
    {"NoValueName", BranchText({kRow0, "# bifurcation fold =0.5\n"}),
     "line 3: not a bifurcation line"},
    {"BadValue", BranchText({kRow0, "# bifurcation fold F=x\n"}), "line 3: not a number: x"},
    {"ShortRow", BranchText({"0.5,0.1,1.5\n"}), "line 2: not a row of a branch"},
    {"BadStability", BranchText({"0.5,0.1,1.5,0.3,0,0.2,0,maybe,U\n"}),
     "line 2: not a row of a branch"},
    {"BadNumber", BranchText({kRow0, "0.6,0.2,1.7e,-1.2,0,0.1,0,no,U\n"}),
     "line 3: not a number: 1.7e"},
    {"NoLineEnd", BranchText({kRow0, "0.6,0.2,1.7,-1.2,0,0.1,0,no,U"}), "line 3: no line end"},
};

class BadBranchTextTest : public testing::TestWithParam<BadBranchCase> {};

TEST_P(BadBranchTextTest, IsRefusedWithTheLine) {
  // Without an exception, ADD_FAILURE records the failure and the test ends normally. An exception
  // that is no runtime_error passes the handler, and GoogleTest reports it as a failure too.
  try {
    ParseBranchText(GetParam().text);
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadBranchTextTest, testing::ValuesIn(kBadBranchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseBranchText, KeepsARowAfterTheLastBifurcationAndRowsWithUnlocatedMarks) {
  const BranchTable table = ParseBranchText(
      BranchText({kRow0, "# bifurcation fold before F=0.6 (not located)\n", kRow1}));
  ASSERT_EQ(table.rows.size(), 2u);
  ASSERT_EQ(table.marks.size(), 1u);
  EXPECT_FALSE(table.marks[0].located);
  EXPECT_EQ(table.marks[0].value, 0.6L);
}

}  // namespace
}  // namespace chua
