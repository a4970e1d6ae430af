/*
 * Checks the mapping from world values to pixels in two layers. ClampedPixel is tested alone on
 * limits, halves and non-finite values; then MakePlotScale is tested for the factors it derives
 * and for the pixels that PixelX and PixelY return through that same clamp. The ranges' ends must
 * land 5 pixels inside the area, also when a range is reversed. An empty range has no scale and
 * must throw a FloatError.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "model/FloatError.h"
#include "render/PlotScale.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

struct PixelCase {
  const char* name;
  friend void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }
  long double value;
  int pixel;
};

// NaN compares false with everything, so its result depends on how the clamp's comparisons are
// arranged; the table pins it to the negative limit.
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// clang-format off
constexpr PixelCase kPixelCases[] = {
    {"TwoAndAHalfToTwo", 2.5L, 2},
    {"ThreeAndAHalfToFour", 3.5L, 4},
    {"MinusTwoAndAHalfToMinusTwo", -2.5L, -2},
    {"HalfToZero", 0.5L, 0},
    {"MinusHalfToZero", -0.5L, 0},
    {"JustAboveHalfUp", 0.5000000001L, 1},
    {"LimitStays", 30000.0L, 30000},
    {"JustBelowLimitRoundsToIt", 29999.5L, 30000},
    {"BeyondLimitClamped", 30000.5L, 30000},
    {"FarBeyondClamped", 1e4000L, 30000},
    {"InfinityClamped", kInf, 30000},
    {"NegativeLimitStays", -30000.0L, -30000},
    {"BelowNegativeLimitClamped", -30000.5L, -30000},
    {"NegativeInfinityClamped", -kInf, -30000},
    {"NaNToNegativeLimit", kNaN, -30000},
};
// clang-format on

class ClampedPixelTest : public testing::TestWithParam<PixelCase> {};

// The clamp has to come first: 1e4000 or infinity has no int value to round to. Halves go to the
// even neighbour, so 2.5 gives 2 but 3.5 gives 4.
TEST_P(ClampedPixelTest, ClampsThenRoundsHalfToEven) {
  EXPECT_EQ(ClampedPixel(GetParam().value), GetParam().pixel);
}

INSTANTIATE_TEST_SUITE_P(Values, ClampedPixelTest, testing::ValuesIn(kPixelCases), test::RowName);

// The unit scale of a 20-pixel side over a range of 10: pixel = world + 5, so the world value
// reaches the rounding and the clamp through the scale's own arithmetic.
TEST(PlotScaleTest, PixelsGoThroughClampAndRounding) {
  // The two 5-pixel margins leave 20 − 10 = 10 pixels for 10 units, hence ax = 1, and world 0 lies
  // on the left margin, hence bx = 5.
  const PlotScale s = MakePlotScale({0.0L, 10.0L}, {10.0L, 0.0L}, QSize(20, 20));
  EXPECT_EQ(s.ax, 1.0L);
  EXPECT_EQ(s.bx, 5.0L);
  // −2.5 + 5 = 2.5 goes to 2, −1.5 + 5 = 3.5 to 4, and −7.5 + 5 = −2.5 to −2.
  EXPECT_EQ(s.PixelX(-2.5L), 2);
  EXPECT_EQ(s.PixelX(-1.5L), 4);
  EXPECT_EQ(s.PixelX(-7.5L), -2);
  EXPECT_EQ(s.PixelX(1e10L), 30000);
  EXPECT_EQ(s.PixelX(-1e10L), -30000);
  // The reversed vertical range from 10 down to 0, with 10 − H = −10, gives ay = 1 and by = 5.
  EXPECT_EQ(s.ay, 1.0L);
  EXPECT_EQ(s.by, 5.0L);
  EXPECT_EQ(s.PixelY(-2.5L), 2);
  EXPECT_EQ(s.PixelY(-1.5L), 4);
}

// A range, an area and the pixels they must give. Reversed ranges have min above max, yet min
// still belongs to the left or bottom margin.
struct ScaleCase {
  const char* name;
  friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
  Range x;
  Range y;
  QSize size;
  // The pixels of x.min, x.max, 0 on the horizontal axis and y.max, y.min, 0 on the vertical.
  int xminColumn, xmaxColumn, originColumn;
  int ymaxRow, yminRow, originRow;
};

// clang-format off
constexpr ScaleCase kScaleCases[] = {
    {"EulerWindowDefault", {-5.0L, 5.0L}, {-5.0L, 5.0L}, QSize(358, 326), 5, 353, 179, 5, 321,
     163},
    // The unrounded origin lies on 179.5 and 163.5 here: the halves go to the even pixel.
    {"TrapezoidWindowDefault", {-5.0L, 5.0L}, {-5.0L, 5.0L}, QSize(359, 327), 5, 354, 180, 5,
     322, 164},
    {"ReversedHorizontal", {5.0L, -5.0L}, {-5.0L, 5.0L}, QSize(358, 326), 5, 353, 179, 5, 321,
     163},
    {"ReversedVertical", {-5.0L, 5.0L}, {5.0L, -5.0L}, QSize(358, 326), 5, 353, 179, 5, 321,
     163},
    {"TimeHorizontal", {0.0L, 571.1986642890533L}, {-5.0L, 5.0L}, QSize(358, 326), 5, 353, 5,
     5, 321, 163},
    {"TimeVertical", {-5.0L, 5.0L}, {0.0L, 571.1986642890533L}, QSize(358, 326), 5, 353, 179,
     5, 321, 321},
};
// clang-format on

class PlotScaleCaseTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(PlotScaleCaseTest, EndsOnTheMarginsAndOriginWhereExpected) {
  const ScaleCase& c = GetParam();
  // For 358 × 326 and −5 to 5, a unit is 348 / 10 = 34.8 columns and 316 / 10 = 31.6 rows, so the
  // origin lies at 5 + 174 = 179 and 5 + 158 = 163.
  const PlotScale s = MakePlotScale(c.x, c.y, c.size);
  EXPECT_EQ(s.PixelX(c.x.min), c.xminColumn);
  EXPECT_EQ(s.PixelX(c.x.max), c.xmaxColumn);
  EXPECT_EQ(s.PixelX(0.0L), c.originColumn);
  EXPECT_EQ(s.PixelY(c.y.max), c.ymaxRow);
  EXPECT_EQ(s.PixelY(c.y.min), c.yminRow);
  EXPECT_EQ(s.PixelY(0.0L), c.originRow);
}

INSTANTIATE_TEST_SUITE_P(Ranges, PlotScaleCaseTest, testing::ValuesIn(kScaleCases), test::RowName);

// Swapping the ends keeps the origin's row and turns the sign of the slope, so the same value lies
// equally far on the other side of the origin before rounding.
TEST(PlotScaleTest, ReversedRangeMirrorsTheAxis) {
  const PlotScale up = MakePlotScale({-5.0L, 5.0L}, {-5.0L, 5.0L}, QSize(358, 326));
  const PlotScale down = MakePlotScale({-5.0L, 5.0L}, {5.0L, -5.0L}, QSize(358, 326));
  EXPECT_EQ(up.PixelY(1.0L), 131);    // 163 − 31.6, rounded
  EXPECT_EQ(down.PixelY(1.0L), 195);  // 163 + 31.6, rounded
}

struct EmptyRangeCase {
  const char* name;
  friend void PrintTo(const EmptyRangeCase& c, std::ostream* os) { *os << c.name; }
  Range x;
  Range y;
  QSize size;
  const char* message;
};

// The range's width is the divisor. A side of 358 leaves 348 / 0, a division by zero; a side of 10
// leaves nothing between the margins, so 0 / 0 is an invalid operation. A negative zero as one end
// changes neither result.
constexpr EmptyRangeCase kEmptyRangeCases[] = {
    {"EmptyHorizontal",
     {0.0L, 0.0L},
     {-5.0L, 5.0L},
     QSize(358, 326),
     "Floating point division by zero"},
    {"EmptyVertical",
     {-5.0L, 5.0L},
     {-0.0L, 0.0L},
     QSize(358, 326),
     "Floating point division by zero"},
    {"EmptyHorizontalTenWide",
     {-0.0L, 0.0L},
     {-5.0L, 5.0L},
     QSize(10, 326),
     "Invalid floating point operation"},
    {"EmptyVerticalTenHigh",
     {-5.0L, 5.0L},
     {0.0L, 0.0L},
     QSize(358, 10),
     "Invalid floating point operation"},
};

class EmptyRangeTest : public testing::TestWithParam<EmptyRangeCase> {};

TEST_P(EmptyRangeTest, FailsWithTheFault) {
  const EmptyRangeCase& c = GetParam();
  // The call sits in a lambda because the matcher has to run it itself to catch the exception.
  EXPECT_THAT([&] { MakePlotScale(c.x, c.y, c.size); },
              testing::ThrowsMessage<FloatError>(testing::StrEq(c.message)));
}

INSTANTIATE_TEST_SUITE_P(Ranges, EmptyRangeTest, testing::ValuesIn(kEmptyRangeCases),
                         test::RowName);

}  // namespace
}  // namespace chua
