#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>

namespace chua {

// The picture of an analysis window: paints through the window's drawing function, shows a
// rubber band while the left button drags, and reports drags, moves and double clicks.
class AnalysisView : public QWidget {
  Q_OBJECT

 public:
  explicit AnalysisView(QWidget* parent = nullptr);

  std::function<void(QPainter&, QSize)> draw;

 signals:
  void dragged(QPointF from, QPointF to);
  void moved(QPointF at);
  void doubleClicked(QPointF at);
  void contextMenuAsked(QPoint globalPosition);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  std::optional<QPointF> dragStart_;
  QPointF dragNow_;
};

}  // namespace chua
