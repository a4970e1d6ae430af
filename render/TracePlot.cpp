#include "render/TracePlot.h"

#include <QColor>
#include <QFontMetrics>
#include <QPointF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/FloatError.h"
#include "model/NumberText.h"
#include "render/AnalysisPicture.h"
#include "render/Canvas.h"
#include "render/PlotScale.h"

namespace chua {
namespace {

const QColor kYellow(255, 255, 0);
// The listing's column: its gap from the plot, and the space between its lines.
constexpr int kListingGap = 14;
constexpr int kLineGap = 2;
// States nearer than this to the last one drawn, in pixels, add nothing to a vector trace.
constexpr double kVectorStep = 0.25;
// Points per polyline of a vector trace: a long trace is many short paths, not one huge one.
constexpr int kPolylinePoints = 2048;

// The listing as the column shows it: the end time and the step on lines of their own, and
// the time window, when one is set, before the credit line.
QStringList ColumnLines(const TraceInputs& inputs, long double tmax, long double dt) {
  QStringList lines;
  for (const QString& line : ListingLines(inputs, tmax, dt))
    lines << line.split(QStringLiteral("; "));
  if (inputs.span)
    lines.insert(lines.size() - 1,
                 QStringLiteral("Janela: %1 a %2")
                     .arg(QString::fromStdString(ShortestRealText(inputs.span->from)),
                          QString::fromStdString(ShortestRealText(inputs.span->to))));
  return lines;
}

int ListingWidth(const QFontMetrics& metrics, const QStringList& lines) {
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest + kListingGap;
}

void DrawColumn(QPainter& painter, const QRect& area, const QStringList& lines) {
  const QFontMetrics metrics = painter.fontMetrics();
  painter.setPen(Qt::black);
  int y = area.top();
  for (const QString& line : lines) {
    painter.drawText(QPointF(area.right() + kListingGap, y + metrics.ascent()), line);
    y += metrics.height() + kLineGap;
  }
}

// The map of world values onto the area: min onto the left column and max onto the right
// one, max onto the top row and min onto the bottom one. An empty range throws as
// MakePlotScale does.
PlotScale AreaScale(Range x, Range y, const QRect& area) {
  PlotScale scale = MakePlotScale(x, y, area.size() + QSize(9, 9));
  scale.bx += area.left() - 5;
  scale.by += area.top() - 5;
  return scale;
}

bool OnPixelLimit(int pixel) {
  constexpr int kLimit = static_cast<int>(kPixelLimit);
  return pixel == kLimit || pixel == -kLimit;
}

double VectorCoordinate(long double v) {
  return static_cast<double>(std::clamp(v, -kPixelLimit, kPixelLimit));
}

// The trace of a device that is not a picture: polylines through the states that move.
class VectorTrace {
 public:
  explicit VectorTrace(QPainter& painter) : painter_(painter) {}
  ~VectorTrace() { Flush(); }
  VectorTrace(const VectorTrace&) = delete;
  VectorTrace& operator=(const VectorTrace&) = delete;

  void MoveTo(QPointF point) {
    Flush();
    points_.assign(1, point);
    last_ = point;
  }
  void LineTo(QPointF point) {
    pending_ = point;
    if (std::fabs(point.x() - last_.x()) < kVectorStep &&
        std::fabs(point.y() - last_.y()) < kVectorStep)
      return;
    Add(point);
  }
  void Flush() {
    if (pending_ && *pending_ != last_) Add(*pending_);
    if (points_.size() > 1) painter_.drawPolyline(points_.data(), static_cast<int>(points_.size()));
    points_.clear();
    pending_.reset();
  }

 private:
  void Add(QPointF point) {
    points_.push_back(point);
    last_ = point;
    pending_.reset();
    if (points_.size() == kPolylinePoints) {
      painter_.drawPolyline(points_.data(), static_cast<int>(points_.size()));
      points_.assign(1, point);
    }
  }

