#include "render/TracePicture.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QRect>

#include "model/FloatError.h"
#include "model/Method.h"
#include "model/NumberText.h"
#include "render/Canvas.h"
#include "render/PlotScale.h"

namespace chua {
namespace {

const QColor kBlack(0, 0, 0);
const QColor kYellow(255, 255, 0);

// The black area, the two axis labels and the yellow axes through the world origin.
void DrawFrame(QPainter& painter, const PlotScale& scale, Range x, Range y,
               const TraceInputs& inputs, QSize size) {
  painter.fillRect(QRect(QPoint(0, 0), size), kBlack);

  const int xmaxColumn = scale.PixelX(x.max);
  const int originRow = scale.PixelY(0.0L);
  CheckFloatFlags();
  const QFontMetrics metrics = painter.fontMetrics();
  TextOut(painter, xmaxColumn - metrics.horizontalAdvance(inputs.xText), originRow + 1,
          inputs.xText);
  const int originColumn = scale.PixelX(0.0L);
  const int ymaxRow = scale.PixelY(y.max);
  CheckFloatFlags();
  TextOut(painter, originColumn + 1, ymaxRow, inputs.yText);

  const int yminRow = scale.PixelY(y.min);
  const int xminColumn = scale.PixelX(x.min);
  CheckFloatFlags();
  painter.setPen(LinePen(kYellow));
  painter.drawLine(QPoint(originColumn, yminRow), QPoint(originColumn, ymaxRow));
  painter.drawLine(QPoint(xminColumn, originRow), QPoint(xmaxColumn, originRow));
}

void DrawListing(QPainter& painter, const TraceInputs& inputs, const TimeBase& tb, int height) {
  const std::array<QString, 14> lines = ListingLines(inputs, tb.tmax, tb.dt);
  for (int line = 1; line <= 14; ++line)
    TextOut(painter, 2, ListingTop(height, line), lines[line - 1]);
}

// The member of a state that holds a plotted quantity, chosen once per run.
long double CircuitState::*Slot(PlotVariable variable) {
  switch (variable) {
    case PlotVariable::tempo: return &CircuitState::t;
    case PlotVariable::iL: return &CircuitState::iL;
    case PlotVariable::vC: return &CircuitState::vC;
    case PlotVariable::vin: return &CircuitState::vin;
  }
  return &CircuitState::t;
}

bool OnPixelLimit(int pixel) {
  constexpr int kLimit = static_cast<int>(kPixelLimit);
  return pixel == kLimit || pixel == -kLimit;
}

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QImage NewTracePicture(QSize size) {
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  return picture;
}

int ListingTop(int height, int line) { return (height - 5) - 205 + 15 * (line - 1); }

std::array<QString, 14> ListingLines(const TraceInputs& inputs, long double tmax, long double dt) {
  std::array<QString, 14> lines;
  for (int i = 0; i < kListedFieldCount; ++i) {
    const std::string_view label = kListedParams[i].label;
    lines[i] = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())) +
               inputs.fieldTexts[i];
  }
  lines[12] = QStringLiteral("Tempo: ") + FromStd(ScientificText(tmax)) + QStringLiteral("; dt: ") +
              FromStd(ScientificText(dt));
  lines[13] = QStringLiteral("Simulação do circuito de Chua");
  return lines;
}

TraceLine::TraceLine(QPainter& painter) : painter_(painter) {
  const QPen pen = painter.pen();
  plain_ = pen.style() == Qt::SolidLine && pen.widthF() <= 1.0 &&
           pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           !painter.testRenderHint(QPainter::Antialiasing) && painter.transform().isIdentity();
  if (!plain_ || painter.device()->devType() != QInternal::Image) return;
  const QImage& picture = *static_cast<const QImage*>(painter.device());
  switch (picture.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: break;
    default: return;
  }
  // An opaque colour is stored as itself in these formats.
  pixels_ = reinterpret_cast<const QRgb*>(picture.constBits());
  stride_ = picture.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  width_ = picture.width();
  height_ = picture.height();
  colour_ = pen.color().rgba();
}

RunEnd DrawTracePicture(QImage& picture, const TraceInputs& inputs, Method method,
                        const RunControl& control, const PartialPicture& partial) {
  const CircuitParams& p = inputs.params;
  const QSize size = picture.size();

  // The set-up, in the order that decides which fault the user sees; nothing is drawn yet.
  TimeBase tb;
  tb.period = SourcePeriod(p);
  tb.tmax = EndTime(tb.period, p);
  const Range x = ShownRange(inputs, inputs.x, tb.tmax);
  const Range y = ShownRange(inputs, inputs.y, tb.tmax);
  const PlotScale scale = MakePlotScale(x, y, size);
  tb.dt = TimeStep(tb.period, PointsPerCycle(p, method));
  RequireRunEnds(tb);
  if (control.progress) control.progress->SetTotal(ApproximateStepCount(ShownTimeBase(inputs, tb)));
  ClearFloatFlags();

  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setFont(PictureFont());
  DrawFrame(painter, scale, x, y, inputs, size);

  RunEnd end = RunEnd::finished;
  {
    painter.setPen(LinePen(inputs.colour));
    TraceLine line(painter);
    const long double CircuitState::*const qx = Slot(inputs.x);
    const long double CircuitState::*const qy = Slot(inputs.y);
    bool started = false;
    std::uint32_t untilPartial = kStatesPerPartial;
    const bool spanned = inputs.span.has_value();
    auto draw = [&](const CircuitState& s) {
      if (spanned && !inputs.Shows(s.t)) [[unlikely]] {
        started = false;  // the span's first state starts the trace afresh
        return;
      }
      const QPoint point(scale.PixelX(s.*qx), scale.PixelY(s.*qy));
      // A pixel image beyond the 80-bit range ends the run before its segment is drawn. From
      // a finite state and scale only an overflow to infinity can fault, and the clamp puts
      // that on the limit, so the flags (whose reading stalls the x87) are read only there.
      if (OnPixelLimit(point.x()) || OnPixelLimit(point.y())) [[unlikely]]
        CheckFloatFlags();
      if (started) [[likely]] {
        line.LineTo(point);
      } else {
        line.MoveTo(point);
        started = true;
      }
      if (--untilPartial == 0) [[unlikely]] {
        untilPartial = kStatesPerPartial;
        if (partial) {
          line.Flush();
          partial(picture);
        }
      }
    };
    end = RunMethod(method, p, ShownTimeBase(inputs, tb), control, draw);
  }

  // Like a failed run, a stopped one has no listing: its end time was never reached.
  if (end == RunEnd::finished && inputs.listing) DrawListing(painter, inputs, tb, size.height());
  return end;
}

}  // namespace chua
