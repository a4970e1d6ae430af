/*
 * Draws branches of orbits against a parameter, and closed orbits in the iL-vC plane.
 * DrawingOfBranch and DrawingOfTable turn a computed branch or a table into the same BranchDrawing
 * of lines and marks; BranchYAxis finds a range that holds it, and DrawBranches paints it. The
 * picture functions add a white ground and axes around that painting. Map takes values to pixels
 * for both kinds of drawing.
 */
#include "render/BranchPicture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "render/Canvas.h"

namespace chua {
namespace {

// Screen values of one axis over [from, to] pixels, as DrawOrbitDiagram places its points.
struct Map {
  long double min, max;
  double from, to;
  double operator()(long double v) const {
    // A range of zero width would divide by zero, so its values go to the middle.
    if (max == min) return (from + to) / 2;
    // `from` may exceed `to`, which is how the y axis is flipped: with 0 to 10 mapped from 99.5 to
    // 0.5, the value 2.5 gives 74.75.
    const double f = static_cast<double>((v - min) / (max - min));
    // Far outside the area a point only needs to stay outside it, not overflow the painter.
    return from + std::clamp(f, -4.0, 5.0) * (to - from);
  }
};

constexpr double kLineWidth = 1.6;
constexpr int kRing = 4;

// Draws points [first, last] of `line` as one path in `pen`, so a dash pattern runs on.
void Stretch(QPainter& painter, const BranchLine& line, std::size_t first, std::size_t last,
             const Map& mx, const Map& my, const QPen& pen) {
  // Both ends are included, so `first` and `last` must be valid indices.
  QPainterPath path(QPointF(mx(line.x[first]), my(line.y[first])));
  for (std::size_t k = first + 1; k <= last; ++k) path.lineTo(mx(line.x[k]), my(line.y[k]));
  painter.strokePath(path, pen);
}

}  // namespace

QColor BranchColour() { return QColor(0xc0, 0x1c, 0x28); }

void DrawBranches(QPainter& painter, const QRect& area, const PictureAxis& x, const PictureAxis& y,
                  const BranchDrawing& drawing) {
  const Map mx{x.min, x.max, area.left() + 0.5, area.right() - 0.5};
  const Map my{y.min, y.max, area.bottom() - 0.5, area.top() + 0.5};
  painter.save();
  painter.setClipRect(area);
  QPen solid(BranchColour(), kLineWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
  QPen dashed = solid;
  // Dash lengths count in pen widths: at 1.6 pixels, 6.4 drawn and 4.8 left open.
  dashed.setDashPattern({4.0, 3.0});
  for (const BranchLine& line : drawing.lines) {
    // The shortest of the three lists bounds every index below.
    const std::size_t n = std::min({line.x.size(), line.y.size(), line.stable.size()});
    // A single point has no segment to stroke, so it becomes a round dot twice the line's width.
    if (n == 1) {
      painter.setPen(QPen(BranchColour(), 2 * kLineWidth, Qt::SolidLine, Qt::RoundCap));
      painter.drawPoint(QPointF(mx(line.x[0]), my(line.y[0])));
    }
    // A segment is stable when both its ends are; runs of one kind are drawn together.
    std::size_t first = 0;
    // Neighbouring runs share their end point, so the line has no gaps. Flags 1 1 0 0 1 1 give
    // points 0 to 1 solid, 1 to 4 dashed and 4 to 5 solid.
    while (first + 1 < n) {
      const bool stable = line.stable[first] && line.stable[first + 1];
      std::size_t last = first + 1;
      while (last + 1 < n && (line.stable[last] && line.stable[last + 1]) == stable) ++last;
      Stretch(painter, line, first, last, mx, my, stable ? solid : dashed);
      first = last;
    }
  }
  QFont font = WindowFont();
  font.setPixelSize(11);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  painter.setPen(QPen(Qt::black, 1.5));
  painter.setBrush(Qt::white);
  // All rings are drawn before the first label, so that no later ring covers a label's text.
  for (const BranchMark& mark : drawing.marks)
    painter.drawEllipse(QPointF(mx(mark.x), my(mark.y)), kRing, kRing);
  // The labels over every ring.
  std::vector<QRectF> placed;  // the labels so far, which a new one keeps clear of
  painter.setPen(Qt::black);
  for (const BranchMark& mark : drawing.marks) {
    const QPointF at(mx(mark.x), my(mark.y));
    // Beside the ring, turned to stay inside the area, and moved down past the labels of
    // nearby bifurcations.
    const int width = metrics.horizontalAdvance(mark.label);
    // Right of the ring by preference, left of it when the text would pass the right edge. The
    // last step keeps the text's start inside the area even if that moves it over the ring.
    double left = at.x() + kRing + 3;
    if (left + width > area.right()) left = at.x() - kRing - 3 - width;
    left = std::max<double>(left, area.left() + 2);
    // This is the text's baseline, so the ascent is what decides whether it fits above the ring.
    double base = at.y() - kRing - 2;
    if (base - metrics.ascent() < area.top()) base = at.y() + kRing + 2 + metrics.ascent();
    // Captures by reference: each call gives the box for the current `base`, so the loop below
    // tests the moved label.
    auto box = [&] { return QRectF(left, base - metrics.ascent(), width, metrics.height()); };
    // Each try moves the label down one text height; the limit ends the search in a crowded spot,
    // and the label is then drawn where it stands.
    for (int tries = 0; tries < 12; ++tries) {
      const bool clear = std::none_of(placed.begin(), placed.end(),
                                      [&](const QRectF& r) { return r.intersects(box()); });
      if (clear) break;
      base += metrics.height();
    }
    placed.push_back(box());
    painter.drawText(QPointF(left, base), mark.label);
  }
  painter.restore();
}

void DrawBranchPicture(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
                       const BranchDrawing& drawing) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  const QRect area = PlotArea(size, 0);
  // The axes come last, so the frame lies over the lines that the clip cuts at the edge.
  DrawBranches(painter, area, x, y, drawing);
  DrawAxes(painter, area, x, y);
}

void DrawClosedOrbit(QPainter& painter, const QRect& area, const PictureAxis& iL,
                     const PictureAxis& vC, const std::vector<CircuitState>& attractor,
                     const std::vector<CircuitState>& curve,
                     const std::vector<CircuitState>& points) {
  const Map mx{iL.min, iL.max, area.left() + 0.5, area.right() - 0.5};
  const Map my{vC.min, vC.max, area.bottom() - 0.5, area.top() + 0.5};
  painter.save();
  painter.setClipRect(area);
  painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 2.0));
  std::vector<QPointF> dots;
  dots.reserve(attractor.size());
  for (const CircuitState& s : attractor) dots.emplace_back(mx(s.iL), my(s.vC));
  painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
  // The path starts at curve[0], so an empty curve must be passed over. Nothing here joins the
  // last state to the first: the loop looks closed only if `curve` itself returns to its start.
  if (!curve.empty()) {
    QPainterPath path(QPointF(mx(curve[0].iL), my(curve[0].vC)));
    for (const CircuitState& s : curve) path.lineTo(mx(s.iL), my(s.vC));
    painter.strokePath(path, QPen(BranchColour(), kLineWidth, Qt::SolidLine, Qt::FlatCap,
                                  Qt::RoundJoin));
  }
  painter.setPen(QPen(Qt::black, 1.5));
  painter.setBrush(Qt::white);
  for (const CircuitState& s : points) painter.drawEllipse(QPointF(mx(s.iL), my(s.vC)), kRing, kRing);
  painter.restore();
}

