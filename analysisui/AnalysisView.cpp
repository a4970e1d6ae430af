/*
 * Paints a white ground, then the picture from `draw`, then the rubber band on top. Mouse events
 * become signals in widget coordinates, and their meaning is left to the receiver.
 */
#include "analysisui/AnalysisView.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

namespace chua {

AnalysisView::AnalysisView(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt sends moves only while a button is down, and `moved` would miss plain
  // hovering.
  setMouseTracking(true);
  setMinimumSize(320, 240);
  // Qt then skips clearing the background, so paintEvent must fill the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void AnalysisView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (draw) draw(painter, size());
  if (dragStart_) {
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1, Qt::DashLine));
    painter.setBrush(QColor(40, 100, 220, 40));
    painter.drawRect(QRectF(*dragStart_, dragNow_).normalized());
  }
}

void AnalysisView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragStart_ = event->position();
  dragNow_ = event->position();
}

void AnalysisView::mouseMoveEvent(QMouseEvent* event) {
  emit moved(event->position());
  if (!dragStart_) return;
  dragNow_ = event->position();
  update();
}

void AnalysisView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragStart_) return;
  // Copied because the reset below, which removes the band, comes before the signal.
  const QPointF from = *dragStart_;
  dragStart_.reset();
  update();
  emit dragged(from, event->position());
}

void AnalysisView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The release that follows a double click then finds no start and reports no drag.
  dragStart_.reset();
  emit doubleClicked(event->position());
}

void AnalysisView::contextMenuEvent(QContextMenuEvent* event) {
  emit contextMenuAsked(event->globalPos());
}

}  // namespace chua
