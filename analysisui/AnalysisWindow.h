#pragma once

#include <QMainWindow>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysisui/MainWindowLink.h"
#include "analysisui/SettingFields.h"
#include "controls/WorkerThread.h"
#include "render/ViewRange.h"

class QFileDialog;
class QGridLayout;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace chua {

class AnalysisView;
struct WindowSession;

// What every analysis window shares: its settings above the picture, "Calcular" and
// "Voltar", the computation on a worker thread with a progress bar and "Cancelar", the
// status line with the values under the mouse and the failures, and the export menu.
// A window computes from a snapshot it takes when the computation starts; results reach the
// picture as the worker delivers them. Closing the window stops its computation at once.
class AnalysisWindow : public QMainWindow {
  Q_OBJECT

 public:
  AnalysisWindow(MainWindowLink link, const QString& title, const char* name,
                 QWidget* parent = nullptr);
  ~AnalysisWindow() override;

  // Shows the window and computes afresh from the main window's values. A window not shown
  // yet opens at its remembered place, brought onto the screen, unless that covers the main
  // window's fields; then, and the first time, beside the main window (PlaceBeside).
  void Open();
  // Reads the main window's values and this window's settings and starts computing.
  virtual void Compute() = 0;

  bool Computing() const { return worker_ != nullptr; }

  // This window's settings for a session file, and taking them back from one (a setting the
  // session does not give stays as it is): by default the controls SessionSettings lists.
  virtual void SaveSettings(WindowSession& session) const;
  virtual void ApplySettings(const WindowSession& session);
  // The controls a session keeps, in the order they are applied; a window without settings
  // has none.
  virtual std::vector<SessionSetting> SessionSettings() const { return {}; }

  AnalysisView* view() const { return view_; }
  QPushButton* computeButton() const { return computeButton_; }
  QPushButton* backButton() const { return backButton_; }
  QPushButton* cancelButton() const { return cancelButton_; }
  QProgressBar* progressBar() const { return progressBar_; }
  QLabel* positionLabel() const { return positionLabel_; }
  QLabel* faultLabel() const { return faultLabel_; }
  QFileDialog* imageDialog() const { return imageDialog_; }
  QFileDialog* dataDialog() const { return dataDialog_; }

  // The picture's plotting area and range under the mouse, at the picture's present size.
  PlotFrame CurrentFrame() const;

  void Cancel();
  void SaveImageClick();
  void ExportDataClick();
  // How the export dialogs run: modally, true when confirmed. Tests answer without blocking.
  std::function<bool(QFileDialog*)> runFileDialog;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Remembers the window's place in the program's settings.
  void hideEvent(QHideEvent* event) override;

  // The settings area above the picture, for the window's own controls.
  QGridLayout* settingsLayout() const { return settingsLayout_; }
  // The column beside the picture, for what the window writes next to it.
  QVBoxLayout* sideLayout() const { return sideLayout_; }
  const MainWindowLink& link() const { return link_; }

  // Starts `work` on a worker (stopping any before it); Arrived() is called now and then,
  // and Ended() once the work has ended on its own.
  void StartWork(WorkerThread::Work work, const QString& what);
  // Stops the work, if any, and waits for it; what arrived stays.
  void StopWork();
  // Asks the work, if any, to stop without waiting: Ended() follows once it has.
  void RequestStop();
  // How often the work's end and progress are looked at, in ms (50 at first).
  void SetPollInterval(int ms);

  virtual void Arrived() = 0;
  virtual void Ended() {}
  // The picture at `size`.
  virtual void Draw(QPainter& painter, QSize size) const = 0;
  // The plotting area and range under the mouse at picture `size`.
  virtual PlotFrame Frame(QSize size) const = 0;
  // The status line's text for the world point (x, y) in the frame.
  virtual QString PositionText(long double x, long double y) const = 0;
  // The ranges zoomed to; "Voltar" goes back one.
  ZoomHistory& zoom() { return zoom_; }
  const ZoomHistory& zoom() const { return zoom_; }
  bool CanGoBack() const { return zoom_.CanGoBack(); }
  // Zooming only enlarges the picture, by default; a window that computes the range shown
  // afresh overrides both.
  virtual void ZoomTo(const ViewRange& range);
  virtual void GoBack();
  // The items a right click at the world point (x, y) of the picture offers before those of
  // the export; none by default.
  virtual void AddPointItems(QMenu* /*menu*/, long double /*x*/, long double /*y*/) {}
  // A double click at the world point (x, y); nothing by default.
  virtual void Choose(long double /*x*/, long double /*y*/) {}
  // The exported CSV; empty when there is nothing to export.
  virtual std::string DataText() const = 0;

  void SetFaults(const QString& text);
  void SetStatus(const QString& text);
  void RefreshBack();

 private:
  void Tick();
  void PlaceWindow();
  void WorkEnded();
  void ShowMenu(QPoint globalPosition);
  void Dragged(QPointF from, QPointF to);
  void Moved(QPointF at);
  // The status line's values under the mouse again, for the picture as it is now.
  void RefreshPosition();
  void DoubleClicked(QPointF at);

  MainWindowLink link_;
  QGridLayout* settingsLayout_;
  QVBoxLayout* sideLayout_;
  AnalysisView* view_;
  QPushButton* computeButton_;
  QPushButton* backButton_;
  QPushButton* cancelButton_;
  QProgressBar* progressBar_;
  QLabel* positionLabel_;
  std::optional<QPointF> pointer_;  // where the mouse last moved over the picture
  QLabel* faultLabel_;
  QLabel* stateLabel_;
  QMenu* exportMenu_;
  QMenu* pointMenu_;  // the right click's: the window's items for the point, then the export
  QFileDialog* imageDialog_;
  QFileDialog* dataDialog_;
  QTimer* timer_;
  ZoomHistory zoom_;
  std::unique_ptr<WorkerThread> worker_;
};

}  // namespace chua
