/*
 * Converts between pixels of a plot area and values of its view range, and turns two corner points
 * into a new range.
 */
#include "analysisui/ViewRange.h"

#include <algorithm>
#include <cmath>

namespace chua {
namespace {

long double Interpolate(long double a, long double b, double f) {
  return a + (b - a) * static_cast<long double>(f);
}

double Fraction(long double v, long double a, long double b) {
  // A range of no width puts its values in the middle instead of dividing by zero.
  return b == a ? 0.5 : static_cast<double>((v - a) / (b - a));
}

}  // namespace

long double PlotFrame::XAt(double px) const {
  // The first and last pixels stand for the ends of the range: 101 pixels make 100 steps.
  const double width = std::max(area.width() - 1, 1);
  return Interpolate(range.x0, range.x1, (px - area.left()) / width);
}

long double PlotFrame::YAt(double py) const {
  const double height = std::max(area.height() - 1, 1);
  // Pixel rows grow downwards, so the bottom row is y0.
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
  // Measured after clamping; on refusal `out` stays untouched.
  if (right - left < minimum || bottom - top < minimum) return false;
  out = {XAt(left), XAt(right), YAt(bottom), YAt(top)};
  return true;
}

}  // namespace chua
