/*
 * Lays out and draws two panels side by side, the trace as a line and the section as dots, under a
 * title. LayOutExplore comes first: it picks the areas and fits each panel's axes to its own
 * points. DrawExplorePicture then maps the points through that layout, so both calls need the same
 * picture size.
 */
#include "render/ExplorePicture.h"

#include <QPointF>

#include <algorithm>

namespace chua {
namespace {

void Widen(PictureAxis& axis) {
  // The margin is taken before either end moves, so both sides widen equally: 0 to 10 becomes -0.5
  // to 10.5. A single value such as 3 has no extent and becomes 2 to 4, which keeps Pixels from
  // dividing by zero.
  const long double margin = (axis.max - axis.min) / 20.0L;
  axis.min -= margin > 0.0L ? margin : 1.0L;
  axis.max += margin > 0.0L ? margin : 1.0L;
}

void Extend(const std::vector<CircuitState>& states, PictureAxis& x, PictureAxis& y) {
  // Names and default ranges are set first, so an empty list returns with usable axes, not
  // widened.
  x = {-1.0L, 1.0L, QStringLiteral("iL")};
  y = {-1.0L, 1.0L, QStringLiteral("vC")};
  if (states.empty()) return;
  x.min = x.max = states.front().iL;
  y.min = y.max = states.front().vC;
  for (const CircuitState& s : states) {
    x.min = std::min(x.min, s.iL);
    x.max = std::max(x.max, s.iL);
    y.min = std::min(y.min, s.vC);
    y.max = std::max(y.max, s.vC);
  }
  Widen(x);
  Widen(y);
}

std::vector<QPointF> Pixels(const std::vector<CircuitState>& states, const QRect& area,
                            const PictureAxis& x, const PictureAxis& y) {
  std::vector<QPointF> points;
  points.reserve(states.size());
  const double width = area.width() - 1, height = area.height() - 1;
  for (const CircuitState& s : states)
    points.emplace_back(area.left() + 0.5 + static_cast<double>((s.iL - x.min) / (x.max - x.min)) * width,
                        area.bottom() - 0.5 - static_cast<double>((s.vC - y.min) / (y.max - y.min)) * height);
  return points;
}

constexpr int kTitleHeight = 22;

}  // namespace

ExploreLayout LayOutExplore(QSize size, const std::vector<CircuitState>& trace,
                            const std::vector<CircuitState>& section) {
  ExploreLayout layout;
  // Each panel gets half the width and the height left under the title, at least 20 pixels. Its
  // area is worked out at the origin, then moved below the title and, for the section, to the
  // right half.
  const QSize half(size.width() / 2, std::max(size.height() - kTitleHeight, 20));
  layout.traceArea = PlotArea(half, 0).translated(0, kTitleHeight);
  layout.sectionArea = PlotArea(half, 0).translated(half.width(), kTitleHeight);
  Extend(trace, layout.traceX, layout.traceY);
  Extend(section, layout.sectionX, layout.sectionY);
  return layout;
}

void DrawExplorePicture(QPainter& painter, QSize size, const ExploreLayout& layout,
                        const std::vector<CircuitState>& trace,
                        const std::vector<CircuitState>& section, const QString& title) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 0, size.width(), kTitleHeight), Qt::AlignCenter, title);
  // The clip cuts points beyond the layout's ranges at the panel's edge. It is lifted again before
  // the axes are drawn.
  painter.save();
  painter.setClipRect(layout.traceArea);
  painter.setPen(QPen(QColor(0x1f, 0x4e, 0xb4), 1.2));
  const std::vector<QPointF> line = Pixels(trace, layout.traceArea, layout.traceX, layout.traceY);
  painter.drawPolyline(line.data(), static_cast<int>(line.size()));
  painter.setClipRect(layout.sectionArea);
  painter.setPen(QPen(QColor(0xb4, 0x1f, 0x1f), 2.0));
  const std::vector<QPointF> dots =
      Pixels(section, layout.sectionArea, layout.sectionX, layout.sectionY);
  painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
  painter.restore();
  DrawAxes(painter, layout.traceArea, layout.traceX, layout.traceY);
  DrawAxes(painter, layout.sectionArea, layout.sectionX, layout.sectionY);
}

}  // namespace chua
