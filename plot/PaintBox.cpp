/*
 * Lends a paint event's painter to the installed handler; the pointer is cleared before the
 * painter is destroyed, even if the handler throws.
 */
#include "plot/PaintBox.h"

#include <QPainter>

namespace chua {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {}

void PaintBox::setPaintHandler(std::function<void()> handler) { handler_ = std::move(handler); }

void PaintBox::paintEvent(QPaintEvent*) {
  if (!handler_) return;
  QPainter painter(this);
  canvas_ = &painter;
  struct Reset {
    QPainter*& canvas;
    ~Reset() { canvas = nullptr; }
  } reset{canvas_};
  handler_();
}

}  // namespace chua
