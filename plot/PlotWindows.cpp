#include "plot/PlotWindows.h"

#include <QPainter>
#include <QVBoxLayout>

#include "controls/HandlerGuard.h"
#include "render/Canvas.h"

namespace chua {

TraceWindow::TraceWindow(Integrator integrator, const QString& caption, QPoint position,
                         QSize clientSize, const QString& boxName, QWidget* parent)
    : QWidget(parent, Qt::Window), integrator_(integrator), plotBox_(new PaintBox(this)) {
  setWindowTitle(caption);
  setFont(WindowFont());
  plotBox_->setObjectName(boxName);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(plotBox_);
  move(position);
  resize(clientSize);
}

void TraceWindow::setInputProvider(std::function<TraceInputs()> provider) {
  inputs_ = std::move(provider);
}

void TraceWindow::PaintTracePlot() {
  QPainter& canvas = *plotBox_->canvas();
  const QSize size = plotBox_->size();
  // A failed run's picture is shown again too: running again would only repeat the fault.
  if (cache_.hasPicture()) {
    cache_.DrawStretched(canvas, size);
    return;
  }
  if (size.isEmpty()) return;

  ++runCount_;
  QImage picture = NewTracePicture(size);
  const bool finished = GuardPaint(this, [&] {
    const TraceInputs inputs = inputs_ ? inputs_() : ProgramTraceInputs();
    DrawTracePicture(picture, inputs, integrator_);
  });
  canvas.drawImage(QPoint(0, 0), picture);
  if (finished)
    cache_.Capture(picture);
  else
    cache_.KeepFailed(picture);
}

}  // namespace chua

namespace {

// The plot windows' user-visible texts and designed geometry.
const QString kEulerCaption = QStringLiteral("Método de Euler");
const QString kTrapezoidCaption = QStringLiteral("Método dos trapézios");
constexpr QPoint kEulerPosition(425, 13);
constexpr QPoint kTrapezoidPosition(170, 223);
constexpr QSize kEulerPlotSize(358, 326);
constexpr QSize kTrapezoidPlotSize(359, 327);

}  // namespace

TForm2::TForm2(QWidget* parent)
    : chua::TraceWindow(chua::Integrator::euler, kEulerCaption, kEulerPosition, kEulerPlotSize,
                        QStringLiteral("PBplot"), parent),
      PBplot(plotBox()) {
  setObjectName(QStringLiteral("Form2"));
  PBplot->setPaintHandler([this] { PBplotPaint(); });
}

void TForm2::PBplotPaint() { PaintTracePlot(); }

TForm3::TForm3(QWidget* parent)
    : chua::TraceWindow(chua::Integrator::trapezoid, kTrapezoidCaption, kTrapezoidPosition,
                        kTrapezoidPlotSize, QStringLiteral("PBPlott"), parent),
      PBPlott(plotBox()) {
  setObjectName(QStringLiteral("Form3"));
  PBPlott->setPaintHandler([this] { PBPlottPaint(); });
}

void TForm3::PBPlottPaint() { PaintTracePlot(); }
