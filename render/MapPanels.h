#pragma once

#include <QPainter>
#include <QRect>
#include <QSize>

#include "render/ViewRange.h"

namespace chua {

// A picture of two panels over one horizontal axis: the upper takes `share` of the height.
struct StackedPanels {
  QRect upper;
  QRect lower;
};
StackedPanels StackPanels(QSize size, double share);

// The extent of values, widened by a twentieth on each side (or by one around a single value).
struct Extent {
  long double min = 0.0L, max = 0.0L;
  bool any = false;
  void Add(long double v);
  // [min, max] widened; `fallbackMin`, `fallbackMax` when nothing was added.
  std::pair<long double, long double> Padded(long double fallbackMin,
                                             long double fallbackMax) const;
};

}  // namespace chua
