#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <vector>

#include "render/BasinPicture.h"

namespace chua {
namespace {

Attractor Cycle(int period, std::optional<std::size_t> partner) {
  Attractor a;
  a.kind = AttractorKind::periodic;
  a.period = period;
  a.points.assign(static_cast<std::size_t>(period), CircuitState{0.0L, 5.0L, 5.0L, 0.0L});
  a.partner = partner;
  return a;
}

TEST(AttractorColours, APairSharesAHueAndOthersDoNot) {
  Attractor unbounded;
  unbounded.partner = 3;
  const std::vector<Attractor> list = {Cycle(1, 1), Cycle(1, 0), Cycle(2, 2), unbounded};
  const std::vector<QColor> colours = AttractorColours(list);
  ASSERT_EQ(colours.size(), 4u);
  EXPECT_EQ(colours[0].hsvHue(), colours[1].hsvHue());
  EXPECT_GT(colours[0].hsvSaturation(), colours[1].hsvSaturation());
  EXPECT_NE(colours[2].hsvHue(), colours[0].hsvHue());
  EXPECT_EQ(colours[3], QColor(0x50, 0x50, 0x50));
}

// Each state is painted in its attractor's colour: the left column's in the first, the right
// one's in the second (the cycles' points lie outside the box and are not drawn).
TEST(DrawBasins, PaintsEachStateInItsAttractorsColour) {
  const std::vector<Attractor> list = {Cycle(1, 1), Cycle(1, 0)};
  const std::vector<std::uint32_t> ids = {0, 1, 0, 1};
  QImage image(400, 300, QImage::Format_RGB32);
  QPainter painter(&image);
  DrawBasins(painter, image.size(), {-1.0L, 1.0L, "iL0"}, {-1.0L, 1.0L, "vC0"}, 2, 2, ids, list,
             true);
  painter.end();
  const QRect area = PlotArea(image.size(), 130);
  const std::vector<QColor> colours = AttractorColours(list);
  const int y = area.center().y();
  EXPECT_EQ(image.pixel(area.left() + area.width() / 4, y), colours[0].rgb());
  EXPECT_EQ(image.pixel(area.left() + 3 * area.width() / 4, y), colours[1].rgb());
}

}  // namespace
}  // namespace chua
