#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "analysis/Comparison.h"
#include "analysisui/AnalysisWindow.h"

class QCheckBox;
class QLabel;

namespace chua {

// "Comparar métodos": the Euler, trapezoid and exact traces of the main window's circuit
// overlaid in its projection, and under them each integrator's distance from the exact
// solution against time, on a logarithmic scale, with its "tempo de divergência". Each
// integrator's trace can be hidden; the exact trace is always drawn, over the others.
class CompareWindow : public AnalysisWindow {
  Q_OBJECT

 public:
  explicit CompareWindow(MainWindowLink link, QWidget* parent = nullptr);

  void Compute() override;
  const CircuitParams& params() const { return params_; }
  // The two integrators' traces once computed (Euler first).
  const std::vector<ComparedTrace>& traces() const { return traces_; }
  // The distance beyond which a trace counts as diverged: a tenth of the attractor's size.
  long double Threshold() const;
  // The projection of the upper panel, as the main window's axes were when it computed.
  PlotVariable xVariable() const { return x_; }
  PlotVariable yVariable() const { return y_; }

  // The integrators whose traces the picture leaves out (their boxes unchecked).
  std::vector<Method> Hidden() const;

  QLabel* divergenceLabel;
  QCheckBox* eulerBox;      // "Euler": its trace shown
  QCheckBox* trapezoidBox;  // "Trapézios"

 protected:
  void Arrived() override;
  void Draw(QPainter& painter, QSize size) const override;
  PlotFrame Frame(QSize size) const override;
  QString PositionText(long double x, long double y) const override;
  std::string DataText() const override;

 private:
  struct Outcome {
    std::mutex mutex;
    std::vector<std::optional<ComparedTrace>> traces;
  };
  ViewRange Shown() const;
  void ShowDivergence();

  CircuitParams params_;
  PlotVariable x_ = PlotVariable::iL, y_ = PlotVariable::vC;
  std::vector<ComparedTrace> traces_;
  std::shared_ptr<Outcome> outcome_;
};

}  // namespace chua
