/*
 * Plots samples as dots on white, with one PlotFrame giving both the dots' pixels and the axes'
 * ranges so that they agree.
 */
#include "render/SectionPicture.h"

#include "render/AnalysisPicture.h"

namespace chua {

// The 0 keeps no column for a listing.
PlotFrame SectionFrame(QSize size, const ViewRange& shown) { return {PlotArea(size, 0), shown}; }

void DrawSection(QPainter& painter, QSize size, std::span<const CircuitState> samples,
                 const ViewRange& shown) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  const PlotFrame frame = SectionFrame(size, shown);
  std::size_t k = 0;
  DrawDots(painter, frame.area, QPen(SampleColour(), 2.0), [&](QPointF& dot) {
    // Each call hands out one sample; an empty span gives false at once.
    if (k == samples.size()) return false;
    const CircuitState& s = samples[k++];
    dot = QPointF(frame.PixelX(s.iL), frame.PixelY(s.vC));
    return true;
  });
  DrawAxes(painter, frame.area, {frame.range.x0, frame.range.x1, QStringLiteral("iL")},
           {frame.range.y0, frame.range.y1, QStringLiteral("vC")});
}

}  // namespace chua
