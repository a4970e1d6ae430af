/*
 * Draws the orbit diagram's samples as dots in the upper panel and lambda1 as a joined curve in
 * the lower. Both panels take their horizontal range from the view, so a value sits at the same
 * relative place in each. The upper vertical range also comes from the view, while the lower one
 * is fitted to the exponents in sight.
 */
#include "render/DiagramPicture.h"

#include <cmath>

#include "render/AnalysisPicture.h"

namespace chua {
namespace {

constexpr double kUpperShare = 0.68;

}  // namespace

StackedPanels DiagramPanels(QSize size) { return StackPanels(size, kUpperShare); }

void DrawDiagramPanels(QPainter& painter, QSize size,
                       std::span<const std::optional<CircuitResult>> values,
                       const DiagramPanelsView& view) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  const StackedPanels panels = DiagramPanels(size);
  const ViewRange& shown = view.shown;
  const PlotFrame upper{panels.upper, shown};

  // The position lives outside the lambda because each call yields one dot and resumes where the
  // last stopped. Moving to the next value resets sample to 0. For values with 2 samples, none
  // computed and 1 sample, three calls return true and the fourth false.
  std::size_t value = 0, sample = 0;
  DrawDots(painter, panels.upper, QPen(SampleColour(), 1.2), [&](QPointF& dot) {
    for (; value < values.size(); ++value, sample = 0) {
      const std::optional<CircuitResult>& v = values[value];
      if (!v || sample == v->samples.size()) continue;
      const CircuitState& s = v->samples[sample++];
      dot = QPointF(upper.PixelX(v->value), upper.PixelY(view.current ? s.iL : s.vC));
      return true;
    }
    return false;
  });
  DrawAxes(painter, panels.upper, {shown.x0, shown.x1, view.xName},
           {shown.y0, shown.y1, view.current ? QStringLiteral("iL") : QStringLiteral("vC")});

  Extent lambda;
  // Zero is added first so that the dashed zero line is always in range. With no other finite
  // exponent in sight the range becomes -1 to 1.
  lambda.Add(0.0L);
  for (const auto& v : values)
    if (v && v->value >= shown.x0 && v->value <= shown.x1) lambda.Add(v->exponents.lambda1);
  const auto [l0, l1] = lambda.Padded(-1.0L, 1.0L);
  const PlotFrame lower{panels.lower, {shown.x0, shown.x1, l0, l1}};
  painter.save();
  painter.setClipRect(panels.lower);
  painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 1, Qt::DashLine));
  painter.drawLine(QPointF(panels.lower.left(), lower.PixelY(0.0L)),
                   QPointF(panels.lower.right(), lower.PixelY(0.0L)));
  painter.setPen(QPen(QColor(0xc0, 0x20, 0x20), 1.5));
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Empty after a gap, so the next point starts a new line; its small circle keeps a lone point
  // visible. Values outside the shown range are still joined, so the curve runs on to the panel's
  // edge, where the clip cuts it.
  std::optional<QPointF> previous;
  for (const auto& v : values) {
    if (!v || !std::isfinite(v->exponents.lambda1)) {
      previous.reset();
      continue;
    }
    const QPointF point(lower.PixelX(v->value), lower.PixelY(v->exponents.lambda1));
    if (previous) painter.drawLine(*previous, point);
    painter.drawEllipse(point, 1.5, 1.5);
    previous = point;
  }
  painter.restore();
  DrawAxes(painter, panels.lower, {shown.x0, shown.x1, view.xName}, {l0, l1, view.lambdaName});
}

}  // namespace chua
