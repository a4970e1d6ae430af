#include "render/DiodePreview.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QString>

#include <climits>
#include <cstdint>

#include "model/FloatError.h"
#include "render/Canvas.h"

namespace chua {
namespace {

const QColor kBlack(0, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);

// Opaque text: the cell behind the text is filled with the black brush first. A corner that
// cannot be expressed in pixel coordinates lies far outside the box and is not drawn.
void TextAt(QPainter& painter, long long left, long long top, const QString& text) {
  if (left < INT_MIN || left > INT_MAX || top < INT_MIN || top > INT_MAX) return;
  TextOut(painter, static_cast<int>(left), static_cast<int>(top), text);
}

// Restores the caller's pen, font and hints however the drawing ends.
class PainterState {
 public:
  explicit PainterState(QPainter& painter) : painter_(painter) { painter_.save(); }
  ~PainterState() { painter_.restore(); }
  PainterState(const PainterState&) = delete;
  PainterState& operator=(const PainterState&) = delete;

 private:
  QPainter& painter_;
};

}  // namespace

QImage NewDiodePicture(QSize size) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(kBlack);
  return picture;
}

int RoundPixel(long double value) {
  // The x87 store rounds with the current mode (nearest, ties to even) and flags an invalid
  // operation for anything outside the 32-bit range.
  std::int32_t pixel;
  asm volatile("fistpl %0" : "=m"(pixel) : "t"(value) : "st");
  CheckFloatFlags();
  return pixel;
}

int DiodeScale::PixelX(long double v) const {
  // The product is rounded on its own before the sum.
  const long double product = Checked(v * ax);
  return RoundPixel(product + bx);
}

int DiodeScale::PixelY(long double i) const {
  const long double product = Checked(i * ay);
  return RoundPixel(product + by);
}

DiodeScale MakeDiodeScale(long double vmax, long double imax, QSize size) {
  const long double w = size.width();
  const long double h = size.height();
  DiodeScale s;
  s.ax = Checked((w - 10.0L) / (2.0L * vmax));
  s.bx = Checked(5.0L + s.ax * vmax);
  s.ay = Checked((10.0L - h) / (2.0L * imax));
  s.by = Checked(5.0L - s.ay * imax);
  return s;
}

void DrawDiodePreview(QPainter& painter, const CircuitParams& params, QSize size) {
  ClearFloatFlags();
  const long double vmax = params.vmax;
  const long double imax = params.imax;
  const long double r = params.R;
  const long double m1 = params.m1;
  const long double m2 = params.m2;
  const long double e1 = params.E1;
  const DiodeScale s = MakeDiodeScale(vmax, imax, size);

  const PainterState state(painter);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(QPoint(0, 0), size), kBlack);

  // Every coordinate is computed in the order written, x before y, so that the first fault
  // met is the one reported.
  int x = s.PixelX(0.0L);
  QPoint from(x, s.PixelY(-imax));
  QPoint to(x, s.PixelY(imax));
  painter.setPen(LinePen(kYellow));
  painter.drawLine(from, to);
  x = s.PixelX(-vmax);
  from = QPoint(x, s.PixelY(0.0L));
  x = s.PixelX(vmax);
  to = QPoint(x, s.PixelY(0.0L));
  painter.drawLine(from, to);

  x = s.PixelX(-vmax);
  from = QPoint(x, s.PixelY(Checked(vmax / r)));
  x = s.PixelX(vmax);
  to = QPoint(x, s.PixelY(Checked(-vmax / r)));
  painter.setPen(LinePen(kGrey));
  painter.drawLine(from, to);

  // One connected line through four points, each segment drawn as soon as its end is known.
  painter.setPen(LinePen(kRed));
  x = s.PixelX(-vmax);
  from = QPoint(x, s.PixelY(Checked(m2 * vmax - m2 * e1 + m1 * e1)));
  x = s.PixelX(-e1);
  to = QPoint(x, s.PixelY(Checked(m1 * e1)));
  painter.drawLine(from, to);
  from = to;
  x = s.PixelX(e1);
  to = QPoint(x, s.PixelY(Checked(-(e1 * m1))));
  painter.drawLine(from, to);
  from = to;
  x = s.PixelX(vmax);
  to = QPoint(x, s.PixelY(Checked(-(vmax * m2) + e1 * m2 - e1 * m1)));
  painter.drawLine(from, to);

  painter.setFont(PictureFont());
  {
    const long long left = static_cast<long long>(s.PixelX(vmax)) - 8;
    TextAt(painter, left, static_cast<long long>(s.PixelY(0.0L)) + 1, QStringLiteral("v"));
  }
  {
    const long long left = static_cast<long long>(s.PixelX(0.0L)) + 4;
    TextAt(painter, left, s.PixelY(imax), QStringLiteral("i=G(v)"));
  }
}

}  // namespace chua
