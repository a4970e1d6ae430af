/*
 * Runs the shared life of an analysis window: it lays out the controls, starts a computation on a
 * worker, polls it from a timer and turns mouse events on the picture into world coordinates. Once
 * a derived window has called StartWork(), Tick() calls Arrived() to collect partial results, and
 * WorkEnded() collects the last ones before it calls Ended(). Drawing and pointer handling go
 * through the virtual Draw() and Frame(), which must agree on the plotting area for a given size.
 * A non-null worker_ is what marks work as running.
 */
#include "analysisui/AnalysisWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "analysisui/AnalysisTexts.h"
#include "analysisui/AnalysisView.h"
#include "controls/ExportDialog.h"
#include "controls/HandlerGuard.h"
#include "controls/Language.h"
#include "controls/WindowPlace.h"
#include "io/OutputFile.h"
#include "render/AnalysisPicture.h"

namespace chua {

namespace text = analysistext;

AnalysisWindow::AnalysisWindow(MainWindowLink link, const QString& title, const char* name,
                               QWidget* parent)
    : QMainWindow(parent, Qt::Window), link_(std::move(link)) {
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(title);
  runFileDialog = [](QFileDialog* dialog) { return dialog->exec() == QDialog::Accepted; };

  auto* client = new QWidget(this);
  setCentralWidget(client);
  auto* column = new QVBoxLayout(client);
  settingsLayout_ = new QGridLayout;
  column->addLayout(settingsLayout_, 0);
  auto* buttons = new QHBoxLayout;
  computeButton_ = new QPushButton(Tr(text::kCompute), client);
  computeButton_->setObjectName(QStringLiteral("Calcular"));
  backButton_ = new QPushButton(Tr(text::kBack), client);
  backButton_->setObjectName(QStringLiteral("Voltar"));
  // Stays off until RefreshBack() finds an earlier range in the zoom history.
  backButton_->setEnabled(false);
  stateLabel_ = new QLabel(client);
  stateLabel_->setObjectName(QStringLiteral("estado"));
  buttons->addWidget(computeButton_);
  buttons->addWidget(backButton_);
  buttons->addWidget(stateLabel_, 1);
  column->addLayout(buttons, 0);
  view_ = new AnalysisView(client);
  view_->setObjectName(QStringLiteral("figura"));
  view_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Stored for later painting: a direct call to Draw() from this constructor could not reach the
  // derived class.
  view_->draw = [this](QPainter& painter, QSize size) { Draw(painter, size); };
  auto* row = new QHBoxLayout;
  row->addWidget(view_, 1);
  sideLayout_ = new QVBoxLayout;
  row->addLayout(sideLayout_);
  column->addLayout(row, 1);

  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName(QStringLiteral("progresso"));
  // The bar counts thousandths, the scale Tick() multiplies the worker's fraction by.
  progressBar_->setRange(0, 1000);
  progressBar_->setMaximumWidth(220);
  cancelButton_ = new QPushButton(Tr(text::kCancel), this);
  cancelButton_->setObjectName(QStringLiteral("Cancelar"));
  positionLabel_ = new QLabel(this);
  positionLabel_->setObjectName(QStringLiteral("posicao"));
  faultLabel_ = new QLabel(this);
  faultLabel_->setObjectName(QStringLiteral("falhas"));
  faultLabel_->setStyleSheet(QStringLiteral("color: #a00000"));
  statusBar()->addWidget(positionLabel_, 1);
  statusBar()->addWidget(faultLabel_, 1);
  statusBar()->addPermanentWidget(progressBar_);
  statusBar()->addPermanentWidget(cancelButton_);
  progressBar_->hide();
  cancelButton_->hide();

  imageDialog_ = NewExportDialog(this, "SDimagem", {kPngFilter, kSvgFilter},
                                 FileStemOf(title) + QStringLiteral(".png"));
  dataDialog_ = NewExportDialog(this, "SDdados", {kCsvFilter}, FileStemOf(title) + ".csv");
  QMenu* file = menuBar()->addMenu(Tr(text::kFileMenu));
  file->setObjectName(QStringLiteral("MenuArquivo"));
  QAction* saveImage = file->addAction(Tr(kSaveImageText));
  saveImage->setObjectName(QStringLiteral("SalvarImagem"));
  QAction* exportData = file->addAction(Tr(kExportDataText));
  exportData->setObjectName(QStringLiteral("ExportarDados"));
  // Holds the same two actions as the menu bar, so a choice in either place goes through one
  // connection.
  exportMenu_ = new QMenu(this);
  exportMenu_->addAction(saveImage);
  exportMenu_->addAction(exportData);
  pointMenu_ = new QMenu(this);
  pointMenu_->setObjectName(QStringLiteral("menuDoPonto"));
  connect(saveImage, &QAction::triggered, this, [this] { SaveImageClick(); });
  connect(exportData, &QAction::triggered, this, [this] { ExportDataClick(); });

  timer_ = new QTimer(this);
  timer_->setInterval(50);  // ms between looks at the work and the bar
  connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
  connect(computeButton_, &QPushButton::clicked, this,
          [this] { GuardHandler(this, [this] { Compute(); }); });
  // GoBack() is virtual and does not touch the button here, so the button is brought up to date
  // after it.
  connect(backButton_, &QPushButton::clicked, this, [this] {
    GuardHandler(this, [this] {
      GoBack();
      RefreshBack();
    });
  });
  connect(cancelButton_, &QPushButton::clicked, this, [this] { Cancel(); });
  connect(view_, &AnalysisView::dragged, this, &AnalysisWindow::Dragged);
  connect(view_, &AnalysisView::moved, this, &AnalysisWindow::Moved);
  connect(view_, &AnalysisView::doubleClicked, this, &AnalysisWindow::DoubleClicked);
  connect(view_, &AnalysisView::contextMenuAsked, this, &AnalysisWindow::ShowMenu);
  resize(820, 700);
}

// StopWork() makes no virtual call, so it can run once the derived part is gone; the timer and bar
// it uses are children, deleted later by the base destructor.
AnalysisWindow::~AnalysisWindow() { StopWork(); }

void AnalysisWindow::Open() {
  // Taken before show(), which makes the window visible; a window already on screen is not moved,
  // only raised and computed again.
  const bool placing = !isVisible();
  if (placing) PlaceWindow();
  show();
  // Placed again once shown, when the frame's margins are known.
  if (placing) PlaceWindow();
  raise();
  activateWindow();
  GuardHandler(this, [this] { Compute(); });
}

void AnalysisWindow::PlaceWindow() {
  PlaceOpeningWindow(*this, link_.mainFrame ? link_.mainFrame() : QRect(),
                     link_.fieldsArea ? link_.fieldsArea() : QRect());
}

void AnalysisWindow::hideEvent(QHideEvent* event) {
  RememberPlace(*this);
  QMainWindow::hideEvent(event);
}

// The old work is stopped before its worker is replaced. RefreshBack() comes last because a
// Compute() may have reset the zoom just before calling this.
void AnalysisWindow::StartWork(WorkerThread::Work work, const QString& what) {
  StopWork();
  SetFaults(QString());
  worker_ = std::make_unique<WorkerThread>(std::move(work));
  stateLabel_->setText(Tr(text::kComputing).arg(what));
  progressBar_->setValue(0);
  progressBar_->show();
  cancelButton_->show();
  timer_->start();
  RefreshBack();
}

// Does nothing harmful without a worker, so callers need not check. It calls neither Arrived() nor
// Ended(): a caller that wants the results delivered since the last tick must collect them itself,
// as Cancel() does.
void AnalysisWindow::StopWork() {
  timer_->stop();
  progressBar_->hide();
  cancelButton_->hide();
  if (!worker_) return;
  worker_->Stop();
  worker_.reset();
}

// Leaves the worker and the timer in place, so a later Tick() sees the end and goes through
// WorkEnded() as for work that ran to its end.
void AnalysisWindow::RequestStop() {
  if (worker_) worker_->Stop();
}

void AnalysisWindow::SetPollInterval(int ms) { timer_->setInterval(ms); }

void AnalysisWindow::Cancel() {
  if (!worker_) return;
  StopWork();
  // Picks up what was delivered between the last tick and the stop. The state text is set
  // afterwards, so it replaces one that Arrived() may have set.
  Arrived();
  stateLabel_->setText(Tr(text::kCancelled));
  view_->update();
}

void AnalysisWindow::closeEvent(QCloseEvent* event) {
  StopWork();
  QMainWindow::closeEvent(event);
}

// The end of the work is polled here, on the GUI thread, rather than announced from the
// worker: nothing but the worker's atomics and its join then crosses between the threads.
void AnalysisWindow::Tick() {
  if (!worker_) return;
  if (worker_->Finished()) {
    WorkEnded();
    return;
  }
  // The fraction is cut, not rounded: 0.4567 shows as 456 of 1000.
  progressBar_->setValue(static_cast<int>(worker_->Fraction() * 1000.0));
  Arrived();
  view_->update();
}

// The worker is dropped and the timer stopped before the hooks run, so Computing() is already
// false in them and Ended() can start new work without having it undone here. The done text is set
// before Ended(), which may replace it through SetStatus().
void AnalysisWindow::WorkEnded() {
  worker_.reset();
  timer_->stop();
  progressBar_->hide();
  cancelButton_->hide();
  Arrived();
  stateLabel_->setText(Tr(text::kDone));
  Ended();
  // New results can change the frame under a mouse that has not moved.
  RefreshPosition();
  view_->update();
}

PlotFrame AnalysisWindow::CurrentFrame() const { return Frame(view_->size()); }

void AnalysisWindow::SetFaults(const QString& text) { faultLabel_->setText(text); }
void AnalysisWindow::SetStatus(const QString& text) { stateLabel_->setText(text); }
void AnalysisWindow::RefreshBack() { backButton_->setEnabled(CanGoBack()); }

void AnalysisWindow::ZoomTo(const ViewRange& range) {
  // The first zoom remembers what was shown before it, for "Voltar".
  if (!zoom_.CanGoBack()) zoom_.Reset(Frame(view_->size()).range);
  zoom_.ZoomTo(range);
  RefreshPosition();
  view_->update();
}

void AnalysisWindow::GoBack() {
  zoom_.Back();
  RefreshPosition();
  view_->update();
}

// The menu is reused, so it is emptied first. The export actions survive clear() because the File
// menu owns them. Outside the plotting area no point items are asked for, and an empty menu gives
// way to the plain export menu.
void AnalysisWindow::ShowMenu(QPoint globalPosition) {
  const PlotFrame frame = Frame(view_->size());
  const QPointF at = view_->mapFromGlobal(QPointF(globalPosition));
  pointMenu_->clear();
  if (frame.Contains(at)) AddPointItems(pointMenu_, frame.XAt(at.x()), frame.YAt(at.y()));
  if (pointMenu_->isEmpty()) {
    exportMenu_->popup(globalPosition);
    return;
  }
  pointMenu_->addSeparator();
  pointMenu_->addActions(exportMenu_->actions());
  pointMenu_->popup(globalPosition);
}

void AnalysisWindow::Dragged(QPointF from, QPointF to) {
  ViewRange range;
  if (!Frame(view_->size()).RangeOf(from, to, range)) return;
  GuardHandler(this, [&] {
    ZoomTo(range);
    // ZoomTo() may be overridden and leaves the button alone here, so it is refreshed after either
    // version.
    RefreshBack();
  });
}

void AnalysisWindow::Moved(QPointF at) {
  // Kept even when outside the plotting area, so RefreshPosition() can show values if a later
  // frame comes to include the point.
  pointer_ = at;
  const PlotFrame frame = Frame(view_->size());
  if (!frame.Contains(at)) {
    positionLabel_->clear();
    return;
  }
  positionLabel_->setText(PositionText(frame.XAt(at.x()), frame.YAt(at.y())));
}

void AnalysisWindow::RefreshPosition() {
  if (pointer_) Moved(*pointer_);
}

void AnalysisWindow::DoubleClicked(QPointF at) {
  const PlotFrame frame = Frame(view_->size());
  if (!frame.Contains(at)) return;
  GuardHandler(this, [&] { Choose(frame.XAt(at.x()), frame.YAt(at.y())); });
}

void AnalysisWindow::SaveImageClick() {
  GuardHandler(this, [this] {
    if (!runFileDialog(imageDialog_)) return;
    const QString name = ChosenFile(imageDialog_);
    if (name.isEmpty()) return;
    const std::string path = LocalPath(name);
    // Either the filter or the ending selects SVG: "plot.SVG" is written as SVG even under the PNG
    // filter. Just one of the two paths handed to SavePictures() is then filled.
    const bool svg = imageDialog_->selectedNameFilter() == Tr(kSvgFilter) ||
                     name.endsWith(".svg", Qt::CaseInsensitive);
    std::string message;
    if (!SavePictures(
            view_->size(), [this](QPainter& painter, QSize size) { Draw(painter, size); },
            svg ? std::string() : path, svg ? path : std::string(), message))
      throw FileError(message);
  });
}

void AnalysisWindow::ExportDataClick() {
  GuardHandler(this, [this] {
    // Taken before the dialog opens: the timer can still deliver results while the dialog runs,
    // and the file holds the data as it was at the click. With no data the dialog is not shown.
    const std::string text = DataText();
    if (text.empty() || !runFileDialog(dataDialog_)) return;
    const QString name = ChosenFile(dataDialog_);
    if (name.isEmpty()) return;
    WriteWholeFile(LocalPath(name), text);
  });
}

void AnalysisWindow::SaveSettings(WindowSession& session) const {
  // The qualifier is needed because the member of the same name hides the free function.
  chua::SaveSettings(session, SessionSettings());
}

void AnalysisWindow::ApplySettings(const WindowSession& session) {
  chua::ApplySettings(session, SessionSettings());
}

}  // namespace chua
