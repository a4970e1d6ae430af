#pragma once

#include <QSize>

#include "model/TimeBase.h"

namespace chua {

// The plot's pixel limit: a coordinate beyond it lands on it, so a diverging trace never fails.
inline constexpr long double kPixelLimit = 30000.0L;

// Clamps to ±30000 (a value that is not a number lands on −30000), then rounds to the nearest
// integer, halves to even. Raises nothing beyond what comparing the value raises.
inline int ClampedPixel(long double v) {
  if (v > kPixelLimit)
    v = kPixelLimit;
  else if (!(v >= -kPixelLimit))
    v = -kPixelLimit;
  // The x87 integer store rounds in the default mode, to nearest with ties to even; the
  // clamp keeps it far inside the 32-bit range.
  int pixel;
  asm("fistpl %0" : "=m"(pixel) : "t"(v) : "st");
  return pixel;
}

// The world-to-pixel mapping of one run, with 5-pixel margins: xmin on column 5, xmax on
// column W − 5, ymax on row 5 and ymin on row H − 5; a reversed range mirrors its axis.
struct PlotScale {
  long double ax = 0.0L;
  long double bx = 0.0L;
  long double ay = 0.0L;
  long double by = 0.0L;

  // The column of world value x: ax·x + bx, clamped and rounded. Faults are left pending.
  int PixelX(long double x) const { return ClampedPixel(ax * x + bx); }
  // The row of world value y: ay·y + by, clamped and rounded. Faults are left pending.
  int PixelY(long double y) const { return ClampedPixel(ay * y + by); }
};

// Builds the scale for a W × H plot area; an empty range throws FloatError (division by
// zero, or invalid operation when its side is exactly 10 pixels, which makes 0/0).
PlotScale MakePlotScale(Range x, Range y, QSize size);

}  // namespace chua
