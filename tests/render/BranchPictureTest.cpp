#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <ostream>
#include <vector>

#include "render/BranchPicture.h"
#include "tests/support/Pixels.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

constexpr QSize kSize(600, 400);
const PictureAxis kX{0.0L, 1.0L, QStringLiteral("F")};
const PictureAxis kY{-1.0L, 1.0L, QStringLiteral("vC")};

// The picture's plotting area and the pixel column and row of a world point, as drawn.
QRect Area() { return PlotArea(kSize, 0); }
int Column(long double x) {
  const QRect a = Area();
  return int((a.left() + 0.5) + double(x) * ((a.right() - 0.5) - (a.left() + 0.5)));
}
int Row(long double y) {
  const QRect a = Area();
  return int((a.bottom() - 0.5) + double((y + 1) / 2) * ((a.top() + 0.5) - (a.bottom() - 0.5)));
}

// Drawn without smoothing, so that a drawn pixel has exactly the branch's colour.
QImage Picture(const BranchDrawing& drawing) {
  QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawBranchPicture(painter, kSize, kX, kY, drawing);
  painter.end();
  return image;
}

// Whether column x has a pixel of `rgb` within two rows of row y.
bool Drawn(const QImage& image, int x, int y, QRgb rgb) {
  return test::CountPixels(image, rgb, QRect(x, y - 2, 1, 5)) > 0;
}

// The share of columns in [x0, x1] with the branch drawn at row y.
double Covered(const QImage& image, int x0, int x1, int y) {
  int n = 0;
  for (int x = x0; x <= x1; ++x) n += Drawn(image, x, y, test::Rgb(BranchColour()));
  return double(n) / (x1 - x0 + 1);
}

struct StretchCase {
  const char* name;
  friend void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.name; }
  std::vector<bool> stable;  // at x = 0, 0.5, 1 on the line y = 0.25
  bool leftSolid, rightSolid;
};

const StretchCase kStretchCases[] = {
    {"Stable", {true, true, true}, true, true},
    {"Unstable", {false, false, false}, false, false},
    {"LosesStability", {true, true, false}, true, false},
    {"GainsStability", {false, true, true}, false, true},
    // A segment is solid only when both its ends are stable.
    {"StableOnlyInTheMiddle", {false, true, false}, false, false},
};

class BranchStretchTest : public testing::TestWithParam<StretchCase> {};

