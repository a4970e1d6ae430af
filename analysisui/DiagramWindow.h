#pragma once

#include <memory>
#include <mutex>
#include <string>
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
  std::vector<SessionSetting> SessionSettings() const override;
  // What the computation in progress (or the last one) was asked.
  const DiagramRequest& request() const { return request_; }
  // The values computed so far, by index.
  const std::vector<std::optional<CircuitResult>>& values() const { return values_; }
  // "Continuar órbita" at the world point (x, y): the branch of periodic orbits through the
  // sample nearest it of the computed value nearest x, over the diagram's range, on the
  // worker; drawn over the diagram and its bifurcations listed in the status line once done.
  // Nothing when no value is computed there.
  void ContinueAt(long double x, long double y);
  // The branch continued last, once done; none after the diagram is computed again.
  const std::optional<Branch>& branch() const { return branch_; }
  const BranchRequest& branchRequest() const { return branchRequest_; }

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
  void Ended() override;
  void AddPointItems(QMenu* menu, long double x, long double y) override;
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
  const CircuitResult* Nearest(long double x) const;

  DiagramRequest request_;
  std::vector<std::optional<CircuitResult>> values_;
  std::shared_ptr<Inbox<CircuitResult>> inbox_;
  std::vector<QString> faults_;
  // What the continuation's worker leaves at its end.
  struct BranchOutcome {
    std::mutex mutex;
    std::optional<Branch> branch;
    std::optional<long double> notFound;  // Newton's last residual for the first orbit
    std::string fault;
  };
  BranchRequest branchRequest_;
  std::optional<Branch> branch_;
  std::shared_ptr<BranchOutcome> branchOutcome_;  // while a continuation runs or after it
};

}  // namespace chua
