/*
 * Turns the results of a bifurcation or plane run into pictures. Each function starts the
 * offscreen GUI, converts the results to the renderer's points or cells, builds the two axes, and
 * hands SavePictures a drawing callback together with the --png and --svg paths. The callbacks
 * capture by reference, so they are valid only during that call.
 */
#include "cli/AnalysisPictures.h"

#include <algorithm>

#include "cli/OffscreenGui.h"
#include "render/AnalysisPicture.h"

namespace chua::cli {
namespace {

QSize PictureSize(const AnalysisOptions& o, QSize fallback) {
  // The width alone decides: when it is above 0, the height is taken with it unchecked, so the two
  // must be set together.
  return o.width > 0 ? QSize(o.width, o.height) : fallback;
}

}  // namespace

bool WriteDiagramPictures(const AnalysisOptions& o, const std::vector<DiagramValue>& values,
                          std::string& message) {
  StartOffscreenGui();
  std::vector<DiagramPoint> points;
  long double low = 0.0L, high = 0.0L;
  bool any = false;
  for (const DiagramValue& v : values)
    for (const CircuitState& s : v.samples) {
      points.push_back({v.value, s.vC});
      low = any ? std::min(low, s.vC) : s.vC;
      high = any ? std::max(high, s.vC) : s.vC;
      any = true;
    }
  // Samples from -5 to 5 give a margin of 0.4 and an axis from -5.4 to 5.4. Equal samples, or
  // none, would leave an axis of no height, so the margin is then 1.
  const long double margin = high > low ? (high - low) * 0.04L : 1.0L;
  const PictureAxis x{o.sweep.from, o.sweep.to, QString::fromStdString(o.paramName)};
  const PictureAxis y{low - margin, high + margin, QStringLiteral("vC")};
  return SavePictures(
      PictureSize(o, QSize(800, 500)),
      [&](QPainter& painter, QSize size) { DrawOrbitDiagram(painter, size, x, y, points); }, o.png,
      o.svg, message);
}

bool WritePlanePictures(const AnalysisOptions& o, const std::vector<PlanePoint>& points,
                        std::string& message) {
  StartOffscreenGui();
  // Every p.index must be below x.count * y.count. A cell that no point names keeps its initial
  // value.
  std::vector<PlaneCell> cells(static_cast<std::size_t>(o.x.count * o.y.count));
  for (const PlanePoint& p : points) {
    PlaneCell& c = cells[p.index];
    c.period = p.period;
    c.lambda1 = p.exponents.lambda1;
    c.chaotic = LooksChaotic(p.period, p.exponents);
    c.fault = !p.fault.empty();
  }
  const PictureAxis x{o.x.from, o.x.to, QString::fromStdString(o.xName)};
  const PictureAxis y{o.y.from, o.y.to, QString::fromStdString(o.yName)};
  return SavePictures(
      PictureSize(o, QSize(800, 600)),
      [&](QPainter& painter, QSize size) {
        DrawParameterPlane(painter, size, x, y, o.x.count, o.y.count, cells, o.measureExponent);
      },
      o.png, o.svg, message);
}

}  // namespace chua::cli
