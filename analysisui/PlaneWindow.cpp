/*
 * Computes the period and the exponents over a grid of two circuit parameters and draws them as a
 * colour map. ReadRequest checks the fields, Start clears the grid and runs a worker, and the
 * worker puts finished points into an Inbox shared with the window. Arrived takes them out and
 * files each under its own index, so they may come in any order. Zooming and going back compute
 * the grid again over the new range instead of stretching the picture. Picture, pointer text and
 * export follow request_, not the fields, which may have been edited since.
 */
#include "analysisui/PlaneWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "analysisui/AnalysisTexts.h"
#include "analysisui/AnalysisView.h"
#include "analysisui/SettingFields.h"
#include "analysisui/ValueLabels.h"
#include "controls/Language.h"
#include "render/AnalysisPicture.h"

namespace chua {
namespace {

namespace text = analysistext;
namespace own = analysistext::plane;

constexpr int kDefaultTransient = 1000;
// The measures' names in a session: the table's, in the chooser's order.
constexpr auto kMeasureNames = [] {
  // Built from the table that fills the chooser, so a measure has the same place in both;
  // SaveChoice and ApplyChoice match them by that place.
  std::array<std::string_view, std::size(kMeasures)> names;
  for (std::size_t k = 0; k < names.size(); ++k) names[k] = kMeasures[k].name;
  return names;
}();

// The axis of a sweep reaches half a cell beyond its ends: each cell is centred on its value.
std::pair<long double, long double> CellEdges(const Sweep& s) {
  // Values lie (to - from) / (count - 1) apart, and half of that is added at each end. For 0.45 to
  // 0.75 in 48 points half is 0.3 / 94, about 0.0032, so the axis runs from about 0.4468 to
  // 0.7532. A single value has no spacing and gets a cell of width 1, which also avoids a division
  // by zero.
  const long double half =
      s.count > 1 ? (s.to - s.from) / (2.0L * static_cast<long double>(s.count - 1)) : 0.5L;
  return {s.from - half, s.to + half};
}

}  // namespace

PlaneWindow::PlaneWindow(MainWindowLink link, QWidget* parent)
    : AnalysisWindow(std::move(link), Tr(own::kTitle), "MapaParametros", parent) {
  QWidget* owner = centralWidget();
  xChooser = NewParamChooser(owner, "parametroX", Param::F);
  xFromField = NewRealField(owner, "xDe", 0.45L);
  xToField = NewRealField(owner, "xAte", 0.75L);
  xCountField = NewCountField(owner, "xPontos", 1, 4000, 48);
  yChooser = NewParamChooser(owner, "parametroY", Param::w);
  yFromField = NewRealField(owner, "yDe", 0.825L);
  yToField = NewRealField(owner, "yAte", 1.375L);
  yCountField = NewCountField(owner, "yPontos", 1, 4000, 36);
  // Near the period doubling the orbit settles slowly: after fewer transient periods the
  // border between periods 1 and 2 shows a band of points without a period.
  transientField = NewCountField(owner, "transitorio", 0, 1000000, kDefaultTransient);
  periodsField = NewCountField(owner, "amostras", 1, 1000000, 48);
  measureChooser = new QComboBox(owner);
  measureChooser->setObjectName(QStringLiteral("mostrar"));
  for (const MeasureInfo& m : kMeasures)
    measureChooser->addItem(Tr(QString::fromUtf8(m.choice)));
  methodChooser = NewMethodChooser(owner);

  QGridLayout* grid = settingsLayout();
  AddSetting(grid, 0, 0, Tr(own::kX), xChooser);
  AddSetting(grid, 0, 1, Tr(own::kFrom), xFromField);
  AddSetting(grid, 0, 2, Tr(own::kTo), xToField);
  AddSetting(grid, 0, 3, Tr(own::kCount), xCountField);
  AddSetting(grid, 1, 0, Tr(own::kY), yChooser);
  AddSetting(grid, 1, 1, Tr(own::kFrom), yFromField);
  AddSetting(grid, 1, 2, Tr(own::kTo), yToField);
  AddSetting(grid, 1, 3, Tr(own::kCount), yCountField);
  AddSetting(grid, 2, 0, Tr(text::kTransient), transientField);
  AddSetting(grid, 2, 1, Tr(text::kSamples), periodsField);
  AddSetting(grid, 2, 2, Tr(own::kMeasure), measureChooser);
  AddSetting(grid, 2, 3, Tr(text::kMethod), methodChooser);

  // Connected after the choosers have their first choice, so building the window leaves the
  // default ranges alone.
  connect(xChooser, &QComboBox::currentIndexChanged, this,
          [this] { RangeAroundMainValue(xChooser, xFromField, xToField); });
  connect(yChooser, &QComboBox::currentIndexChanged, this,
          [this] { RangeAroundMainValue(yChooser, yFromField, yToField); });
  // The measure only changes the colours: the points hold both.
  connect(measureChooser, &QComboBox::currentIndexChanged, this, [this] {
    // Kept in the request as well, so a later zoom, which copies it, keeps the measure.
    request_.measure = ChosenMeasure();
    view()->update();
  });
}

Measure PlaneWindow::ChosenMeasure() const {
  return kMeasures[static_cast<std::size_t>(std::max(measureChooser->currentIndex(), 0))].id;
}

// Moves a chooser's range to its new parameter: the main window's value plus and minus a quarter
// of it, so F = 0.6 gives 0.45 to 0.75.
void PlaneWindow::RangeAroundMainValue(QComboBox* chooser, QLineEdit* from, QLineEdit* to) {
  if (link().readParams)
    ShowRangeAround(ValueOf(link().readParams(), ChosenParam(chooser)), from, to);
}

// Each parameter before its range: choosing it rewrites the range, which the session then sets.
std::vector<SessionSetting> PlaneWindow::SessionSettings() const {
  using Kind = SessionSetting::Kind;
  return {{"x", Kind::param, xChooser},
          {"xFrom", Kind::real, xFromField},
          {"xTo", Kind::real, xToField},
          {"xCount", Kind::count, xCountField},
          {"y", Kind::param, yChooser},
          {"yFrom", Kind::real, yFromField},
          {"yTo", Kind::real, yToField},
          {"yCount", Kind::count, yCountField},
          {"transient", Kind::count, transientField},
          {"samples", Kind::count, periodsField},
          {"measure", Kind::choice, measureChooser, kMeasureNames},
          {"method", Kind::method, methodChooser}};
}

void PlaneWindow::Compute() {
  // Throws on bad settings before the zoom history or the shown map is touched.
  const PlaneRequest r = ReadRequest();
  zoom().Reset({r.settings.x.from, r.settings.x.to, r.settings.y.from, r.settings.y.to});
  Start(r);
}

PlaneRequest PlaneWindow::ReadRequest() const {
  PlaneRequest r;
  r.params = link().readParams();
  r.method = ChosenMethod(methodChooser);
  r.x = ChosenParam(xChooser);
  r.y = ChosenParam(yChooser);
  if (r.x == r.y) throw std::runtime_error(Tr(own::kSameParams).toStdString());
  r.settings.x = {ParamOf(r.x).member, RealValue(xFromField), RealValue(xToField),
                  static_cast<std::uint64_t>(xCountField->value())};
  r.settings.y = {ParamOf(r.y).member, RealValue(yFromField), RealValue(yToField),
                  static_cast<std::uint64_t>(yCountField->value())};
  r.settings.section.transient = static_cast<std::uint64_t>(transientField->value());
  r.settings.section.periods = static_cast<std::uint64_t>(periodsField->value());
  r.measure = ChosenMeasure();
  // Both sweeps are passed because a swept w takes its values from the axis: the main window's w
  // alone would not tell whether the range reaches zero.
  RequirePositiveW(r.params, {&r.settings.x, &r.settings.y});
  RequireSection(r.params, r.method, r.settings.section);
  return r;
}

// Empties the slots and starts a worker with a new Inbox. Points that an earlier worker still puts
// go into its old Inbox, which the window no longer reads, so they cannot land in this grid.
void PlaneWindow::Start(const PlaneRequest& request) {
  request_ = request;
  points_.assign(PlanePoints(request.settings), std::nullopt);
  faults_.clear();
  auto inbox = std::make_shared<Inbox<PlanePoint>>();
  inbox_ = inbox;
  StartWork(
      [request, inbox](const RunControl& control) {
        ParameterPlane(request.params, request.method, request.settings, control,
                       [&](PlanePoint p) { inbox->Put(std::move(p)); });
      },
      Tr(own::kWhat));
  RefreshBack();
  view()->update();
}

void PlaneWindow::Arrived() {
  if (!inbox_) return;
  for (PlanePoint& p : inbox_->Take()) {
    // Built while p is still whole: the move into its slot comes last.
    const QString where = ParamName(request_.x) + "=" + ShortNumber(p.x) + " " +
                          ParamName(request_.y) + "=" + ShortNumber(p.y);
    if (!p.fault.empty())
      faults_.push_back(Tr(text::kFaultsAt).arg(where, QString::fromStdString(p.fault)));
    else if (p.exponents.unresolved != Exponents::Unresolved::no)
      faults_.push_back(where + QStringLiteral(": ") + Tr(text::kUnresolved));
    if (p.index < points_.size()) points_[p.index] = std::move(p);
  }
  if (!faults_.empty()) SetFaults(FaultsText(faults_));
}

PlotFrame PlaneWindow::Frame(QSize size) const {
  const auto [x0, x1] = CellEdges(request_.settings.x);
  const auto [y0, y1] = CellEdges(request_.settings.y);
  return {PlaneArea(size), {x0, x1, y0, y1}};
}

void PlaneWindow::Draw(QPainter& painter, QSize size) const {
  std::vector<PlaneCell> cells(points_.size());
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (!points_[i]) {
      cells[i].fault = true;  // not computed yet: left blank
      continue;
    }
    cells[i] = CellOf(*points_[i]);
  }
  // request_ names the axes, so choosing another parameter does not relabel the map already drawn.
  const Sweep& x = request_.settings.x;
  const Sweep& y = request_.settings.y;
  DrawParameterPlane(painter, size, {x.from, x.to, ParamName(request_.x)},
                     {y.from, y.to, ParamName(request_.y)}, x.count, y.count, cells,
                     request_.measure,
                     {Tr(QString::fromUtf8(MeasureOf(request_.measure).windowLegend)),
                      Tr(own::kLegendChaos), Tr(own::kLegendNone), Tr(own::kLegendNote)});
}

