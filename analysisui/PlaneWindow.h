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

// "Mapa de parâmetros": the period or the largest exponent over a grid of two circuit values,
// as a colour map with its legend.
class PlaneWindow : public AnalysisWindow {
  Q_OBJECT

 public:
  explicit PlaneWindow(MainWindowLink link, QWidget* parent = nullptr);

  void Compute() override;
  std::vector<SessionSetting> SessionSettings() const override;
  // What Compute would compute now: the main window's values and this window's settings;
  // throws std::runtime_error with the window's text when they cannot be computed.
  PlaneRequest ReadRequest() const;
  const PlaneRequest& request() const { return request_; }
  const std::vector<std::optional<PlanePoint>>& points() const { return points_; }

  QComboBox* xChooser;
  QLineEdit* xFromField;
  QLineEdit* xToField;
  QSpinBox* xCountField;
  QComboBox* yChooser;
  QLineEdit* yFromField;
  QLineEdit* yToField;
  QSpinBox* yCountField;
  QSpinBox* transientField;
  QSpinBox* periodsField;
  QComboBox* measureChooser;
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
  void Start(const PlaneRequest& request);
  void RangeAroundMainValue(QComboBox* chooser, QLineEdit* from, QLineEdit* to);
  Measure ChosenMeasure() const;
  // The grid point nearest to (x, y), as its index.
  std::uint64_t Nearest(long double x, long double y) const;
  // Computes the map afresh over `range`.
  void StartOver(const ViewRange& range);

  PlaneRequest request_;
  std::vector<std::optional<PlanePoint>> points_;
  std::shared_ptr<Inbox<PlanePoint>> inbox_;
  std::vector<QString> faults_;
};

}  // namespace chua
