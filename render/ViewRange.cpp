#include "render/ViewRange.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace chua {
namespace {

long double Interpolate(long double a, long double b, double f) {
  return a + (b - a) * static_cast<long double>(f);
}

double Fraction(long double v, long double a, long double b) {
  return b == a ? 0.5 : static_cast<double>((v - a) / (b - a));
}

// The narrowest width an axis zooms to about [a, b]: narrower, only the values' last digits
// would differ.
long double SmallestWidth(long double a, long double b) {
  return std::max(
      kSmallestZoom * std::max(std::fabs(a), std::fabs(b)),
      std::numeric_limits<long double>::min() / std::numeric_limits<long double>::epsilon());
}

// [lo, hi] widened about its middle to the smallest width, inside [from, to] where it can be;
// false when that is no real zoom: the request was narrower still and [from, to] is already
// less than twice the smallest.
bool Narrowest(long double& lo, long double& hi, long double from, long double to) {
  const long double smallest = SmallestWidth(lo, hi);
  if (hi - lo >= smallest) return true;
  if (to - from <= smallest) {
    lo = from;
    hi = to;
  } else {
    const long double middle = lo / 2 + hi / 2;
    lo = std::clamp(middle - smallest / 2, from, to - smallest);
    hi = lo + smallest;
  }
  return to - from >= 2 * smallest;
}

}  // namespace

long double PlotFrame::XAt(double px) const {
  const double width = std::max(area.width() - 1, 1);
  return Interpolate(range.x0, range.x1, (px - area.left()) / width);
}

long double PlotFrame::YAt(double py) const {
  const double height = std::max(area.height() - 1, 1);
  return Interpolate(range.y0, range.y1, (area.bottom() - py) / height);
}

double PlotFrame::PixelX(long double x) const {
  return area.left() + Fraction(x, range.x0, range.x1) * std::max(area.width() - 1, 1);
}

double PlotFrame::PixelY(long double y) const {
  return area.bottom() - Fraction(y, range.y0, range.y1) * std::max(area.height() - 1, 1);
}

bool PlotFrame::RangeOf(QPointF a, QPointF b, ViewRange& out, double minimum) const {
  const QRectF bounds(area.left(), area.top(), area.width() - 1, area.height() - 1);
  auto clampX = [&](double x) { return std::clamp(x, bounds.left(), bounds.right()); };
  auto clampY = [&](double y) { return std::clamp(y, bounds.top(), bounds.bottom()); };
  const double left = clampX(std::min(a.x(), b.x())), right = clampX(std::max(a.x(), b.x()));
  const double top = clampY(std::min(a.y(), b.y())), bottom = clampY(std::max(a.y(), b.y()));
  if (right - left < minimum || bottom - top < minimum) return false;
  ViewRange zoomed{XAt(left), XAt(right), YAt(bottom), YAt(top)};
  const bool x = Narrowest(zoomed.x0, zoomed.x1, range.x0, range.x1);
  const bool y = Narrowest(zoomed.y0, zoomed.y1, range.y0, range.y1);
  if (!x && !y) return false;
  out = zoomed;
  return true;
}

}  // namespace chua