// Points are numbered along x first, then row by row in y: with 48 x values, column 5 of row 2
// (both from 0) is 2 * 48 + 5 = 101.
std::uint64_t PlaneWindow::Nearest(long double x, long double y) const {
  return NearestIndex(request_.settings.y, y) * request_.settings.x.count +
         NearestIndex(request_.settings.x, x);
}

// x and y are the pointer's own, while period and exponent are those of the nearest grid point;
// they stay blank until that point has arrived.
QString PlaneWindow::PositionText(long double x, long double y) const {
  QString period, lambda;
  const std::uint64_t i = Nearest(x, y);
  if (i < points_.size() && points_[i]) {
    const PlanePoint& p = *points_[i];
    period = PeriodText(p.fault, p.period, p.exponents);
    lambda = ShortNumber(p.exponents.lambda1);
  }
  return Tr(own::kPosition).arg(ParamName(request_.x), ShortNumber(x), ParamName(request_.y),
                            ShortNumber(y), period, lambda);
}

// Starts from request_ rather than the fields, so edits not yet computed stay out. The counts are
// kept, so a narrower range gives a finer grid, and the fields show the new range for the next
// Compute.
void PlaneWindow::StartOver(const ViewRange& range) {
  PlaneRequest r = request_;
  r.settings.x.from = range.x0;
  r.settings.x.to = range.x1;
  r.settings.y.from = range.y0;
  r.settings.y.to = range.y1;
  ShowReal(xFromField, range.x0);
  ShowReal(xToField, range.x1);
  ShowReal(yFromField, range.y0);
  ShowReal(yToField, range.y1);
  Start(r);
}

