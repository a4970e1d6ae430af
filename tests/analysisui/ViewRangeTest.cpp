/*
 * Checks the arithmetic between pixels and plotted values, the turning of a dragged rectangle into
 * a range, and the stepping back through zooms. The pixel and drag cases share one constant frame
 * with round steps, so each expected number can be worked out by hand. The zoom history needs no
 * frame: its ranges are only stored and compared.
 */
#include <gtest/gtest.h>

#include "render/ViewRange.h"

namespace chua {
namespace {

// An area of 101 × 51 pixels at (10, 20): pixel columns 10..110 and rows 20..70.
const PlotFrame kFrame{QRect(10, 20, 101, 51), {-2.0L, 3.0L, 0.0L, 10.0L}};

struct PixelCase {
  const char* name;
  QPointF pixel;
  long double x, y;
};

// The 101 columns span 100 steps for 5 units, 0.05 each, and the 51 rows 50 steps for 10 units,
// 0.2 each. Row 30 lies 40 steps above the bottom row 70, hence 40 × 0.2 = 8.
constexpr PixelCase kPixelCases[] = {
    {"BottomLeftIsTheMinimum", {10, 70}, -2.0L, 0.0L},
    {"TopRightIsTheMaximum", {110, 20}, 3.0L, 10.0L},
    {"CentreIsTheMiddle", {60, 45}, 0.5L, 5.0L},
    {"YGrowsUpwards", {10, 30}, -2.0L, 8.0L},
};

class PixelMappingTest : public testing::TestWithParam<PixelCase> {};

TEST_P(PixelMappingTest, PixelsMapToValuesAndBack) {
  const PixelCase& c = GetParam();
  EXPECT_DOUBLE_EQ(static_cast<double>(kFrame.XAt(c.pixel.x())), static_cast<double>(c.x));
  EXPECT_DOUBLE_EQ(static_cast<double>(kFrame.YAt(c.pixel.y())), static_cast<double>(c.y));
  EXPECT_DOUBLE_EQ(kFrame.PixelX(c.x), c.pixel.x());
  EXPECT_DOUBLE_EQ(kFrame.PixelY(c.y), c.pixel.y());
  EXPECT_TRUE(kFrame.Contains(c.pixel));
}

INSTANTIATE_TEST_SUITE_P(Frame, PixelMappingTest, testing::ValuesIn(kPixelCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DragCase {
  const char* name;
  QPointF a, b;
  bool accepted;
  ViewRange range;
};

// A corner outside the area is moved to its edge: (0, 0) counts as (10, 20), which gives -2 and
// 10. The refused rectangles are 2 columns wide and 1 row high.
const DragCase kDragCases[] = {
    {"EitherCornerFirst", {110, 20}, {60, 45}, true, {0.5L, 3.0L, 5.0L, 10.0L}},
    {"CutToTheArea", {0, 0}, {60, 45}, true, {-2.0L, 0.5L, 5.0L, 10.0L}},
    {"TooNarrowIsNoZoom", {60, 20}, {62, 70}, false, {}},
    {"TooFlatIsNoZoom", {10, 45}, {110, 46}, false, {}},
};

class DragTest : public testing::TestWithParam<DragCase> {};

TEST_P(DragTest, RectangleGivesTheRangeUnderIt) {
  const DragCase& c = GetParam();
  ViewRange range;
  ASSERT_EQ(kFrame.RangeOf(c.a, c.b, range), c.accepted);
  if (!c.accepted) return;
  EXPECT_DOUBLE_EQ(static_cast<double>(range.x0), static_cast<double>(c.range.x0));
  EXPECT_DOUBLE_EQ(static_cast<double>(range.x1), static_cast<double>(c.range.x1));
  EXPECT_DOUBLE_EQ(static_cast<double>(range.y0), static_cast<double>(c.range.y0));
  EXPECT_DOUBLE_EQ(static_cast<double>(range.y1), static_cast<double>(c.range.y1));
}

INSTANTIATE_TEST_SUITE_P(Frame, DragTest, testing::ValuesIn(kDragCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZoomHistoryTest, BackReturnsThroughTheZoomsToTheWholeRangeAndStops) {
  const ViewRange whole{0, 10, 0, 10}, first{2, 8, 1, 9}, second{3, 4, 2, 3};
  ZoomHistory zoom;
  zoom.Reset(whole);
  EXPECT_FALSE(zoom.CanGoBack());
  zoom.ZoomTo(first);
  zoom.ZoomTo(second);
  EXPECT_EQ(zoom.Current(), second);
  zoom.Back();
  EXPECT_EQ(zoom.Current(), first);
  zoom.Back();
  EXPECT_EQ(zoom.Current(), whole);
  EXPECT_FALSE(zoom.CanGoBack());
  zoom.Back();
  EXPECT_EQ(zoom.Current(), whole);
  zoom.ZoomTo(first);
  // Reset also drops the zoom made just before, so its argument becomes the new end of the way
  // back.
  zoom.Reset(second);
  EXPECT_FALSE(zoom.CanGoBack());
  EXPECT_EQ(zoom.Current(), second);
}

}  // namespace
}  // namespace chua
