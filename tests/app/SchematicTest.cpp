#include <QColor>
#include <QImage>
#include <QPoint>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/Schematic.h"

namespace chua {
namespace {

bool IsBlack(const QImage& image, QPoint p) { return image.pixelColor(p) == QColor(Qt::black); }

// The black pixels joined to `start` through neighbours, diagonal ones included.
int ConnectedBlackPixels(const QImage& image, QPoint start, std::vector<bool>& seen) {
  std::vector<QPoint> pending{start};
  int count = 0;
  while (!pending.empty()) {
    const QPoint p = pending.back();
    pending.pop_back();
    if (!image.rect().contains(p) || !IsBlack(image, p)) continue;
    const auto index = static_cast<std::size_t>(p.y() * image.width() + p.x());
    if (seen[index]) continue;
    seen[index] = true;
    ++count;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) pending.push_back(p + QPoint(dx, dy));
  }
  return count;
}

TEST(SchematicTest, IsATwoColourPictureOfTheDesignedSize) {
  const QImage schematic = CircuitSchematic();
  EXPECT_EQ(schematic.size(), QSize(94, 46));
  EXPECT_EQ(schematic.format(), QImage::Format_Mono);
  int black = 0;
  for (int y = 0; y < schematic.height(); ++y)
    for (int x = 0; x < schematic.width(); ++x) {
      const QColor colour = schematic.pixelColor(x, y);
      ASSERT_TRUE(colour == QColor(Qt::black) || colour == QColor(Qt::white)) << x << "," << y;
      if (colour == QColor(Qt::black)) ++black;
    }
  // A drawing on white: far more paper than ink, and ink there is.
  EXPECT_GT(black, 200);
  EXPECT_LT(black, schematic.width() * schematic.height() / 4);
}

TEST(SchematicTest, TheCircuitIsOneClosedLoopBesideItsFiveLabels) {
  const QImage schematic = CircuitSchematic();
  std::vector<bool> seen(static_cast<std::size_t>(schematic.width() * schematic.height()));
  // Start on the source's wire, just below the top-left corner of the loop.
  QPoint start;
  for (int y = 0; y < schematic.height() && start.isNull(); ++y)
    for (int x = 0; x < 12 && start.isNull(); ++x)
      if (IsBlack(schematic, {x, y})) start = {x, y};
  ASSERT_FALSE(start.isNull());
  const int loop = ConnectedBlackPixels(schematic, start, seen);

  // Every other black piece is a label or a mark standing alone: the plus and minus, and the
  // letters of Vin, R, L, C and G.
  int pieces = 0;
  int largestOther = 0;
  for (int y = 0; y < schematic.height(); ++y)
    for (int x = 0; x < schematic.width(); ++x) {
      const auto index = static_cast<std::size_t>(y * schematic.width() + x);
      if (seen[index] || !IsBlack(schematic, {x, y})) continue;
      ++pieces;
      largestOther = std::max(largestOther, ConnectedBlackPixels(schematic, {x, y}, seen));
    }
  EXPECT_GE(pieces, 7);
  EXPECT_GT(loop, 10 * largestOther);
}

TEST(SchematicTest, TheBottomWireRunsUnbrokenFromTheSourceToTheDiode) {
  const QImage schematic = CircuitSchematic();
  // The longest unbroken black run of a row in the lower half of the picture.
  int longest = 0;
  for (int y = schematic.height() / 2; y < schematic.height(); ++y) {
    int run = 0;
    for (int x = 0; x < schematic.width(); ++x) {
      run = IsBlack(schematic, {x, y}) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  EXPECT_GE(longest, 70);
}

}  // namespace
}  // namespace chua
