#pragma once

#include <QImage>
#include <QSize>

#include "model/CircuitParams.h"

class QPainter;

namespace chua {

// The preview's world-to-pixel mapping, with a 5-pixel margin on every side: v = -vmax falls
// on x = 5, v = vmax on x = width - 5, i = imax on y = 5, i = -imax on y = height - 5.
// Unlike the plot windows' mapping it never clamps.
struct DiodeScale {
  long double ax = 0.0L;
  long double bx = 0.0L;
  long double ay = 0.0L;
  long double by = 0.0L;

  // The pixel column of voltage v; throws FloatError when it lies outside the 32-bit range.
  int PixelX(long double v) const;
  // The pixel row of current i; throws FloatError when it lies outside the 32-bit range.
  int PixelY(long double i) const;
};

// The main window's preview box, and the size of chua-sim's preview unless told.
inline constexpr QSize kDiodePreviewSize(233, 233);

// A picture for the preview: black, as the box stands before its first drawing.
QImage NewDiodePicture(QSize size);

// Throws FloatError (division by zero) when vmax or imax is 0.
DiodeScale MakeDiodeScale(long double vmax, long double imax, QSize size);

// Rounds to the nearest integer, ties to even, into a signed 32-bit integer; a value outside
// that range, or not a number, throws FloatError (invalid operation).
int RoundPixel(long double value);

// Draws the diode preview for the values vmax, imax, R, m1, m2 and E1 of `params` onto a
// canvas of `size`: the black box, the yellow axes, the grey resistor line i = -v/R, the red
// characteristic i = G(v) and the texts "v" and "i=G(v)". An arithmetic fault throws
// FloatError where it happens; what was drawn before it stays drawn.
void DrawDiodePreview(QPainter& painter, const CircuitParams& params, QSize size);

}  // namespace chua
