#pragma once

#include <QImage>
#include <QSize>

class QPainter;

namespace chua {

// A plot window's picture of its last run. Valid: the picture of a finished run. Failed: the
// picture drawn up to a fault, shown again without a new run until the next Invalidate().
// Empty: no picture; the next paint runs.
class TraceCache {
 public:
  // Holds the finished picture and sets the valid flag.
  void Capture(const QImage& picture);
  // Holds what a failed run drew; the valid flag stays clear.
  void KeepFailed(const QImage& picture);
  // Discards the picture, if any, and clears the flag; on an empty cache it does nothing.
  void Invalidate();
  // Draws the held picture scaled into (0, 0)–(W, H), width and height independently.
  void DrawStretched(QPainter& painter, QSize size) const;

  bool valid() const { return valid_; }
  bool hasPicture() const { return !picture_.isNull(); }
  const QImage& picture() const { return picture_; }

 private:
  QImage picture_;
  bool valid_ = false;
};

}  // namespace chua
