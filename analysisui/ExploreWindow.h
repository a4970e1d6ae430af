#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "analysis/Explore.h"
#include "analysisui/AnalysisRequest.h"
#include "analysisui/AnalysisWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;

namespace chua {

// "Explorar": a slider over a range of one circuit value; each position recomputes, by the
// exact solution, the trace (vC against iL over a few periods after the section) and the
// stroboscopic section for the value under it. Only the newest position is computed: a move
// during a computation stops it, and the next starts from wherever the slider then is.
// Releasing the slider enters its value into the main window's field.
class ExploreWindow : public AnalysisWindow {
  Q_OBJECT

 public:
  // Slider positions across the range; the arrows step one, Page Up/Down kPageStep.
  static constexpr int kSteps = 1000;
  static constexpr int kPageStep = 50;

  explicit ExploreWindow(MainWindowLink link, QWidget* parent = nullptr);

  // Takes the main window's values and this window's range, puts the slider at the main
  // window's value (the range moved around it when it is outside) and computes for it.
  void Compute() override;
  std::vector<SessionSetting> SessionSettings() const override;

  // The value under the slider (the main window's own until the slider moves).
  long double value() const { return value_; }
  // The request last started (the section part of it), the value of the picture shown, and
  // how many pictures have been shown.
  const SectionRequest& request() const { return running_; }
  long double shownValue() const { return shownValue_; }
  int picturesShown() const { return picturesShown_; }
  // How many computations have been started since the window was made.
  int started() const { return started_; }
  const ExploreResult& shown() const { return shown_; }

  QComboBox* paramChooser;
  QLineEdit* fromField;
  QLineEdit* toField;
  QSpinBox* transientField;
  QSpinBox* periodsField;
  QSpinBox* traceField;
  QSlider* slider;
  QLabel* valueLabel;

 protected:
  void Arrived() override {}
  void Ended() override;
  void Draw(QPainter& painter, QSize size) const override;
  PlotFrame Frame(QSize size) const override;
  QString PositionText(long double x, long double y) const override;
  std::string DataText() const override;

 private:
  struct Outcome {
    std::mutex mutex;
    std::optional<ExploreResult> result;
  };

  long double ValueAt(int position) const;
  void Moved(int position);
  void StartRequest();
  void ShowValue();

  CircuitParams params_;  // the main window's, as Compute() took them
  Param param_ = Param::F;
  long double from_ = 0.0L, to_ = 1.0L;
  long double value_ = 0.0L;
  bool pending_ = false;
  int started_ = 0;
  SectionRequest running_;
  ExploreSettings runningSettings_;
  std::shared_ptr<Outcome> outcome_;
  SectionRequest request_;
  long double shownValue_ = 0.0L;
  ExploreResult shown_;
  int picturesShown_ = 0;
};

}  // namespace chua
