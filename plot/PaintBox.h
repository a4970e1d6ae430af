#pragma once

#include <QWidget>

#include <functional>

class QPainter;

namespace chua {

// A plain drawing surface: its paint event opens a painter on it and calls the handler that
// its form installed, which draws through canvas().
class PaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit PaintBox(QWidget* parent = nullptr);

  void setPaintHandler(std::function<void()> handler);

  // The painter of the paint in progress; null outside a paint.
  QPainter* canvas() const { return canvas_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void()> handler_;
  QPainter* canvas_ = nullptr;
};

}  // namespace chua
