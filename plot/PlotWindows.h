#pragma once

#include <QRect>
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
// menu: the picture as shown (PNG or SVG), the run's data (CSV), the axes and the time window.
class TraceWindow : public QWidget {
  Q_OBJECT

 public:
  // The window of `method`: its caption, first position, plot area and object names come
  // from the method table; its paint box paints with PaintTracePlot.
  explicit TraceWindow(Method method, QWidget* parent = nullptr);
  ~TraceWindow() override;

  // Installed by the main window; without one, a run uses the program's start-up inputs.
  void setInputProvider(std::function<TraceInputs()> provider);

  // Where the main window stands and its fields' area, in screen coordinates. Once set, the
  // window opens clear of those fields, at its remembered place brought onto the screen
  // (PlaceOpeningWindow); without, at its designed place.
  void setMainWindowPlace(std::function<QRect()> mainFrame, std::function<QRect()> fieldsArea);
  void setVisible(bool visible) override;

  // The picture as a plot with axes, ticks and numbers (redrawn at every new size), or as
  // designed (stretched to the window); and the part of the run shown, none for the whole.
  // Either change draws the last run again, from the inputs it was drawn from.
  // Turning the axes on widens a smaller window to kAxesPlotArea.
  bool axes() const { return axes_; }
  void setAxes(bool axes);
  static constexpr QSize kAxesPlotArea{760, 460};
  const std::optional<TimeSpan>& timeSpan() const { return span_; }
  void setTimeSpan(std::optional<TimeSpan> span);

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
  // The menu's view commands: "Eixos e escalas" (checkable) and "Janela de tempo…".
  QAction* axesAction;
  QAction* timeSpanAction;
  void TimeSpanClick();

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
  // How "Janela de tempo…" asks for the span, starting from the present one: none when the
  // user cancelled, else the span chosen (empty for the whole run); tests replace it.
  struct SpanChoice {
    std::optional<TimeSpan> span;
  };
  std::function<std::optional<SpanChoice>(QWidget* parent, const std::optional<TimeSpan>& now)>
      askTimeSpan = AskTimeSpan;
  static std::optional<SpanChoice> AskTimeSpan(QWidget* parent,
                                               const std::optional<TimeSpan>& now);

 protected:
  PaintBox* plotBox() const { return plotBox_; }

  // The paint of the plot area: the held picture stretched (a finished plot at another size
  // is drawn again from its run instead), or the growing picture of the run going on, or else
  // a fresh run. A fault is reported once the paint has ended, never from
  // inside it.
  void PaintTracePlot();

  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  static std::optional<std::uint64_t> AskEvery(QWidget* parent);
  void CreateExportMenu();
  QString FileStem() const;  // the start of the export files' names: from the window's title
  void EndExport();

  // The inputs of a fresh run: the main window's, with this window's view.
  TraceInputs ReadInputs() const;
  // Draws the last run again with this window's view, or runs afresh when there was none.
  void Redraw();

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
  std::function<QRect()> mainFrame_;
  std::function<QRect()> fieldsArea_;
  int runCount_ = 0;
  bool axes_ = false;
  std::optional<TimeSpan> span_;
  std::optional<TraceInputs> again_;  // the inputs of the next run, when it draws one again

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

// The exact solution's window, "Solução exata": the exact states on the Euler grid, drawn
// as a plot with axes, the listing beside it, at a size that leaves the plot room for both.
// Any method's window is a TraceWindow; this one names its paint box and turns the axes on.
class ExactWindow : public TraceWindow {
  Q_OBJECT

 public:
  explicit ExactWindow(QWidget* parent = nullptr);

  PaintBox* PBexact;
};

}  // namespace chua
