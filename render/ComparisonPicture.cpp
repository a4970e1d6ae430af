/*
 * Draws each shown integrator's trace and the exact solution in an upper panel, and the log10 of
 * their distances against time in a lower one, with a legend to the right. ComparisonPanels fixes
 * the geometry, and both the drawing and ComparisonLegend start from it, so box and panels stay
 * aligned. The caller's view gives the upper range, while the lower range is worked out from the
 * shown traces on each call. No state is kept between calls.
 */
#include "render/ComparisonPicture.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/AnalysisPicture.h"

namespace chua {
namespace {

constexpr double kUpperShare = 0.6;
constexpr int kLegendGap = 10;  // between the upper panel and the legend
constexpr int kLegendRow = 18;

// Sized in pixels rather than points, so the text keeps fitting the fixed 18-pixel rows whatever
// the device's resolution.
QFont LegendFont() {
  QFont font;
  font.setPixelSize(12);
  return font;
}

// The legend's width: the same for any methods shown, so that the panels do not move when a
// trace is hidden. The longest title of a method stands for the exact solution's name too.
int LegendWidth() {
  const QFontMetrics metrics(LegendFont());
  int width = 0;
  for (Method m : {Method::euler, Method::trapezoid, Method::exact})
    width = std::max(width, metrics.horizontalAdvance(QString::fromUtf8(MethodOf(m).title)));
  // The 38 pixels are the 32 before the text (the colour sample runs from 6 to 26) and 6 after it.
  return width + 38;
}

// A method's colour in both panels and the legend, and the exact solution's.
QColor Colour(Method m) { return QColor(static_cast<QRgb>(MethodOf(m).colour)); }

QString Title(Method m) { return QString::fromUtf8(MethodOf(m).title); }

QString VariableName(PlotVariable v) {
  // A string_view need not end in a null, so its length is passed along.
  const std::string_view name = PlotVariableName(v);
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

void DrawLine(QPainter& painter, const std::vector<QPointF>& points) {
  if (points.size() > 1) painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

}  // namespace

// A method is shown unless it is listed, so a view with an empty list shows them all.
bool ComparisonView::Shows(Method m) const {
  return std::find(hidden.begin(), hidden.end(), m) == hidden.end();
}

StackedPanels ComparisonPanels(QSize size) {
  StackedPanels panels = StackPanels(size, kUpperShare);
  // The column is cut from the right of both panels, so their left edges stay aligned. With a
  // legend 150 wide, a 700-pixel panel becomes 540. The floor of 10 keeps the width positive in a
  // very small picture.
  const int room = LegendWidth() + kLegendGap;
  for (QRect* panel : {&panels.upper, &panels.lower})
    panel->setWidth(std::max(panel->width() - room, 10));
  return panels;
}

QRect ComparisonLegend(QSize size, const ComparisonView& view) {
  const QRect upper = ComparisonPanels(size).upper;
  int rows = 1;  // the exact solution
  // Each shown method adds 1. Two shown integrators and the exact solution give 3 rows, a box 3 *
  // 18 + 8 = 62 pixels high. The legend loop in DrawComparison must list the same methods, or its
  // rows no longer fit this box.
  for (Method m : ComparedMethods()) rows += view.Shows(m);
  return QRect(upper.right() + 1 + kLegendGap, upper.top(), LegendWidth(), rows * kLegendRow + 8);
}

void DrawComparison(QPainter& painter, QSize size, std::span<const ComparedTrace> traces,
                    const ComparisonView& view) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  const StackedPanels panels = ComparisonPanels(size);
  const PlotFrame upper{panels.upper, view.shown};
  const PlotVariable x = view.x, y = view.y;
  painter.setRenderHint(QPainter::Antialiasing, true);

  painter.save();
  painter.setClipRect(panels.upper);
  // States are indexed by the view's two variables, so every trace and the exact solution share
  // one projection.
  const auto pixels = [&](const std::vector<CircuitState>& states) {
    std::vector<QPointF> points;
    points.reserve(states.size());
    for (const CircuitState& s : states)
      points.emplace_back(upper.PixelX(s[x]), upper.PixelY(s[y]));
    return points;
  };
  for (const ComparedTrace& t : traces)
    if (view.Shows(t.method)) {
      painter.setPen(QPen(Colour(t.method), 1.5));
      DrawLine(painter, pixels(t.states));
    }
  // The exact trace last, one pixel wide and not blended, so that it stays visible where the
  // integrators' traces cross it (Euler's grid gives the finest exact trace).
  if (!traces.empty()) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A pen of width 0 is cosmetic in Qt: one pixel wide under any transform.
    painter.setPen(QPen(Colour(Method::exact), 0));
    // The front trace supplies the exact states even when its own method is hidden.
    DrawLine(painter, pixels(traces.front().exact));
  }
  // Lifts the clip before the axes are drawn and brings antialiasing back for the lower panel's
  // curves.
  painter.restore();
  DrawAxes(painter, panels.upper, {upper.range.x0, upper.range.x1, VariableName(x)},
           {upper.range.y0, upper.range.y1, VariableName(y)});

