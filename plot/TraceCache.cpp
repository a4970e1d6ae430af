/*
 * Keeps one picture and redraws it scaled; only Capture sets the flag, so a picture kept after a
 * failure can still be drawn without counting as valid.
 */
#include "plot/TraceCache.h"

#include <QPainter>
#include <QRect>

namespace chua {

void TraceCache::Capture(const QImage& picture) {
  picture_ = picture;
  valid_ = true;
}

void TraceCache::KeepFailed(const QImage& picture) {
  picture_ = picture;
  valid_ = false;
}

void TraceCache::Invalidate() {
  picture_ = QImage();
  valid_ = false;
}

void TraceCache::DrawStretched(QPainter& painter, QSize size) const {
  if (picture_.isNull()) return;
  painter.drawImage(QRect(QPoint(0, 0), size), picture_);
}

}  // namespace chua
