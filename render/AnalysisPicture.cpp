#include "render/AnalysisPicture.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

#include "io/FileError.h"
#include "io/OutputFile.h"
#include "render/Canvas.h"
#include "render/Png.h"

namespace chua {
namespace {

constexpr int kLeft = 78, kRight = 16, kTop = 14, kBottom = 48;

QString TickText(long double v, long double step) {
  if (std::fabs(v) < std::fabs(step) * 1e-9L) v = 0.0L;
  return QString::number(static_cast<double>(v), 'g', 6);
}

// The world-to-pixel map of one axis over [from, to] pixels.
struct AxisMap {
  long double min, max;
  double from, to;
  double operator()(long double v) const {
    if (max == min) return (from + to) / 2;
    return from + static_cast<double>((v - min) / (max - min)) * (to - from);
  }
};

}  // namespace

QFont AxisFont() {
  QFont font = WindowFont();
  font.setPixelSize(12);
  return font;
}

std::vector<long double> TickValues(long double min, long double max, int wanted) {
  if (!(max > min)) return {min};
  const long double raw = (max - min) / std::max(wanted, 1);
  const long double power = std::pow(10.0L, std::floor(std::log10(raw)));
  long double step = power;
  for (long double m : {1.0L, 2.0L, 5.0L, 10.0L})
    if (m * power >= raw) {
      step = m * power;
      break;
    }
  std::vector<long double> ticks;
  for (long double n = std::ceil(min / step); n * step <= max + step * 1e-9L; n += 1.0L)
    ticks.push_back(n * step);
  return ticks;
}

QRect PlotArea(QSize size, int legendWidth) {
  return QRect(kLeft, kTop, std::max(size.width() - kLeft - kRight - legendWidth, 10),
               std::max(size.height() - kTop - kBottom, 10));
}

void DrawAxes(QPainter& painter, const QRect& area, const PictureAxis& x, const PictureAxis& y) {
  painter.save();
  painter.setFont(AxisFont());
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area.adjusted(0, 0, -1, -1));
  const QFontMetrics metrics = painter.fontMetrics();
  const AxisMap mx{x.min, x.max, double(area.left()), double(area.right())};
  const AxisMap my{y.min, y.max, double(area.bottom()), double(area.top())};
  const std::vector<long double> xt = TickValues(x.min, x.max);
  const long double xStep = xt.size() > 1 ? xt[1] - xt[0] : 1.0L;
  for (long double v : xt) {
    const double px = mx(v);
    painter.drawLine(QPointF(px, area.bottom()), QPointF(px, area.bottom() + 5));
    const QString text = TickText(v, xStep);
    painter.drawText(
        QPointF(px - metrics.horizontalAdvance(text) / 2.0, area.bottom() + 7 + metrics.ascent()),
        text);
  }
  const std::vector<long double> yt = TickValues(y.min, y.max);
  const long double yStep = yt.size() > 1 ? yt[1] - yt[0] : 1.0L;
  for (long double v : yt) {
    const double py = my(v);
    painter.drawLine(QPointF(area.left() - 5, py), QPointF(area.left(), py));
    const QString text = TickText(v, yStep);
    painter.drawText(
        QPointF(area.left() - 8 - metrics.horizontalAdvance(text), py + metrics.ascent() / 2.0 - 1),
        text);
  }
  painter.drawText(QPointF(area.center().x() - metrics.horizontalAdvance(x.name) / 2.0,
                           area.bottom() + 9 + metrics.height() + metrics.ascent()),
                   x.name);
  painter.translate(area.left() - 62, area.center().y() + metrics.horizontalAdvance(y.name) / 2.0);
  painter.rotate(-90);
  painter.drawText(QPointF(0, metrics.ascent()), y.name);
  painter.restore();
}

void DrawOrbitDiagram(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
                      const std::vector<DiagramPoint>& points) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  const QRect area = PlotArea(size, 0);
  const AxisMap mx{x.min, x.max, area.left() + 0.5, area.right() - 0.5};
  const AxisMap my{y.min, y.max, area.bottom() - 0.5, area.top() + 0.5};
  painter.save();
  painter.setClipRect(area);
  painter.setPen(QPen(QColor(0x1f, 0x4e, 0xb4), 1.2));
  std::vector<QPointF> dots;
  dots.reserve(points.size());
  for (const DiagramPoint& p : points) dots.emplace_back(mx(p.x), my(p.y));
  painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
  painter.restore();
  DrawAxes(painter, area, x, y);
}

QColor PeriodColour(int period) {
  static const QColor kColours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0x2c, 0xa0, 0x2c),
                                    QColor(0xff, 0x7f, 0x0e), QColor(0x94, 0x67, 0xbd),
                                    QColor(0xd6, 0x27, 0x28), QColor(0x17, 0xbe, 0xcf),
                                    QColor(0xbc, 0xbd, 0x22), QColor(0xe3, 0x77, 0xc2)};
  return kColours[std::clamp(period, 1, 8) - 1];
}

QColor ChaosColour() { return QColor(0x20, 0x20, 0x20); }
QColor NoPeriodColour() { return QColor(0xc8, 0xc8, 0xc8); }

QColor ExponentColour(long double lambda1, long double reach) {
  if (!std::isfinite(lambda1)) return NoPeriodColour();
  const double f = reach > 0.0L ? std::clamp(static_cast<double>(lambda1 / reach), -1.0, 1.0) : 0.0;
  const int fade = static_cast<int>(std::lround(255 * (1.0 - std::fabs(f))));
  return f >= 0 ? QColor(255, fade, fade) : QColor(fade, fade, 255);
}