  // The legend, beside the upper panel.
  painter.save();
  painter.setFont(LegendFont());
  const QFontMetrics metrics(painter.font());
  // The two lists are filled in step, as the loop below pairs them by index; the exact solution
  // comes last.
  QStringList names;
  std::vector<QColor> colours;
  for (Method m : ComparedMethods())
    if (view.Shows(m)) {
      names << Title(m);
      colours.push_back(Colour(m));
    }
  names << view.exactName;
  colours.push_back(Colour(Method::exact));
  const QRect box = ComparisonLegend(size, view);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is shrunk
  // to stay inside the box.
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  for (int i = 0; i < names.size(); ++i) {
    // Rows are centred at 13, 31, 49 and so on; in a 62-pixel box of three rows that leaves 13
    // pixels above the first centre and below the last.
    const int ly = box.top() + 13 + kLegendRow * i;
    painter.setPen(QPen(colours[static_cast<std::size_t>(i)], 2.5));
    painter.drawLine(box.left() + 6, ly, box.left() + 26, ly);
    painter.setPen(Qt::black);
    // The point gives the text's baseline, so half the ascent below the row's centre sets the
    // letters level with the colour sample.
    painter.drawText(QPointF(box.left() + 32, ly + metrics.ascent() / 2.0 - 1), names[i]);
  }
  painter.restore();

  // The distances, as log10, against time.
  const long double threshold = view.threshold;
  // Hidden traces add nothing, so the scale follows the shown ones. States are paired by index up
  // to the shorter list. A distance of zero has no logarithm and is skipped, though its time still
  // counts.
  Extent time, logDistance;
  for (const ComparedTrace& t : traces)
    for (std::size_t i = 0; view.Shows(t.method) && i < t.states.size() && i < t.exact.size();
         ++i) {
      time.Add(t.states[i].t);
      const long double d = StateDistance(t.states[i], t.exact[i]);
      if (d > 0.0L) logDistance.Add(std::log10(d));
    }
  // Counting the threshold keeps its dashed line inside the panel even when no distance comes near
  // it.
  if (threshold > 0.0L) logDistance.Add(std::log10(threshold));
  const auto [t0, t1] = time.Padded(0.0L, 1.0L);
  const auto [d0, d1] = logDistance.Padded(-12.0L, 0.0L);
  // Only the distances are padded: logarithms from -10 to 0 give -10.5 to 0.5. Time keeps its bare
  // extent, so the curves span the panel's full width, and falls back to 0 to 1 when no states are
  // shown.
  const PlotFrame lower{panels.lower, {time.any ? time.min : t0, time.any ? time.max : t1, d0, d1}};
  painter.save();
  painter.setClipRect(panels.lower);
  if (threshold > 0.0L) {
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 1, Qt::DashLine));
    const double py = lower.PixelY(std::log10(threshold));
    painter.drawLine(QPointF(panels.lower.left(), py), QPointF(panels.lower.right(), py));
  }
  for (const ComparedTrace& t : traces) {
    if (!view.Shows(t.method)) continue;
    const QColor colour = Colour(t.method);
    std::vector<QPointF> points;
    for (std::size_t i = 0; i < t.states.size() && i < t.exact.size(); ++i) {
      const long double d = StateDistance(t.states[i], t.exact[i]);
      // A skipped zero distance leaves no gap: the line joins the points on either side of it.
      if (d > 0.0L) points.emplace_back(lower.PixelX(t.states[i].t), lower.PixelY(std::log10(d)));
    }
    painter.setPen(QPen(colour, 1.0));
    DrawLine(painter, points);
    if (const std::optional<long double> when = DivergenceTime(t, threshold)) {
      painter.setPen(QPen(colour, 1, Qt::DotLine));
      const double px = lower.PixelX(*when);
      painter.drawLine(QPointF(px, panels.lower.top()), QPointF(px, panels.lower.bottom()));
    }
  }
  painter.restore();
  DrawAxes(painter, panels.lower, {lower.range.x0, lower.range.x1, view.timeName},
           {lower.range.y0, lower.range.y1, view.distanceName});
}

}  // namespace chua