// DrawOrbitPicture takes its area from here too, so a caller using this frame for the same size
// and range matches the picture's pixels.
PlotFrame OrbitFrame(QSize size, const ViewRange& shown) { return {PlotArea(size, 0), shown}; }

void DrawOrbitPicture(QPainter& painter, QSize size, const ViewRange& shown,
                      const std::vector<CircuitState>& attractor,
                      const std::vector<CircuitState>& curve,
                      const std::vector<CircuitState>& points) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  const PlotFrame frame = OrbitFrame(size, shown);
  const PictureAxis x{shown.x0, shown.x1, QStringLiteral("iL")};
  const PictureAxis y{shown.y0, shown.y1, QStringLiteral("vC")};
  DrawClosedOrbit(painter, frame.area, x, y, attractor, curve, points);
  DrawAxes(painter, frame.area, x, y);
}

QString MarkLabel(const QString& kind, const std::string& name, long double value) {
  char text[64];
  // Writes up to seven significant digits, independent of locale: one third becomes 0.3333333. No
  // terminating zero is written, so the length comes from r.ptr.
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
  return kind + QLatin1Char(' ') + QString::fromStdString(name) + QLatin1Char('=') +
         QString::fromLatin1(text, static_cast<qsizetype>(r.ptr - text));
}

