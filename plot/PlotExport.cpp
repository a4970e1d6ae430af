// The plot windows' menu: the picture as shown, the data of its run, and the view.
#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QPainter>

#include <limits>
#include <string>

#include "controls/ExportDialog.h"
#include "controls/HandlerGuard.h"
#include "controls/Language.h"
#include "io/OutputFile.h"
#include "plot/PlotWindows.h"
#include "io/FileError.h"
#include "render/AnalysisPicture.h"
#include "render/PictureFile.h"
#include "render/TracePlot.h"

namespace chua {
namespace {

// The export menu's own texts.
const QString kEveryCaption = QStringLiteral("Exportar dados");
const QString kEveryLabel = QStringLiteral("Gravar um estado a cada N passos; N:");

}  // namespace

void TraceWindow::CreateExportMenu() {
  exportMenu_ = new QMenu(this);
  exportMenu_->setObjectName(QStringLiteral("MenuExportar"));
  saveImageAction = SetText(exportMenu_->addAction(QString()), kSaveImageText);
  saveImageAction->setObjectName(QStringLiteral("SalvarImagem"));
  exportDataAction = SetText(exportMenu_->addAction(QString()), kExportDataText);
  exportDataAction->setObjectName(QStringLiteral("ExportarDados"));
  axesAction = SetText(exportMenu_->addAction(QString()), QStringLiteral("Eixos e escalas"));
  axesAction->setObjectName(QStringLiteral("Eixos"));
  axesAction->setCheckable(true);
  timeSpanAction = SetText(exportMenu_->addAction(QString()), QStringLiteral("Janela de tempo…"));
  timeSpanAction->setObjectName(QStringLiteral("JanelaTempo"));
  connect(saveImageAction, &QAction::triggered, this, [this] { SaveImageClick(); });
  connect(exportDataAction, &QAction::triggered, this, [this] { ExportDataClick(); });
  // Unlike triggered, toggled also fires when code changes the check mark, so setAxes runs then
  // too.
  connect(axesAction, &QAction::toggled, this, [this](bool on) { setAxes(on); });
  connect(timeSpanAction, &QAction::triggered, this, [this] { TimeSpanClick(); });
}

QString TraceWindow::FileStem() const {
  return FileStemOf(QString::fromUtf8(MethodOf(method_).title.data(),
                                      static_cast<qsizetype>(MethodOf(method_).title.size())));
}

// An empty result means that the user cancelled, and the click handlers then leave without doing
// anything.
QString TraceWindow::ChooseWithDialog(ExportKind kind) {
  // Made at the first export of its kind: a file dialog is costly.
  QFileDialog*& dialog = kind == ExportKind::image ? imageDialog_ : dataDialog_;
  // The reference is bound to the member pointer, so the dialog made here is kept for the next
  // export of its kind; the suggested name is given just once, at creation.
  if (!dialog) {
    dialog = kind == ExportKind::image
                 ? NewExportDialog(this, "SDimagem", {kPngFilter, kSvgFilter}, FileStem() + ".png")
                 : NewExportDialog(this, "SDdados", {kCsvFilter}, FileStem() + ".csv");
  }
  if (dialog->exec() != QDialog::Accepted) return QString();
  return ChosenFile(dialog);
}

std::optional<std::uint64_t> TraceWindow::AskEvery(QWidget* parent) {
  bool confirmed = false;
  // Starts at 1 and accepts 1 up to the largest int, so the cast below never meets a zero or
  // negative N.
  const int every = QInputDialog::getInt(parent, Tr(kEveryCaption), Tr(kEveryLabel), 1, 1,
                                         std::numeric_limits<int>::max(), 1, &confirmed);
  if (!confirmed) return std::nullopt;
  return static_cast<std::uint64_t>(every);
}

void TraceWindow::contextMenuEvent(QContextMenuEvent* event) {
  // The image once a picture stands (not while it grows); the data once a run was asked for.
  saveImageAction->setEnabled(cache_.hasPicture());
  // One data export at a time: the entry stays disabled until EndExport has cleared the job.
  exportDataAction->setEnabled(shownInputs_.has_value() && !exportJob_);
  // Returns at once, without waiting for a choice; the actions' connections do the work.
  exportMenu_->popup(event->globalPos());
}

// The picture at the plot box's present size, or a null image when there is none. One of another
// size is stretched: drawn at 800×600 in a box now 1000×700, it comes back as 1000×700.
QImage TraceWindow::ShownPicture() const {
  if (!cache_.hasPicture()) return QImage();
  const QSize size = plotBox_->size();
  if (cache_.picture().size() == size) return cache_.picture();
  QImage shown(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialized pixels, so it is cleared before anything is drawn over it.
  shown.fill(Qt::transparent);
  QPainter painter(&shown);
  cache_.DrawStretched(painter, size);
  return shown;
}

void TraceWindow::SaveImageClick() {
  GuardHandler(this, [this] {
    // Taken before the file dialog opens, since events still run under the dialog and the plot may
    // change meanwhile.
    const QImage picture = ShownPicture();
    if (picture.isNull()) return;
    const QString name = chooseFile(ExportKind::image);
    if (name.isEmpty()) return;
    const std::string path = LocalPath(name);
    // A finished plot goes to an SVG as vector graphics, drawn again from its run; any other
    // picture as its pixels.
    if (IsSvgName(path) && cache_.valid() && shownInputs_ && shownInputs_->axes) {
      const TraceInputs inputs = *shownInputs_;
      std::string message;
      // Failure comes back as false with its text in message, and is turned into the exception
      // here.
      if (!SavePictures(
              picture.size(),
              [&](QPainter& painter, QSize size) { DrawTracePlot(painter, size, inputs, method_); },
              std::string(), path, message))
        throw FileError(message);
      return;
    }
    SavePicture(picture, path);
  });
}

void TraceWindow::ExportDataClick() {
  GuardHandler(this, [this] {
    // Tested again here, as the menu's enabled state dates from when it was opened.
    if (!shownInputs_ || exportJob_) return;
    const QString name = chooseFile(ExportKind::data);
    if (name.isEmpty()) return;
    const std::optional<std::uint64_t> every = askEvery(this);
    if (!every) return;
    // The target is checked now, so that a bad name is reported before any work.
    auto file = std::make_unique<OutputFile>(LocalPath(name));
    // The job takes over the opened file and its worker starts during construction, so the
    // progress is shown after it exists.
    exportJob_ =
        std::make_unique<DataExportJob>(shownInputs_->params, method_, *every, std::move(file));
    ShowProgress();
  });
}

// Stop merely asks the worker to end; EndExport then blocks until it has. The rows computed so far
// are still committed to the file. False means that no export was under way.
bool TraceWindow::CancelExport() {
  if (!exportJob_) return false;
  exportJob_->Stop();
  EndExport();
  return true;
}

// Needs a job in place. The worker must have ended before its result is taken, and the result is
// moved out before the job is destroyed. The job is gone by the time an error is reported, so
// another export can start. A file error goes before a run fault, because the target then stays as
// it was and holds none of the run's rows.
void TraceWindow::EndExport() {
  exportJob_->Wait();
  const ExportResult result = exportJob_->TakeResult();
  exportJob_.reset();
  ShowProgress();
  if (!result.fileError.isEmpty())
    ReportError(result.fileError, this);
  else if (!result.fault.isEmpty())
    ReportError(result.fault, this);
}

}  // namespace chua
