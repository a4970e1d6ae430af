#pragma once

#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "analysis/PeriodicOrbit.h"
#include "analysisui/AnalysisRequest.h"
#include "analysisui/AnalysisWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace chua {

// "Órbitas periódicas": the period-p orbit of the main window's circuit that Newton's method
// finds, from the attractor or from iL(0), vC(0), drawn closed in the (iL, vC) plane over the
// attractor's section, with its itinerary, multipliers and stability beside it.
class OrbitWindow : public AnalysisWindow {
  Q_OBJECT

 public:
  explicit OrbitWindow(MainWindowLink link, QWidget* parent = nullptr);

  void Compute() override;
  std::vector<SessionSetting> SessionSettings() const override;
  void SaveSettings(WindowSession& session) const override;
  void ApplySettings(const WindowSession& session) override;

  // What the last computation asked for.
  const OrbitRequest& request() const { return request_; }
  // The orbit found, once the computation has ended with one.
  const std::optional<PeriodicOrbit>& orbit() const { return orbit_; }
  const std::vector<CircuitState>& attractor() const { return attractor_; }
  const std::vector<CircuitState>& curve() const { return curve_; }

  QSpinBox* periodField;
  QSpinBox* transientField;
  QSpinBox* returnsField;
  QSpinBox* attractorField;
  QLineEdit* phaseField;
  QCheckBox* guessBox;
  QLabel* leastPeriodLabel;
  QLabel* itineraryLabel;
  QLabel* multiplierLabels[2];
  QLabel* stabilityLabel;
  QLabel* residualLabel;
  QLabel* pointLabel;

 protected:
  void Arrived() override {}
  void Ended() override;
  void Draw(QPainter& painter, QSize size) const override;
  PlotFrame Frame(QSize size) const override;
  QString PositionText(long double x, long double y) const override;
  std::string DataText() const override;

 private:
  // What the worker leaves at its end.
  struct Outcome {
    std::mutex mutex;
    std::vector<CircuitState> attractor;
    std::optional<PeriodicOrbit> orbit;
    std::vector<CircuitState> curve;
    std::optional<long double> notFound;  // Newton's last residual when it failed
    std::string fault;                    // a fault or a refused circuit
  };

  ViewRange Shown() const;
  void ShowOrbit();

  OrbitRequest request_;
  std::vector<CircuitState> attractor_;
  std::optional<PeriodicOrbit> orbit_;
  std::vector<CircuitState> curve_;
  std::shared_ptr<Outcome> outcome_;
};

}  // namespace chua
