#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "analysisui/AnalysisRequest.h"
#include "analysisui/AnalysisWindow.h"
#include "analysisui/Inbox.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class QComboBox;

namespace chua {

// "Seção estroboscópica": the section points (iL, vC) of the main window's circuit, with its
// period and two Lyapunov exponents beside them.
class SectionWindow : public AnalysisWindow {
  Q_OBJECT

 public:
  explicit SectionWindow(MainWindowLink link, QWidget* parent = nullptr);

  void Compute() override;
  std::vector<SessionSetting> SessionSettings() const override;
  const SectionRequest& request() const { return request_; }
  const std::vector<CircuitState>& samples() const { return samples_; }
  // The period and exponents, once the run has ended (a fault is named in it).
  const std::optional<CircuitResult>& summary() const { return summary_; }

  QSpinBox* transientField;
  QSpinBox* periodsField;
  QLineEdit* phaseField;
  QComboBox* methodChooser;
  QLabel* periodLabel;
  QLabel* lambda1Label;
  QLabel* lambda2Label;

 protected:
  void Arrived() override;
  void Ended() override;
  void Draw(QPainter& painter, QSize size) const override;
  PlotFrame Frame(QSize size) const override;
  QString PositionText(long double x, long double y) const override;
  std::string DataText() const override;

 private:
  // What the worker leaves at the end besides the samples.
  struct Outcome {
    std::mutex mutex;
    std::optional<CircuitResult> summary;
  };

  ViewRange Shown() const;
  void ShowSummary();

  SectionRequest request_;
  std::vector<CircuitState> samples_;
  std::optional<CircuitResult> summary_;
  std::shared_ptr<Inbox<CircuitState>> inbox_;
  std::shared_ptr<Outcome> outcome_;
};

}  // namespace chua