BranchDrawing DrawingOfBranch(const Branch& branch, bool iL,
                              const std::function<QString(const Bifurcation&)>& label) {
  BranchDrawing drawing;
  // The first orbit fixes the number of lines. Line k joins the k-th point of successive orbits,
  // so a period-2 branch of ten orbits gives two lines of ten values, provided the orbits list
  // their points in matching order.
  const std::size_t p = branch.points.empty() ? 0 : branch.points.front().orbit.points.size();
  drawing.lines.resize(p);
  for (const BranchPoint& point : branch.points)
    for (std::size_t k = 0; k < p && k < point.orbit.points.size(); ++k) {
      const CircuitState& s = point.orbit.points[k];
      drawing.lines[k].x.push_back(point.value);
      drawing.lines[k].y.push_back(iL ? s.iL : s.vC);
      // Stability belongs to the whole orbit, so each of its points carries the same flag.
      drawing.lines[k].stable.push_back(point.orbit.stable);
    }
  for (const Bifurcation& b : branch.bifurcations)
    drawing.marks.push_back({b.value, iL ? b.point.iL : b.point.vC, label(b)});
  return drawing;
}

BranchDrawing DrawingOfTable(const BranchTable& table) {
  BranchDrawing drawing;
  BranchLine line;
  for (const BranchTable::Row& row : table.rows) {
    line.x.push_back(row.value);
    line.y.push_back(row.vC);
    line.stable.push_back(row.stable);
  }
  for (const BranchTable::Mark& mark : table.marks) {
    // `after` must index a row. A mark after the last row has that row on both sides.
    const BranchTable::Row& a = table.rows[mark.after];
    const BranchTable::Row& b = table.rows[std::min(mark.after + 1, table.rows.size() - 1)];
    // The mark's height is interpolated between its two rows. With values 0.2 and 0.4, vC 1 and 3,
    // and a mark at 0.25, f is 0.25 and the height 1.5. Equal values give f = 0 and avoid the
    // division.
    long double f = b.value != a.value ? (mark.value - a.value) / (b.value - a.value) : 0.0L;
    // A mark that wasn't located takes the height of the row after it, while its x stays at
    // mark.value.
    if (!mark.located) f = 1.0L;
    f = std::clamp(f, 0.0L, 1.0L);
    drawing.marks.push_back({mark.value, a.vC + f * (b.vC - a.vC),
                             MarkLabel(QString::fromStdString(mark.kind), mark.name, mark.value)});
  }
  drawing.lines.push_back(std::move(line));
  return drawing;
}

PictureAxis BranchYAxis(const BranchDrawing& drawing, const QString& name) {
  bool any = false;
  long double low = 0, high = 0;
  auto add = [&](long double v) {
    // One infinite or NaN value would spoil the whole range, so such values are left out.
    if (!std::isfinite(v)) return;
    low = any ? std::min(low, v) : v;
    high = any ? std::max(high, v) : v;
    any = true;
  };
  for (const BranchLine& line : drawing.lines)
    for (long double v : line.y) add(v);
  for (const BranchMark& mark : drawing.marks) add(mark.y);
  // Values from -1 to 4 give -1.2 to 4.2. A single height gets 1 on either side, and a drawing
  // with no finite value gets -1 to 1, so the axis never has zero width there.
  const long double margin = high > low ? (high - low) * 0.04L : 1.0L;
  return {low - margin, high + margin, name};
}

}  // namespace chua