QPoint BeginLegend(QPainter& painter, const QRect& area, const QString& title) {
  painter.setFont(AxisFont());
  const QFontMetrics metrics = painter.fontMetrics();
  const int lx = area.right() + 20;
  const int ly = area.top();
  painter.setPen(Qt::black);
  painter.drawText(QPointF(lx, ly + metrics.ascent()), title);
  return QPoint(lx, ly + metrics.height() + 4);
}

QPoint LegendEntry(QPainter& painter, QPoint at, const QColor& colour, const QString& text) {
  painter.fillRect(QRect(at.x(), at.y(), 16, 12), colour);
  painter.setPen(Qt::black);
  painter.drawRect(QRect(at.x(), at.y(), 15, 11));
  painter.drawText(QPointF(at.x() + 22, at.y() + 11), text);
  return QPoint(at.x(), at.y() + 18);
}

void FillCells(QPainter& painter, const QRect& area, std::size_t nx, std::size_t ny,
               std::size_t count, const std::function<QColor(std::size_t)>& colour) {
  const double w = double(area.width()) / double(std::max<std::size_t>(nx, 1));
  const double h = double(area.height()) / double(std::max<std::size_t>(ny, 1));
  for (std::size_t i = 0; i < count && i < nx * ny; ++i) {
    // Whole-pixel edges shared by neighbours, so that no seam shows between cells.
    const int left = area.left() + int(std::lround(double(i % nx) * w));
    const int right = area.left() + int(std::lround(double(i % nx + 1) * w));
    const int bottom = area.bottom() + 1 - int(std::lround(double(i / nx) * h));
    const int top = area.bottom() + 1 - int(std::lround(double(i / nx + 1) * h));
    painter.fillRect(QRect(left, top, right - left, bottom - top), colour(i));
  }
}

PictureAxis CellAxis(const PictureAxis& a, std::size_t n) {
  PictureAxis wide = a;
  if (n > 1) {
    const long double half = (a.max - a.min) / (2.0L * static_cast<long double>(n - 1));
    wide.min -= half;
    wide.max += half;
  } else {
    wide.min -= 0.5L;
    wide.max += 0.5L;
  }
  return wide;
}

void DrawParameterPlane(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
                        std::size_t nx, std::size_t ny, const std::vector<PlaneCell>& cells,
                        bool exponent, const PlaneLegend& legend) {
  constexpr int kLegend = 110;
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  const QRect area = PlotArea(size, kLegend);
  long double reach = 0.0L;
  for (const PlaneCell& c : cells)
    if (!c.fault && std::isfinite(c.lambda1)) reach = std::max(reach, std::fabs(c.lambda1));
  FillCells(painter, area, nx, ny, cells.size(), [&](std::size_t i) {
    const PlaneCell& c = cells[i];
    if (c.fault) return QColor(Qt::white);
    if (exponent) return ExponentColour(c.lambda1, reach);
    return c.period ? PeriodColour(*c.period) : c.chaotic ? ChaosColour() : NoPeriodColour();
  });
  DrawAxes(painter, area, CellAxis(x, nx), CellAxis(y, ny));

  painter.save();
  QPoint at = BeginLegend(painter, area, exponent ? QStringLiteral("λ1") : legend.period);
  if (!exponent) {
    for (int p = 1; p <= 8; ++p)
      at = LegendEntry(painter, at, PeriodColour(p),
                       p < 8 ? QString::number(p) : QStringLiteral("8+"));
    at = LegendEntry(painter, at, ChaosColour(), legend.chaos);
    LegendEntry(painter, at, NoPeriodColour(), legend.none);
  } else {
    const QFontMetrics metrics = painter.fontMetrics();
    const int lx = at.x(), ly = at.y();
    const int barHeight = std::max(area.bottom() - ly, 20);
    for (int row = 0; row < barHeight; ++row) {
      const long double v = reach * (1.0L - 2.0L * row / std::max(barHeight - 1, 1));
      painter.fillRect(QRect(lx, ly + row, 16, 1), ExponentColour(v, reach));
    }
    painter.setPen(Qt::black);
    painter.drawRect(QRect(lx, ly, 15, barHeight - 1));
    const QString labels[] = {QString::number(double(reach), 'g', 3), QStringLiteral("0"),
                              QString::number(double(-reach), 'g', 3)};
    for (int k = 0; k < 3; ++k)
      painter.drawText(QPointF(lx + 22, ly + k * (barHeight - 1) / 2.0 + metrics.ascent() / 2.0),
                       labels[k]);
  }
  painter.restore();
}

bool SavePictures(QSize size, const std::function<void(QPainter&, QSize)>& draw,
                  const std::string& png, const std::string& svg, std::string& message) {
  if (!png.empty()) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing, true);
      draw(painter, size);
    }
    std::string reason;
    if (!SavePng(image, png, &reason)) {
      message = OutputFailureText(png, reason);
      return false;
    }
  }
  if (!svg.empty()) {
    QBuffer buffer;
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    {
      QPainter painter(&generator);
      draw(painter, size);
    }
    try {
      WriteWholeFile(svg, std::string_view(buffer.data().constData(),
                                           static_cast<std::size_t>(buffer.data().size())));
    } catch (const FileError& e) {
      message = OutputFailureText(svg, e.what());
      return false;
    }
  }
  return true;
}

}  // namespace chua
