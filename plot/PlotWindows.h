#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "model/Method.h"
#include "plot/DataExport.h"
#include "plot/PaintBox.h"
#include "plot/TraceCache.h"
#include "plot/TraceJob.h"
#include "render/TraceInputs.h"
#include "render/TracePicture.h"

class QAction;
class QFileDialog;
class QMenu;
class QTimer;

namespace chua {

// What the plot windows share: a paint box filling the client area, the cache of the last
// run's picture, and the main window's inputs read when a fresh trace is computed. A run of
// at most quickRunSteps steps is computed inside the paint, as it always was; a longer one
// goes to a worker thread while the window shows its picture growing, with a bar along the
// bottom edge and the percentage in the title. Esc, closing the window or CancelRun() stops
// it and keeps what it drew, as a failed run's picture is kept. A right click opens the
// export menu: the picture as shown (PNG or SVG), and the run's data (CSV).
class TraceWindow : public QWidget {
  Q_OBJECT

 public:
  // The window of `method`: its caption, first position, plot area and object names come
  // from the method table; its paint box paints with PaintTracePlot.
  explicit TraceWindow(Method method, QWidget* parent = nullptr);
  ~TraceWindow() override;

  // Installed by the main window; without one, a run uses the program's start-up inputs.
  void setInputProvider(std::function<TraceInputs()> provider);

  TraceCache& cache() { return cache_; }
  const TraceCache& cache() const { return cache_; }

  // How many runs this window has started, for tests of the cache.
  int runCount() const { return runCount_; }

  // Whether a run is going on off the GUI thread.
  bool running() const { return job_ != nullptr; }
  // Stops the run going on, if any, and keeps its picture; true when there was one.
  bool CancelRun();

  // Runs longer than this many steps (about a tenth of a second) leave the GUI thread.
  std::uint64_t quickRunSteps = 1'000'000;

  // The export menu's commands, "Salvar imagem…" and "Exportar dados…". The image is the
  // picture as shown now; the data is the run of the inputs the picture was drawn from,
  // written on a worker thread (Esc or closing the window stops it, keeping the rows so far).
  void SaveImageClick();
  void ExportDataClick();
  QMenu* exportMenu() const { return exportMenu_; }
  QAction* saveImageAction;
  QAction* exportDataAction;

  // The picture as the window shows it, at the plot area's size; null before any picture.
  QImage ShownPicture() const;
  // Whether a data export is being written, and its stop (true when there was one).
  bool exporting() const { return exportJob_ != nullptr; }
  bool CancelExport();

  // How the export commands ask for their file (empty when the user cancelled) and for N,
  // the states written being every N-th; tests replace them. The file dialogs, one for the
  // image and one for the data, each remember their last file.
  enum class ExportKind { image, data };
  std::function<QString(ExportKind kind)> chooseFile = [this](ExportKind kind) {
    return ChooseWithDialog(kind);
  };
  std::function<std::optional<std::uint64_t>(QWidget* parent)> askEvery = AskEvery;
  // The file dialog of `kind`, run modally: chooseFile's own way.
  QString ChooseWithDialog(ExportKind kind);

 protected:
  PaintBox* plotBox() const { return plotBox_; }

  // The paint of the plot area: the held picture stretched, or the growing picture of the run
  // going on, or else a fresh run. A fault is reported once the paint has ended, never from
  // inside it.
  void PaintTracePlot();

  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  static std::optional<std::uint64_t> AskEvery(QWidget* parent);
  void CreateExportMenu();
  QString FileStem() const;  // the start of the export files' names: from the window's title
  void EndExport();

  void StartJob(const TraceInputs& inputs, QSize size);
  void EndJob();
  // The timer's tick while work goes on: takes the growing picture and the results of
  // finished work, and shows the progress.
  void Poll();
  void ShowProgress();

  Method method_;
  QString caption_;
  PaintBox* plotBox_;
  TraceCache cache_;
  std::function<TraceInputs()> inputs_;
  int runCount_ = 0;

  std::unique_ptr<TraceJob> job_;
  QImage partial_;  // the job's picture so far, as last taken
  QTimer* pollTimer_;

  std::optional<TraceInputs> shownInputs_;  // what the picture held or growing was drawn from
  std::unique_ptr<DataExportJob> exportJob_;
  QMenu* exportMenu_;
  QFileDialog* imageDialog_ = nullptr;
  QFileDialog* dataDialog_ = nullptr;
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

namespace chua {

// The exact solution's window, "Solução exata": the Euler window's picture, listing and
// cache rules over the exact states on the Euler grid. Any method's window is a TraceWindow;
// this one only names its paint box.
class ExactWindow : public TraceWindow {
  Q_OBJECT

 public:
  explicit ExactWindow(QWidget* parent = nullptr);

  PaintBox* PBexact;
};

}  // namespace chua
