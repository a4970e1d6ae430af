#pragma once

#include <QWidget>

#include <functional>

#include "plot/PaintBox.h"
#include "plot/TraceCache.h"
#include "render/TraceInputs.h"
#include "render/TracePicture.h"

namespace chua {

// What the two plot windows share: a paint box filling the client area, the cache of the last
// run's picture, and the main window's inputs read when a fresh trace is computed.
class TraceWindow : public QWidget {
  Q_OBJECT

 public:
  // Installed by the main window; without one, a run uses the program's start-up inputs.
  void setInputProvider(std::function<TraceInputs()> provider);

  TraceCache& cache() { return cache_; }
  const TraceCache& cache() const { return cache_; }

  // How many runs this window has computed, for tests of the cache.
  int runCount() const { return runCount_; }

 protected:
  TraceWindow(Integrator integrator, const QString& caption, QPoint position, QSize clientSize,
              const QString& boxName, QWidget* parent);

  PaintBox* plotBox() const { return plotBox_; }

  // The paint of the plot area: the held picture stretched, or else a fresh run whose picture
  // is held. A fault is reported once the paint has ended, never from inside it.
  void PaintTracePlot();

 private:
  Integrator integrator_;
  PaintBox* plotBox_;
  TraceCache cache_;
  std::function<TraceInputs()> inputs_;
  int runCount_ = 0;
};

}  // namespace chua

// The Euler window, "Método de Euler".
class TForm2 : public chua::TraceWindow {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  chua::PaintBox* PBplot;
  void PBplotPaint();
};

// The trapezoid window, "Método dos trapézios".
class TForm3 : public chua::TraceWindow {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);

  chua::PaintBox* PBPlott;
  void PBPlottPaint();
};
