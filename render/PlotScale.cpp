/*
 * Solves each axis's straight-line map from its margins, checking for floating-point faults along
 * the way.
 */
#include "render/PlotScale.h"

#include "model/FloatError.h"

namespace chua {

PlotScale MakePlotScale(Range x, Range y, QSize size) {
  const long double w = size.width();
  const long double h = size.height();
  ClearFloatFlags();
  PlotScale s;
  s.ax = Checked((w - 10.0L) / Checked(x.max - x.min));
  s.bx = Checked(5.0L - Checked(s.ax * x.min));
  // Rows grow downwards: H = 210 with y from −1 to 1 gives ay = −100, by = 105.
  s.ay = Checked((10.0L - h) / Checked(y.max - y.min));
  s.by = Checked(5.0L - Checked(s.ay * y.max));
  return s;
}

}  // namespace chua
