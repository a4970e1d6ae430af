/*
 * Checks how analysis pictures choose and label axis ticks, and that dots drawn in batches match
 * dots drawn in one call. The tick tests run TickValues and LabelAxis over a table of ranges, from
 * neighbouring long doubles to the whole type, then pin exact results for a few chosen axes. The
 * dot tests paint the same points twice on equal canvases, once through the code under test and
 * once with a single drawPoints, and compare the images pixel for pixel. The reference painting
 * therefore has to use the same mapping, pen, clip and render hints as the tested code.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <set>
#include <vector>

#include "render/AnalysisPicture.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

constexpr long double kMax = std::numeric_limits<long double>::max();
constexpr long double kTiny = std::numeric_limits<long double>::denorm_min();

struct TickCase {
  const char* name;
  // googletest finds this by argument-dependent lookup and prints the row's name in messages
  // instead of its raw bytes.
  friend void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }
  long double min, max;
  std::size_t fewest;  // at least this many ticks
};

// Where the ends are neighbouring long doubles no value lies between them, so a minimum of 2 means
// that both ends must be ticks.
const TickCase kTickCases[] = {
    {"UnitRange", 0.0L, 1.0L, 5},
    {"SingleValue", 0.6L, 0.6L, 1},
    {"EndsOneBitApart", 0.6L, std::nextafter(0.6L, 1.0L), 2},
    {"FewLastDigitSteps", 0.6L, 0.6000000000000000001L, 2},
    {"NegativeEndsOneBitApart", -1e10L, std::nextafter(-1e10L, 0.0L), 2},
    {"NegativeRange", -3.7L, -3.2L, 4},
    {"WholeLongDoubleRange", -kMax, kMax, 2},
    {"ZeroToLargest", 0.0L, kMax, 2},
    {"HugeNarrow", 1e4000L, 1.0000001e4000L, 4},
    {"LargeAndFewUnitsWide", 1e20L, 1e20L + 1e5L, 4},
    {"Subnormals", kTiny, 40 * kTiny, 2},
    {"SmallestNormals", 1e-4930L, 3e-4930L, 4},
    {"AcrossZeroFromTiny", -1e-300L, 1e300L, 3},
    {"RelativeZoomLimit", 0.6L, 0.6L * (1 + 1e-15L), 4},
};

class TickValuesTest : public testing::TestWithParam<TickCase> {};

TEST_P(TickValuesTest, FewIncreasingTicksInsideTheRange) {
  const TickCase& c = GetParam();
  const std::vector<long double> ticks = TickValues(c.min, c.max);
  ASSERT_GE(ticks.size(), c.fewest);
  EXPECT_LE(ticks.size(), 15u);
  // One hundred-millionth of the width. Each end is halved before subtracting because kMax -
  // (-kMax) would overflow, while kMax / 2 + kMax / 2 is just kMax.
  const long double slack = (c.max / 2 - c.min / 2) * 2e-8L;
  for (std::size_t k = 0; k < ticks.size(); ++k) {
    // Needed beside the bounds: for a range ending at kMax, c.max + slack is itself infinite and
    // would let an infinite tick pass.
    EXPECT_TRUE(std::isfinite(ticks[k])) << k;
    EXPECT_GE(ticks[k], c.min - slack) << k;
    EXPECT_LE(ticks[k], c.max + slack) << k;
    if (k > 0) {
      // Strict, so a step too small to change the long double, which would repeat a tick, fails
      // here.
      EXPECT_GT(ticks[k], ticks[k - 1]) << k;
    }
  }
}

TEST_P(TickValuesTest, LabelsDifferAndFitBesideTheAxisName) {
  const TickCase& c = GetParam();
  QFont font;
  font.setPixelSize(12);
  const QFontMetrics metrics(font);
  const AxisLabels labels =
      LabelAxis({c.min, c.max, QStringLiteral("vC")}, metrics, YLabelRoom(metrics));
  ASSERT_EQ(labels.texts.size(), labels.ticks.size());
  // A set drops repeats, so equal sizes mean that no two ticks share a text.
  const std::set<QString> distinct(labels.texts.begin(), labels.texts.end());
  EXPECT_EQ(distinct.size(), labels.texts.size());
  for (const QString& text : labels.texts)
    EXPECT_LE(metrics.horizontalAdvance(text), YLabelRoom(metrics))
        << text.toStdString() << " " << labels.name.toStdString();
  EXPECT_TRUE(labels.name.startsWith(QStringLiteral("vC")));
}

INSTANTIATE_TEST_SUITE_P(Ranges, TickValuesTest, testing::ValuesIn(kTickCases), test::RowName);

TEST(TickValuesTest, RoundStepsOfOneTwoOrFive) {
  const std::vector<long double> ticks = TickValues(0.0L, 1.0L);
  const std::vector<long double> expected = {0.0L, 0.2L, 0.4L, 0.6L, 0.8L, 1.0L};
  ASSERT_EQ(ticks.size(), expected.size());
  // The tolerance is a few units in the last place near 1, as a computed multiple of the step may
  // round differently from the decimal literal.
  for (std::size_t k = 0; k < ticks.size(); ++k) EXPECT_NEAR(ticks[k], expected[k], 1e-18L);
}

TEST(TickValuesTest, LabelsTooCloseToTellApartAreStepsFromTheFirstTick) {
  QFont font;
  font.setPixelSize(12);
  const QFontMetrics metrics(font);
  // Both literals round to neighbouring long doubles, about 5.4e-20 apart, so there are exactly
  // two ticks. The name carries the offset 0.6 and the scale 1e-20, leaving 0 and 5.4 as the
  // texts.
  const AxisLabels labels =
      LabelAxis({0.6L, 0.6000000000000000001L, QStringLiteral("F")}, metrics, 120);
  EXPECT_EQ(labels.name, QStringLiteral("F − 0.6 (×1e-20)"));
  ASSERT_EQ(labels.texts.size(), 2u);
  EXPECT_EQ(labels.texts[0], QStringLiteral("0"));
  EXPECT_EQ(labels.texts[1], QStringLiteral("5.4"));  // one unit in the last place of 0.6
  // A wide range needs neither offset nor scale, so the name stays bare.
  const AxisLabels plain = LabelAxis({0.0L, 1.0L, QStringLiteral("F")}, metrics, 120);
  EXPECT_EQ(plain.name, QStringLiteral("F"));
  EXPECT_EQ(plain.texts[1], QStringLiteral("0.2"));
}

TEST(OrbitDiagramPicture, PointsGivenOneByOneGiveThePixelsOfOneCall) {
  // More points than one batch, many of them on the same spots, as the samples of an orbit.
  std::vector<DiagramPoint> points;
  // x sweeps from 0.3 to just under 0.9 every 997 points and the sine stays within ±1, so every
  // point lies inside the axes below.
  for (int k = 0; k < 50000; ++k)
    points.push_back({0.3L + 0.6L * (k % 997) / 997.0L, std::sin(0.37L * (k % 1733))});
  const PictureAxis x{0.3L, 0.9L, QStringLiteral("F")}, y{-1.1L, 1.1L, QStringLiteral("vC")};
  const QSize size(640, 400);
  auto picture = [&](const std::function<void(QPainter&)>& draw) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    draw(painter);
    // The painter must let go of the image before the lambda returns it.
    painter.end();
    return image;
  };
  const QImage given = picture([&](QPainter& painter) {
    DrawOrbitDiagram(painter, size, x, y, points.size(), [&](std::size_t k) { return points[k]; });
  });
  // All the points in one call, as the picture was drawn before it was drawn in batches.
  const QImage whole = picture([&](QPainter& painter) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const QRect area = PlotArea(size, 0);
    painter.save();
    painter.setClipRect(area);
    painter.setPen(QPen(QColor(0x1f, 0x4e, 0xb4), 1.2));
    std::vector<QPointF> dots;
    // x.min lands on left + 0.5 and x.max on right - 0.5. Rows grow downwards, so y0 is the bottom
    // edge: y = 0 on the axis from -1.1 to 1.1 is the fraction 0.5, halfway up.
    const double x0 = area.left() + 0.5, x1 = area.right() - 0.5;
    const double y0 = area.bottom() - 0.5, y1 = area.top() + 0.5;
    for (const DiagramPoint& p : points)
      dots.emplace_back(x0 + static_cast<double>((p.x - x.min) / (x.max - x.min)) * (x1 - x0),
                        y0 + static_cast<double>((p.y - y.min) / (y.max - y.min)) * (y1 - y0));
    painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
    // Drops the clip and the dots' pen before the axes are painted over the dots.
    painter.restore();
    DrawAxes(painter, area, x, y);
  });
  EXPECT_TRUE(given == whole);
}

// Dots drawn in batches are the pixels of one call for them all, in the pens and modes the
// pictures use (the diagrams' 1.2 antialiased and not, the section's 2.0).
struct DotsRow {
  const char* name;
  double width;
  bool antialiased;
};

const DotsRow kDotsRows[] = {
    {"DiagramAntialiased", 1.2, true},
    {"DiagramInAWindow", 1.2, false},
    {"SectionInAWindow", 2.0, false},
};

class DrawDotsTest : public testing::TestWithParam<DotsRow> {};

// An edge pixel blended twice at partial coverage ends darker than one blended once, so the way
// overlapping dots are split between calls could show in the antialiased row.
TEST_P(DrawDotsTest, BatchesGiveThePixelsOfOneCall) {
  const DotsRow& row = GetParam();
  std::vector<QPointF> points;
  for (int k = 0; k < 50000; ++k)
    points.emplace_back(10.0 + 600.0 * (k % 997) / 997.0,
                        200.0 + 180.0 * std::sin(0.37 * (k % 1733)));
  // The points span x from 10 to about 609 and y from 20 to 380, so some fall outside the clip on
  // every side.
  const QRect clip(20, 30, 560, 330);
  const QPen pen(SampleColour(), row.width);
  auto picture = [&](const std::function<void(QPainter&)>& draw) {
    QImage image(QSize(640, 400), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, row.antialiased);
    draw(painter);
    painter.end();
    return image;
  };
  // Lives outside the callback because DrawDots pulls one dot per call. False ends the sequence
  // and leaves the dot unset; as k is not reset, the source serves a single drawing.
  std::size_t k = 0;
  const QImage batched = picture([&](QPainter& painter) {
    DrawDots(painter, clip, pen, [&](QPointF& dot) {
      if (k == points.size()) return false;
      dot = points[k++];
      return true;
    });
  });
  const QImage whole = picture([&](QPainter& painter) {
    painter.setClipRect(clip);
    painter.setPen(pen);
    painter.drawPoints(points.data(), static_cast<int>(points.size()));
  });
  EXPECT_TRUE(batched == whole);
}

INSTANTIATE_TEST_SUITE_P(Modes, DrawDotsTest, testing::ValuesIn(kDotsRows), test::RowName);

}  // namespace
}  // namespace chua
