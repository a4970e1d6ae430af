/*
 * Splits a picture into two stacked plot areas and gathers the extent of values for their axes.
 */
#include "render/MapPanels.h"

#include <algorithm>
#include <cmath>

#include "render/AnalysisPicture.h"

namespace chua {

StackedPanels StackPanels(QSize size, double share) {
  // Rounded down, with the lower panel taking the rest, so no row is lost: 501 rows at 0.6 give
  // 300 and 201.
  const int upperHeight = static_cast<int>(size.height() * share);
  const QRect upper = PlotArea(QSize(size.width(), upperHeight), 0);
  const QRect lower =
      PlotArea(QSize(size.width(), size.height() - upperHeight), 0).translated(0, upperHeight);
  return {upper, lower};
}

void Extent::Add(long double v) {
  // Infinities and NaN are ignored, as one would spoil the whole range.
  if (!std::isfinite(v)) return;
  if (!any) {
    min = max = v;
    any = true;
    return;
  }
  min = std::min(min, v);
  max = std::max(max, v);
}

std::pair<long double, long double> Extent::Padded(long double fallbackMin,
                                                   long double fallbackMax) const {
  if (!any) return {fallbackMin, fallbackMax};
  if (max == min) return {min - 1.0L, max + 1.0L};
  const long double pad = (max - min) / 20.0L;
  return {min - pad, max + pad};
}

}  // namespace chua