TEST_P(BranchStretchTest, StableIsSolidAndUnstableHasGaps) {
  const StretchCase& c = GetParam();
  BranchDrawing drawing;
  drawing.lines.push_back({{0.0L, 0.5L, 1.0L}, {0.25L, 0.25L, 0.25L}, c.stable});
  const QImage image = Picture(drawing);
  const int y = Row(0.25L);
  // Away from the ends and the joint, where caps and joins could fill a gap.
  const double left = Covered(image, Column(0.05L), Column(0.45L), y);
  const double right = Covered(image, Column(0.55L), Column(0.95L), y);
  for (auto [covered, solid] : {std::pair{left, c.leftSolid}, std::pair{right, c.rightSolid}}) {
    if (solid) {
      EXPECT_EQ(covered, 1.0);
    } else {
      EXPECT_LT(covered, 0.8);  // gaps
      EXPECT_GT(covered, 0.3);  // but drawn
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BranchStretchTest, testing::ValuesIn(kStretchCases),
                         test::RowName);

TEST(BranchPicture, MarksEachBifurcationAtItsValueWithItsLabel) {
  BranchDrawing drawing;
  drawing.lines.push_back({{0.0L, 1.0L}, {-0.5L, -0.5L}, {true, true}});
  drawing.marks.push_back({0.3L, -0.5L, QStringLiteral("fold F=0.3")});
  drawing.marks.push_back({0.7L, 0.5L, QStringLiteral("grazing F=0.7")});
  const QImage image = Picture(drawing);
  const QRgb black = test::kBlackPixel;
  for (const BranchMark& m : drawing.marks) {
    const int x = Column(m.x), y = Row(m.y);
    // The ring's left and right sides, its inside left white, and the label beside it.
    EXPECT_TRUE(Drawn(image, x - 4, y, black) || Drawn(image, x - 5, y, black)) << m.x;
    EXPECT_TRUE(Drawn(image, x + 4, y, black) || Drawn(image, x + 3, y, black)) << m.x;
    EXPECT_EQ(image.pixel(x, y), test::kWhitePixel) << m.x;
    const QRect label(x + 6, y - 20, 80, 16);
    EXPECT_LT(test::CountPixels(image, test::kWhitePixel, label), label.width() * label.height() - 30)
        << m.x;
  }
  // No ring where there is no bifurcation.
  EXPECT_EQ(test::CountPixels(image, black, QRect(Column(0.5L) - 5, Row(-0.5L) - 5, 11, 11)), 0);
}

TEST(BranchPicture, OneLinePerPointOfTheOrbitAndAMarkAtTheBifurcation) {
  Branch branch;
  for (long double v : {0.0L, 0.5L, 1.0L}) {
    BranchPoint p;
    p.value = v;
    p.orbit.period = 2;
    p.orbit.points = {{0, 0.0L, 0.5L, 0}, {0, 0.0L, -0.5L, 0}};
    p.orbit.stable = v < 0.75L;
    branch.points.push_back(p);
  }
  branch.bifurcations.push_back({BifurcationKind::periodDoubling, 0.75L, {0, 0.0L, 0.5L, 0}, 1});
  const BranchDrawing drawing = DrawingOfBranch(branch, false, [](const Bifurcation& b) {
    return MarkLabel(QString::fromLatin1(BifurcationName(b.kind)), "F", b.value);
  });
  ASSERT_EQ(drawing.lines.size(), 2u);
  EXPECT_EQ(drawing.lines[1].y, (std::vector<long double>{-0.5L, -0.5L, -0.5L}));
  EXPECT_EQ(drawing.lines[0].stable, (std::vector<bool>{true, true, false}));
  ASSERT_EQ(drawing.marks.size(), 1u);
  EXPECT_EQ(drawing.marks[0].x, 0.75L);
  EXPECT_EQ(drawing.marks[0].y, 0.5L);
  EXPECT_EQ(drawing.marks[0].label, QStringLiteral("period-doubling F=0.75"));
  const QImage image = Picture(drawing);
  EXPECT_EQ(Covered(image, Column(0.05L), Column(0.45L), Row(-0.5L)), 1.0);
  EXPECT_LT(Covered(image, Column(0.55L), Column(0.95L), Row(-0.5L)), 0.8);
}

TEST(BranchPicture, ATableRowsMarkLiesOnItsSegmentAndAFoldOnTheNearerEnd) {
  BranchTable table;
  table.rows = {{0.5L, 0, 1.0L, true}, {0.6L, 0, 2.0L, false}, {0.55L, 0, 3.0L, false}};
  table.marks = {{"period-doubling", "F", 0.525L, 0, true}, {"fold", "F", 0.61L, 1, true},
                 {"grazing", "F", 0.55L, 1, false}};
  const BranchDrawing drawing = DrawingOfTable(table);
  ASSERT_EQ(drawing.lines.size(), 1u);
  EXPECT_EQ(drawing.lines[0].stable, (std::vector<bool>{true, false, false}));
  ASSERT_EQ(drawing.marks.size(), 3u);
  EXPECT_NEAR(drawing.marks[0].y, 1.25L, 1e-15L);
  EXPECT_EQ(drawing.marks[1].y, 2.0L);  // beyond the segment: at the row it follows
  EXPECT_EQ(drawing.marks[2].y, 3.0L);  // not located: at the next row
  EXPECT_EQ(drawing.marks[0].label, QStringLiteral("period-doubling F=0.525"));
}

TEST(ClosedOrbitPicture, TheOrbitOverTheAttractorWithRingsAtItsPoints) {
  QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QRect area = Area();
  std::vector<CircuitState> curve;
  for (long double y : {-0.5L, 0.5L, -0.5L}) curve.push_back({0, 0.5L, y, 0});
  DrawClosedOrbit(painter, area, kX, kY, {{0, 0.2L, 0.0L, 0}}, curve, {{0, 0.5L, -0.5L, 0}});
  painter.end();
  const int x = Column(0.5L);
  EXPECT_TRUE(Drawn(image, x, Row(0.0L), test::Rgb(BranchColour())));
  EXPECT_EQ(image.pixel(x, Row(-0.5L)), test::kWhitePixel);  // inside the ring
  EXPECT_TRUE(Drawn(image, x - 4, Row(-0.5L), test::kBlackPixel));
  EXPECT_NE(image.pixel(Column(0.2L), Row(0.0L)), test::kWhitePixel);  // the attractor's point
}

}  // namespace
}  // namespace chua