void PlaneWindow::ZoomTo(const ViewRange& range) {
  Sweep x = request_.settings.x, y = request_.settings.y;
  x.from = range.x0;
  x.to = range.x1;
  y.from = range.y0;
  y.to = range.y1;
  // Checked on copies before the zoom is recorded: a refused range leaves history and map as they
  // were.
  RequirePositiveW(request_.params, {&x, &y});
  zoom().ZoomTo(range);
  StartOver(range);
}

void PlaneWindow::GoBack() {
  if (!CanGoBack()) return;
  // Back must come first: Current is then the earlier range. It needs no new check of w, having
  // passed one when first computed.
  zoom().Back();
  StartOver(zoom().Current());
}

// Hands over the grid's value, not the pointer's, so the main window gets the circuit of the
// chosen cell. With 0.45 to 0.75 in 48 points, 0.46 is nearest to index 2, about 0.4628.
void PlaneWindow::Choose(long double x, long double y) {
  const Sweep& sx = request_.settings.x;
  const Sweep& sy = request_.settings.y;
  link().enterValue(request_.x, SweepValue(sx, NearestIndex(sx, x)));
  link().enterValue(request_.y, SweepValue(sy, NearestIndex(sy, y)));
}

std::string PlaneWindow::DataText() const {
  std::vector<std::size_t> missing;  // while the run goes on
  const std::vector<PlanePoint> done = ArrivedResults(points_, missing);
  if (done.empty()) return {};
  return PartialExportLine(points_.size(), missing) + PlaneCsv(request_, done);
}

}  // namespace chua
