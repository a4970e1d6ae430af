#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "render/TraceInputs.h"
#include "render/TracePicture.h"
#include "tests/render/PictureFacts.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

constexpr QSize kArea(40, 30);

// A black picture, or one whose every third pixel already has the trace's colour.
QImage Background(QSize size, bool speckled, const QColor& colour) {
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::black);
  if (speckled)
    for (int y = 0; y < size.height(); ++y)
      for (int x = (y % 3); x < size.width(); x += 3) picture.setPixelColor(x, y, colour);
  return picture;
}

struct Pen {
  QColor colour = Qt::white;
  bool speckled = false;
};

// The reference: one drawLine per segment, from the first point on.
QImage ByDrawLine(const std::vector<QPoint>& points, QSize size, Pen pen = {}) {
  QImage picture = Background(size, pen.speckled, pen.colour);
  QPainter painter(&picture);
  painter.setPen(QPen(pen.colour, 1));
  for (std::size_t i = 1; i < points.size(); ++i) painter.drawLine(points[i - 1], points[i]);
  return picture;
}

QImage ByTraceLine(const std::vector<QPoint>& points, QSize size, Pen pen = {}) {
  QImage picture = Background(size, pen.speckled, pen.colour);
  QPainter painter(&picture);
  painter.setPen(QPen(pen.colour, 1));
  TraceLine line(painter);
  line.MoveTo(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) line.LineTo(points[i]);
  return picture;
}

// A trace that dwells `repeat` times on each of the given corners in turn.
std::vector<QPoint> Dwelling(std::initializer_list<QPoint> corners, int repeat) {
  std::vector<QPoint> points;
  for (const QPoint& corner : corners)
    for (int i = 0; i < repeat; ++i) points.push_back(corner);
  return points;
}

// A long walk over the area, each step moving up to `reach` pixels either way on each axis,
// dwelling `repeat` times on each point, as a run's trace does; the steps come from a fixed
// linear congruential sequence.
std::vector<QPoint> Walk(int count, int reach, int repeat) {
  std::vector<QPoint> points;
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>(seed >> 16);
  };
  QPoint at(20, 15);
  for (int i = 0; i < count; ++i) {
    at += QPoint(next() % (2 * reach + 1) - reach, next() % (2 * reach + 1) - reach);
    at = QPoint(std::clamp(at.x(), -3, 42), std::clamp(at.y(), -3, 32));
    for (int r = 0; r < repeat; ++r) points.push_back(at);
  }
  return points;
}

struct SequenceCase {
  const char* name;
  friend void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }
  std::vector<QPoint> points;
  Pen pen = {};
};

const SequenceCase kSequenceCases[] = {
    {"OnlyTheFirstPoint", {QPoint(5, 5)}},
    {"OneZeroLengthSegment", {QPoint(5, 5), QPoint(5, 5)}},
    {"AllOnOnePixel", Dwelling({QPoint(7, 9)}, 50)},
    {"EndsOnZeroLengthSegments", Dwelling({QPoint(2, 2), QPoint(30, 4), QPoint(30, 20)}, 3)},
    {"StartsOnZeroLengthSegments", {QPoint(4, 4), QPoint(4, 4), QPoint(4, 4), QPoint(20, 9)}},
    {"Diagonals", {QPoint(0, 0), QPoint(39, 29), QPoint(0, 29), QPoint(39, 0)}},
    {"OutsideAndBack",
     {QPoint(10, 10), QPoint(-30000, 12), QPoint(30000, -30000), QPoint(20, 20), QPoint(20, 20)}},
    {"WhollyOutside", {QPoint(-30000, -30000), QPoint(-29000, -30000), QPoint(-29000, -29000)}},
    {"ShortSteps", Walk(5000, 1, 1)},
    {"ShortStepsDwelling", Walk(5000, 1, 3)},
    {"LongStepsAcrossTheEdges", Walk(5000, 12, 2)},
    {"OverPixelsOfTheTraceColour", Walk(5000, 1, 2), {Qt::white, true}},
    {"OverPixelsOfAnotherColour", Walk(5000, 1, 2), {Qt::red, false}},
    // Each drawing blends again here, so no segment may be left out.
    {"TranslucentPen", Walk(3000, 1, 3), {QColor(255, 255, 255, 100), false}},
};

class TraceLineSequenceTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(TraceLineSequenceTest, SamePixelsAsOneDrawLinePerSegment) {
  const SequenceCase& c = GetParam();
  EXPECT_EQ(ByTraceLine(c.points, kArea, c.pen), ByDrawLine(c.points, kArea, c.pen));
}

INSTANTIATE_TEST_SUITE_P(Sequences, TraceLineSequenceTest, testing::ValuesIn(kSequenceCases),
                         test::RowName);

struct RunCase {
  const char* name;
  friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
  Method method;
  QSize size;
};

constexpr RunCase kRunCases[] = {
    {"Euler", Method::euler, QSize(358, 326)},
    {"Trapezoid", Method::trapezoid, QSize(359, 327)},
};

class TraceLineRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(TraceLineRunTest, DefaultRunSamePixelsAsOneDrawLinePerSegment) {
  const RunCase& c = GetParam();
  const std::vector<QPoint> points = test::RunPixels(ProgramTraceInputs(), c.method, c.size);
  const QImage collected = ByTraceLine(points, c.size);
  EXPECT_EQ(collected, ByDrawLine(points, c.size));
  // The run's drawing is not trivial: it covers many pixels, and most of its segments do not
  // leave their pixel.
  EXPECT_GT(test::CountPixels(collected, test::kWhitePixel), 2000);
  std::size_t stays = 0;
  for (std::size_t i = 1; i < points.size(); ++i) stays += points[i] == points[i - 1];
  EXPECT_GT(stays, points.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(Runs, TraceLineRunTest, testing::ValuesIn(kRunCases), test::RowName);

}  // namespace
}  // namespace chua
