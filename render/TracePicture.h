#pragma once

#include <QFont>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <cstdlib>
#include <functional>

#include "model/Method.h"
#include "model/RunControl.h"
#include "model/TimeBase.h"
#include "render/TraceInputs.h"

namespace chua {

// The designed plot area of the method's window: the size of its pictures unless told.
inline QSize PlotArea(Method method) {
  return QSize(MethodOf(method).plotWidth, MethodOf(method).plotHeight);
}

// A blank picture of `size`: every pixel transparent, which is what "nothing drawn" shows.
QImage NewTracePicture(QSize size);

// Draws the picture of one run onto `picture` (from NewTracePicture): the black frame with
// its labels and yellow axes, the trace, and the listing when it is on. A set-up fault
// (w = 0, an empty range, points = 1) or a run that could never end throws before anything is
// drawn; a fault in preparing the trapezoid systems throws after the axes; a fault of the run
// or of a state's pixel image throws after the segments before it, with no listing.
// The control's progress gets the run's approximate step count as its total and counts the
// steps; a stop request ends the run as a fault would, but returns RunEnd::stopped. Every
// kStatesPerPartial states, `partial` (when set) sees the picture as drawn so far; the painter
// is still open on it, so whatever keeps it must take a deep copy (QImage::copy).
using PartialPicture = std::function<void(const QImage& drawnSoFar)>;
inline constexpr std::uint32_t kStatesPerPartial = 1u << 16;
RunEnd DrawTracePicture(QImage& picture, const TraceInputs& inputs, Method method,
                        const RunControl& control = {}, const PartialPicture& partial = {});

// The top row of listing line `line` (1 to 14) in a plot area `height` pixels high.
int ListingTop(int height, int line);

// The fourteen listing lines: the twelve fields' texts after their labels, the end time and
// step of the run, and the credit line.
std::array<QString, 14> ListingLines(const TraceInputs& inputs, long double tmax, long double dt);

// Draws a trace as consecutive segments, pixel for pixel as one QPainter::drawLine per
// segment would, at a fraction of the cost. With a plain pen (solid, opaque, one pixel wide,
// aliased, drawing over), almost every segment of a run changes at most one pixel: it stays on the
// pixel where the last drawn segment ended, which drawLine has painted, or steps to one of its
// eight neighbours, where drawLine paints the two ends only. Such a step goes to Qt as one point,
// and not at all when the picture shows that pixel painted already; the other segments go as lines.
// Both are sent in batches. Any other pen or painter state draws every segment as a line.
class TraceLine {
 public:
  // Takes the painter's pen, transform and device as they are now.
  explicit TraceLine(QPainter& painter);
  ~TraceLine() { Flush(); }
  TraceLine(const TraceLine&) = delete;
  TraceLine& operator=(const TraceLine&) = delete;

  // Sets the current point without drawing.
  void MoveTo(QPoint point) {
    current_ = point;
    endPainted_ = false;
  }

  // The segment from the current point to `point`, which becomes the current point.
  void LineTo(QPoint point) {
    const QPoint step = point - current_;
    if (endPainted_ && std::abs(step.x()) <= 1 && std::abs(step.y()) <= 1) {
      current_ = point;
      if (step.isNull() || Painted(point)) return;
      points_[pointCount_++] = point;
      if (pointCount_ == points_.size()) Flush();
      return;
    }
    lines_[lineCount_++] = QLine(current_, point);
    if (lineCount_ == lines_.size()) Flush();
    current_ = point;
    endPainted_ = plain_;
  }

  // Draws what is pending; the destructor does it too, so that the segments before a fault
  // stay drawn. With a plain pen the order does not matter: every pixel gets one colour.
  void Flush() {
    painter_.drawLines(lines_.data(), static_cast<int>(lineCount_));
    painter_.drawPoints(points_.data(), static_cast<int>(pointCount_));
    lineCount_ = 0;
    pointCount_ = 0;
  }

 private:
  // Whether the picture's pixel already holds the pen's colour (the painter draws straight
  // into the picture's memory, so what it has drawn can be read back at once).
  bool Painted(QPoint p) const {
    return pixels_ && static_cast<unsigned>(p.x()) < static_cast<unsigned>(width_) &&
           static_cast<unsigned>(p.y()) < static_cast<unsigned>(height_) &&
           pixels_[p.y() * stride_ + p.x()] == colour_;
  }

  QPainter& painter_;
  bool plain_ = false;            // painting a pixel again leaves it as it is
  const QRgb* pixels_ = nullptr;  // the picture's 32-bit pixels, when they can be read back
  qsizetype stride_ = 0;
  int width_ = 0;
  int height_ = 0;
  QRgb colour_ = 0;
  std::array<QLine, 256> lines_;
  std::array<QPoint, 1024> points_;
  std::size_t lineCount_ = 0;
  std::size_t pointCount_ = 0;
  QPoint current_;
  bool endPainted_ = false;  // a segment ended on current_ and painted it
};

}  // namespace chua
