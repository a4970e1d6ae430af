#include "plot/PlotWindows.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include "controls/HandlerGuard.h"
#include "controls/Language.h"
#include "controls/WindowPlace.h"
#include "render/Canvas.h"
#include "render/TracePlot.h"

namespace chua {

namespace {

// The progress bar: a thin strip along the bottom edge, over the picture, never cached.
constexpr int kProgressHeight = 3;
const QColor kProgressColour(0, 160, 255);
// The work's results are polled, never pushed: no call crosses from the worker to this thread.
constexpr int kPollInterval = 50;  // ms between looks at the work, the bar and the title
const QString kRunProgress = QStringLiteral(" — %1%");
const QString kExportProgress = QStringLiteral(" — exportando %1%");

// The number of steps a run of these inputs takes, or 0 when its set-up faults (the run in
// the paint then reports the fault as it always has).
std::uint64_t RunSteps(const TraceInputs& inputs, Method method) {
  try {
    return ApproximateStepCount(MethodTimeBase(inputs.params, method));
  } catch (const std::exception&) {
    return 0;
  }
}

// A table text as Qt's.
QString FromTable(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TraceWindow::TraceWindow(Method method, QWidget* parent)
    : QWidget(parent, Qt::Window),
      method_(method),
      caption_(Tr(FromTable(MethodOf(method).title))),
      plotBox_(new PaintBox(this)),
      pollTimer_(new QTimer(this)) {
  setWindowTitle(caption_);
  setFont(WindowFont());
  const MethodWindow& place = MethodOf(method).window;
  setObjectName(FromTable(place.objectName));
  plotBox_->setObjectName(FromTable(place.boxName));
  plotBox_->setPaintHandler([this] { PaintTracePlot(); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(plotBox_);
  move(place.x, place.y);
  resize(PlotArea(method));
  pollTimer_->setInterval(kPollInterval);
  connect(pollTimer_, &QTimer::timeout, this, [this] { Poll(); });
  CreateExportMenu();
}

TraceWindow::~TraceWindow() {
  job_.reset();
  exportJob_.reset();
}

void TraceWindow::setInputProvider(std::function<TraceInputs()> provider) {
  inputs_ = std::move(provider);
}

void TraceWindow::setMainWindowPlace(std::function<QRect()> mainFrame,
                                     std::function<QRect()> fieldsArea) {
  mainFrame_ = std::move(mainFrame);
  fieldsArea_ = std::move(fieldsArea);
}

void TraceWindow::setVisible(bool visible) {
  const bool placing = visible && !isVisible() && mainFrame_ && fieldsArea_;
  if (placing) PlaceOpeningWindow(*this, mainFrame_(), fieldsArea_());
  QWidget::setVisible(visible);
  // Placed again once shown, when the frame's margins are known.
  if (placing) PlaceOpeningWindow(*this, mainFrame_(), fieldsArea_());
}

void TraceWindow::hideEvent(QHideEvent* event) {
  if (mainFrame_) RememberPlace(*this);
  QWidget::hideEvent(event);
}

void TraceWindow::setAxes(bool axes) {
  axesAction->setChecked(axes);
  if (axes == axes_) return;
  axes_ = axes;
  // A plot needs room for its numbers and the listing beside it.
  if (axes) resize(size().expandedTo(kAxesPlotArea));
  Redraw();
}

void TraceWindow::setTimeSpan(std::optional<TimeSpan> span) {
  if (span == span_) return;
  span_ = span;
  Redraw();
}

TraceInputs TraceWindow::ReadInputs() const {
  TraceInputs inputs = inputs_ ? inputs_() : ProgramTraceInputs();
  inputs.axes = axes_;
  inputs.span = span_;
  return inputs;
}

void TraceWindow::Redraw() {
  CancelRun();
  if (shownInputs_) {
    again_ = *shownInputs_;
    again_->axes = axes_;
    again_->span = span_;
  }
  cache_.Invalidate();
  plotBox_->update();
}

void TraceWindow::PaintTracePlot() {
  QPainter& canvas = *plotBox_->canvas();
  const QSize size = plotBox_->size();
  // A failed or stopped run's picture is shown again too: running again would only repeat
  // the fault, or undo the stop. A finished plot is drawn again at a new size, from the
  // same inputs; the designed picture is stretched.
  if (cache_.hasPicture()) {
    if (!axes_ || !cache_.valid() || !shownInputs_ || cache_.picture().size() == size) {
      cache_.DrawStretched(canvas, size);
      return;
    }
    again_ = shownInputs_;
    cache_.Invalidate();
  }
  if (job_) {
    if (!partial_.isNull()) canvas.drawImage(QRect(QPoint(0, 0), size), partial_);
    const int done = static_cast<int>(job_->Fraction() * size.width());
    canvas.fillRect(QRect(0, size.height() - kProgressHeight, done, kProgressHeight),
                    kProgressColour);
    return;
  }
  if (size.isEmpty()) return;

  ++runCount_;
  QImage picture = NewTracePicture(size);
  bool started = false;
  const bool finished = GuardPaint(this, [&] {
    // The inputs as they are now: the run is computed from them, whatever changes meanwhile.
    const TraceInputs inputs = again_ ? *std::exchange(again_, std::nullopt) : ReadInputs();
    shownInputs_ = inputs;
    if (RunSteps(inputs, method_) > quickRunSteps) {
      StartJob(inputs, size);
      started = true;
      return;
    }
    DrawTraceView(picture, inputs, method_);
  });
  if (started) return;
  canvas.drawImage(QPoint(0, 0), picture);
  if (finished)
    cache_.Capture(picture);
  else
    cache_.KeepFailed(picture);
}

void TraceWindow::StartJob(const TraceInputs& inputs, QSize size) {
  partial_ = QImage();
  job_ = std::make_unique<TraceJob>(inputs, method_, size);
  ShowProgress();
}

void TraceWindow::Poll() {
  if (job_) {
    if (std::optional<QImage> picture = job_->TakePartial()) {
      partial_ = std::move(*picture);
      plotBox_->update();
    }
    if (job_->Finished()) EndJob();
  }
  if (exportJob_ && exportJob_->Finished()) EndExport();
  ShowProgress();
}

bool TraceWindow::CancelRun() {
  if (!job_) return false;
  job_->Stop();
  EndJob();
  return true;
}

void TraceWindow::EndJob() {
  job_->Wait();
  TraceResult result = job_->TakeResult();
  job_.reset();
  partial_ = QImage();
  ShowProgress();
  if (result.end == RunEnd::finished && result.fault.isEmpty())
    cache_.Capture(result.picture);
  else
    cache_.KeepFailed(result.picture);
  plotBox_->update();
  // Not inside a paint here: the box may open at once.
  if (!result.fault.isEmpty()) ReportError(result.fault, this);
}

// The title shows how far the run, or else the data export, has come; the caption alone
// once neither goes on.
void TraceWindow::ShowProgress() {
  if (!job_ && !exportJob_) {
    pollTimer_->stop();
    setWindowTitle(caption_);
    return;
  }
  if (!pollTimer_->isActive()) pollTimer_->start();
  const double fraction = job_ ? job_->Fraction() : exportJob_->Fraction();
  const int percent = static_cast<int>(fraction * 100.0);
  setWindowTitle(caption_ + (job_ ? kRunProgress : Tr(kExportProgress)).arg(percent));
  if (job_) plotBox_->update();
}

void TraceWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && (CancelRun() || CancelExport())) return;
  QWidget::keyPressEvent(event);
}

void TraceWindow::closeEvent(QCloseEvent* event) {
  CancelRun();
  CancelExport();
  QWidget::closeEvent(event);
}

}  // namespace chua

// The given windows install their given paint handlers in place of the default.
TForm2::TForm2(QWidget* parent)
    : chua::TraceWindow(chua::Method::euler, parent), PBplot(plotBox()) {
  PBplot->setPaintHandler([this] { PBplotPaint(); });
}

void TForm2::PBplotPaint() { PaintTracePlot(); }

TForm3::TForm3(QWidget* parent)
    : chua::TraceWindow(chua::Method::trapezoid, parent), PBPlott(plotBox()) {
  PBPlott->setPaintHandler([this] { PBPlottPaint(); });
}

void TForm3::PBPlottPaint() { PaintTracePlot(); }

chua::ExactWindow::ExactWindow(QWidget* parent)
    : TraceWindow(Method::exact, parent), PBexact(plotBox()) {
  setAxes(true);
}