  QPainter& painter_;
  std::vector<QPointF> points_;
  QPointF last_;
  std::optional<QPointF> pending_;  // the latest state, drawn when the trace ends there
};

}  // namespace

QRect TracePlotArea(QPainter& painter, QSize size, const TraceInputs& inputs, long double tmax,
                    long double dt) {
  painter.save();
  painter.setFont(WindowFont());
  const int listing =
      inputs.listing ? ListingWidth(painter.fontMetrics(), ColumnLines(inputs, tmax, dt)) : 0;
  painter.restore();
  return PlotArea(size, listing);
}

RunEnd DrawTracePlot(QPainter& painter, QSize size, const TraceInputs& inputs, Method method,
                     const RunControl& control, const std::function<void()>& partial) {
  const CircuitParams& p = inputs.params;
  // The set-up in DrawTracePicture's order, so that the same fault comes first.
  TimeBase tb;
  tb.period = SourcePeriod(p);
  tb.tmax = EndTime(tb.period, p);
  const Range x = ShownRange(inputs, inputs.x, tb.tmax);
  const Range y = ShownRange(inputs, inputs.y, tb.tmax);
  MakePlotScale(x, y, size);
  tb.dt = TimeStep(tb.period, PointsPerCycle(p, method));
  RequireRunEnds(tb);
  const QRect area = TracePlotArea(painter, size, inputs, tb.tmax, tb.dt);
  const PlotScale scale = AreaScale(x, y, area);
  if (control.progress) control.progress->SetTotal(ApproximateStepCount(ShownTimeBase(inputs, tb)));
  ClearFloatFlags();

  // The painter as it was once the plot is done, also after a fault (the trace's segments
  // so far are flushed first).
  painter.save();
  struct Restore {
    QPainter& painter;
    ~Restore() { painter.restore(); }
  } restore{painter};
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  painter.fillRect(area, Qt::black);
  DrawAxes(painter, area, {x.min, x.max, inputs.xText}, {y.min, y.max, inputs.yText});
  painter.setClipRect(area);
  painter.setPen(LinePen(kYellow));
  const int originColumn = scale.PixelX(0.0L);
  const int originRow = scale.PixelY(0.0L);
  CheckFloatFlags();
  painter.drawLine(QPoint(originColumn, area.top()), QPoint(originColumn, area.bottom()));
  painter.drawLine(QPoint(area.left(), originRow), QPoint(area.right(), originRow));

  RunEnd end = RunEnd::finished;
  painter.setPen(LinePen(inputs.colour));
  const bool picture = painter.device()->devType() == QInternal::Image;
  {
    TraceLine pixels(painter);
    VectorTrace vector(painter);
    bool started = false;
    std::uint32_t untilPartial = kStatesPerPartial;
    auto draw = [&](const CircuitState& s) {
      if (!inputs.Shows(s.t)) {
        started = false;
        return;
      }
      const long double wx = scale.ax * s[inputs.x] + scale.bx;
      const long double wy = scale.ay * s[inputs.y] + scale.by;
      if (picture) {
        const QPoint point(ClampedPixel(wx), ClampedPixel(wy));
        if (OnPixelLimit(point.x()) || OnPixelLimit(point.y())) [[unlikely]]
          CheckFloatFlags();
        started ? pixels.LineTo(point) : pixels.MoveTo(point);
      } else {
        if (!std::isfinite(wx) || !std::isfinite(wy)) CheckFloatFlags();
        const QPointF point(VectorCoordinate(wx), VectorCoordinate(wy));
        started ? vector.LineTo(point) : vector.MoveTo(point);
      }
      started = true;
      if (--untilPartial == 0) [[unlikely]] {
        untilPartial = kStatesPerPartial;
        if (partial) {
          pixels.Flush();
          partial();
        }
      }
    };
    end = RunMethod(method, p, ShownTimeBase(inputs, tb), control, draw);
  }
  painter.setClipping(false);
  painter.setFont(WindowFont());
  if (end == RunEnd::finished && inputs.listing)
    DrawColumn(painter, area, ColumnLines(inputs, tb.tmax, tb.dt));
  return end;
}

RunEnd DrawTraceView(QImage& picture, const TraceInputs& inputs, Method method,
                     const RunControl& control, const PartialPicture& partial) {
  if (!inputs.axes) return DrawTracePicture(picture, inputs, method, control, partial);
  QPainter painter(&picture);
  return DrawTracePlot(painter, picture.size(), inputs, method, control,
                       partial ? std::function<void()>([&] { partial(picture); })
                               : std::function<void()>());
}

}  // namespace chua
