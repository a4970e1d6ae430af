/*
 * Paints a basin map in layers: the cell colours, then the attractors' section points, then the
 * axes, then the legend. One colour list, indexed like the attractor list, serves both cells and
 * legend, so the two always agree. Cells, points and axes share the same widened ranges, which
 * keeps a point over the cell that its state falls in.
 */
#include "render/BasinPicture.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace chua {
namespace {

constexpr int kLegend = 130;

QString LegendText(std::size_t n, const Attractor& a) {
  QString text = QString::number(n + 1) + QStringLiteral(": ");
  switch (a.kind) {
    case AttractorKind::periodic:
      return text + QStringLiteral("period ") + QString::number(a.period);
    case AttractorKind::aperiodic:
      return text + (IsChaotic(a) ? QStringLiteral("chaotic") : QStringLiteral("aperiodic"));
    case AttractorKind::unbounded: return text + QStringLiteral("unbounded");
  }
  return text;
}

}  // namespace

std::vector<QColor> AttractorColours(const std::vector<Attractor>& attractors) {
  std::vector<QColor> colours(attractors.size());
  std::vector<bool> given(attractors.size(), false);
  // Counts hues handed out, not attractors: partners and unbounded states use none up. The first
  // hues are 0, 138, 275 and then 53 (412.5 less 360).
  int hues = 0;
  for (std::size_t n = 0; n < attractors.size(); ++n) {
    if (given[n]) continue;
    given[n] = true;
    if (attractors[n].kind == AttractorKind::unbounded) {
      colours[n] = QColor(0x50, 0x50, 0x50);
      continue;
    }
    // Hues a golden angle apart stay distinct however many there are.
    const int hue = static_cast<int>(std::lround(std::fmod(hues++ * 137.508, 360.0)));
    colours[n] = QColor::fromHsv(hue, 200, 210);
    // Marking the partner as given makes the loop skip it later, so its pale shade isn't
    // overwritten. The partner must be an index into this same list.
    if (const auto partner = attractors[n].partner; partner && !given[*partner]) {
      given[*partner] = true;
      colours[*partner] = QColor::fromHsv(hue, 90, 250);
    }
  }
  return colours;
}

void DrawBasins(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
                std::size_t nx, std::size_t ny, const std::vector<std::uint32_t>& ids,
                const std::vector<Attractor>& attractors, bool xIsCurrent) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  const QRect area = PlotArea(size, kLegend);
  const std::vector<QColor> colours = AttractorColours(attractors);
  // Only as many cells as there are ids are painted, and an id past the end of the list leaves its
  // cell white.
  FillCells(painter, area, nx, ny, ids.size(), [&](std::size_t i) {
    return ids[i] < colours.size() ? colours[ids[i]] : QColor(Qt::white);
  });
  // The grid values are cell centres, so the drawn range reaches half a cell further: three cells
  // on 0 to 2 span -0.5 to 2.5.
  const PictureAxis wideX = CellAxis(x, nx), wideY = CellAxis(y, ny);

  // The attractors' section points over their basins, where the box holds them.
  painter.save();
  painter.setClipRect(area);
  painter.setRenderHint(QPainter::Antialiasing);
  auto pixel = [&](const CircuitState& s) {
    const long double px = xIsCurrent ? s.iL : s.vC, py = xIsCurrent ? s.vC : s.iL;
    const double fx = static_cast<double>((px - wideX.min) / (wideX.max - wideX.min));
    const double fy = static_cast<double>((py - wideY.min) / (wideY.max - wideY.min));
    // QRect's bottom() is the last row inside, hence the + 1 to reach the lower edge. With top 10
    // and height 100, fy = 0 gives 110 and fy = 1 gives 10.
    return QPointF(area.left() + fx * area.width(), area.bottom() + 1 - fy * area.height());
  };
  for (const Attractor& a : attractors) {
    // Periodic points get ringed dots, aperiodic ones single points, and unbounded attractors draw
    // nothing.
    if (a.kind == AttractorKind::periodic) {
      painter.setPen(QPen(Qt::white, 1.5));
      painter.setBrush(Qt::black);
      for (const CircuitState& s : a.points) painter.drawEllipse(pixel(s), 3.5, 3.5);
    } else if (a.kind == AttractorKind::aperiodic) {
      painter.setPen(QPen(Qt::black, 1.0));
      for (const CircuitState& s : a.points) painter.drawPoint(pixel(s));
    }
  }
  // Lifts the clip, which would otherwise cut off the tick labels and the legend outside the area.
  painter.restore();
  DrawAxes(painter, area, wideX, wideY);

  painter.save();
  QPoint at = BeginLegend(painter, area, QStringLiteral("attractor"));
  for (std::size_t n = 0; n < attractors.size(); ++n)
    at = LegendEntry(painter, at, colours[n], LegendText(n, attractors[n]));
  painter.restore();
}

}  // namespace chua
