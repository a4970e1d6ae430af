#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "analysisui/AnalysisRequest.h"
#include "analysisui/AnalysisWindow.h"
#include "analysisui/Inbox.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace chua {

// "Diagrama de bifurcação": the section's vC (or iL) against one circuit value over a range,
// and under it, on the same horizontal axis, the largest Lyapunov exponent.
class DiagramWindow : public AnalysisWindow {
  Q_OBJECT

 public:
  explicit DiagramWindow(MainWindowLink link, QWidget* parent = nullptr);

  void Compute() override;
  void SaveSettings(WindowSession& session) const override;
  void ApplySettings(const WindowSession& session) override;
  // What the computation in progress (or the last one) was asked.
  const DiagramRequest& request() const { return request_; }
  // The values computed so far, by index.
  const std::vector<std::optional<DiagramValue>>& values() const { return values_; }

  QComboBox* paramChooser;
  QLineEdit* fromField;
  QLineEdit* toField;
  QSpinBox* countField;
  QSpinBox* transientField;
  QSpinBox* periodsField;
  QComboBox* startChooser;
  QComboBox* showChooser;
  QComboBox* methodChooser;

 protected:
  void Arrived() override;
  void Draw(QPainter& painter, QSize size) const override;
  PlotFrame Frame(QSize size) const override;
  QString PositionText(long double x, long double y) const override;
  void ZoomTo(const ViewRange& range) override;
  void GoBack() override;
  void Choose(long double x, long double y) override;
  std::string DataText() const override;

 private:
  void Start(const DiagramRequest& request);
  // Computes the sweep afresh over the horizontal range of `range`.
  void StartOver(const ViewRange& range);
  void RangeAroundMainValue();
  bool ShowsCurrent() const;
  // The range shown: the sweep's, and the samples' extent until the user zooms.
  ViewRange Shown() const;
  const DiagramValue* Nearest(long double x) const;

  DiagramRequest request_;
  std::vector<std::optional<DiagramValue>> values_;
  std::shared_ptr<Inbox<DiagramValue>> inbox_;
  std::vector<QString> faults_;
};

}  // namespace chua
