#pragma once

#include <QPointF>
#include <QRect>

#include <vector>

namespace chua {

// The world rectangle a picture shows: x from x0 to x1, y from y0 to y1 (x0 < x1, y0 < y1
// once normalised).
struct ViewRange {
  long double x0 = 0.0L, x1 = 1.0L;
  long double y0 = 0.0L, y1 = 1.0L;
  bool operator==(const ViewRange&) const = default;
};

// How narrow, relative to the values, a zoomed range can be.
inline constexpr long double kSmallestZoom = 1e-15L;

// The ranges a window went through by zooming; "Voltar" goes back one.
class ZoomHistory {
 public:
  // Forgets every zoom: `whole` is the only range.
  void Reset(const ViewRange& whole) { ranges_.assign(1, whole); }
  void ZoomTo(const ViewRange& range) { ranges_.push_back(range); }
  bool CanGoBack() const { return ranges_.size() > 1; }
  void Back() {
    if (CanGoBack()) ranges_.pop_back();
  }
  bool Empty() const { return ranges_.empty(); }
  const ViewRange& Current() const { return ranges_.back(); }

 private:
  std::vector<ViewRange> ranges_;
};

// A plotting area of a picture and the world range it shows: pixels to values and back.
// The y axis grows upwards; the area's edges are its first and last pixels' centres.
struct PlotFrame {
  QRect area;
  ViewRange range;

  long double XAt(double px) const;
  long double YAt(double py) const;
  double PixelX(long double x) const;
  double PixelY(long double y) const;
  bool Contains(QPointF p) const { return QRectF(area).contains(p); }
  // The world rectangle under a rectangle of pixels (either corner first), cut to the area;
  // none when it is narrower than `minimum` pixels either way. An axis is never narrower
  // than kSmallestZoom of its values' size: none when both already are that narrow.
  bool RangeOf(QPointF a, QPointF b, ViewRange& range, double minimum = 4.0) const;
};

}  // namespace chua
