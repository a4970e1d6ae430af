#include "analysisui/DiagramWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>

#include <cmath>
#include <stdexcept>

#include "analysisui/AnalysisTexts.h"
#include "analysisui/AnalysisView.h"
#include "analysisui/MapPanels.h"
#include "analysisui/SettingFields.h"
#include "analysisui/ValueLabels.h"
#include "io/RunCsv.h"
#include "render/AnalysisPicture.h"

namespace chua {
namespace {

namespace text = analysistext;
namespace own = analysistext::diagram;
// The choices' names in a session, in the choosers' order.
constexpr std::string_view kStartNames[] = {"initial", "follow"};
constexpr std::string_view kShowNames[] = {"vC", "iL"};

constexpr double kUpperShare = 0.68;

}  // namespace

DiagramWindow::DiagramWindow(MainWindowLink link, QWidget* parent)
    : AnalysisWindow(std::move(link), own::kTitle, "DiagramaBifurcacao", parent) {
  QWidget* owner = centralWidget();
  paramChooser = NewParamChooser(owner, "parametro", Param::F);
  fromField = NewRealField(owner, "de", 0.45L);
  toField = NewRealField(owner, "ate", 0.75L);
  countField = NewCountField(owner, "valores", 1, 100000, 200);
  transientField = NewCountField(owner, "transitorio", 0, 1000000, 100);
  periodsField = NewCountField(owner, "amostras", 1, 1000000, 64);
  startChooser = new QComboBox(owner);
  startChooser->setObjectName(QStringLiteral("inicio"));
  startChooser->addItems({own::kInitialValues, own::kFollow});
  showChooser = new QComboBox(owner);
  showChooser->setObjectName(QStringLiteral("mostrar"));
  showChooser->addItems({QStringLiteral("vC"), QStringLiteral("iL")});
  methodChooser = NewMethodChooser(owner);

  QGridLayout* grid = settingsLayout();
  AddSetting(grid, 0, 0, own::kParam, paramChooser);
  AddSetting(grid, 0, 1, own::kFrom, fromField);
  AddSetting(grid, 0, 2, own::kTo, toField);
  AddSetting(grid, 0, 3, own::kCount, countField);
  AddSetting(grid, 1, 0, text::kTransient, transientField);
  AddSetting(grid, 1, 1, text::kSamples, periodsField);
  AddSetting(grid, 1, 2, own::kStart, startChooser);
  AddSetting(grid, 1, 3, own::kShow, showChooser);
  AddSetting(grid, 2, 0, text::kMethod, methodChooser);

  connect(paramChooser, &QComboBox::currentIndexChanged, this, [this] { RangeAroundMainValue(); });
  connect(showChooser, &QComboBox::currentIndexChanged, this, [this] {
    if (!zoom().Empty()) zoom().Reset(zoom().Current());
    RefreshBack();
    view()->update();
  });
}

// A parameter just chosen is swept over a quarter of its main-window value either side.
void DiagramWindow::RangeAroundMainValue() {
  if (link().readParams)
    ShowRangeAround(ValueOf(link().readParams(), ChosenParam(paramChooser)), fromField, toField);
}

void DiagramWindow::SaveSettings(WindowSession& session) const {
  SaveParam(session, "param", paramChooser);
  SaveReal(session, "from", fromField);
  SaveReal(session, "to", toField);
  SaveCount(session, "count", countField);
  SaveCount(session, "transient", transientField);
  SaveCount(session, "samples", periodsField);
  SaveChoice(session, "start", startChooser, kStartNames);
  SaveChoice(session, "show", showChooser, kShowNames);
  SaveMethod(session, methodChooser);
}

// The parameter first: choosing it rewrites the range, which the session then sets.
void DiagramWindow::ApplySettings(const WindowSession& session) {
  ApplyParam(session, "param", paramChooser);
  ApplyReal(session, "from", fromField);
  ApplyReal(session, "to", toField);
  ApplyCount(session, "count", countField);
  ApplyCount(session, "transient", transientField);
  ApplyCount(session, "samples", periodsField);
  ApplyChoice(session, "start", startChooser, kStartNames);
  ApplyChoice(session, "show", showChooser, kShowNames);
  ApplyMethod(session, methodChooser);
}

void DiagramWindow::Compute() {
  DiagramRequest r;
  r.params = link().readParams();
  r.method = ChosenMethod(methodChooser);
  r.param = ChosenParam(paramChooser);
  r.settings.sweep = {ParamOf(r.param).member, RealValue(fromField), RealValue(toField),
                      static_cast<std::uint64_t>(countField->value())};
  r.settings.section.transient = static_cast<std::uint64_t>(transientField->value());
  r.settings.section.periods = static_cast<std::uint64_t>(periodsField->value());
  r.settings.follow = startChooser->currentIndex() == 1;
  if (r.settings.sweep.from > r.settings.sweep.to)
    throw std::runtime_error(own::kFromAfterTo.toStdString());
  if (r.settings.follow && (r.param == Param::iL0 || r.param == Param::vC0))
    throw std::runtime_error(own::kFollowInitial.toStdString());
  RequirePositiveW(r.params, {&r.settings.sweep});
  RequireSection(r.params, r.method, r.settings.section);
  zoom().Reset({r.settings.sweep.from, r.settings.sweep.to, 0.0L, 1.0L});
  Start(r);
}

void DiagramWindow::Start(const DiagramRequest& request) {
  request_ = request;
  values_.assign(request.settings.sweep.count, std::nullopt);
  faults_.clear();
  auto inbox = std::make_shared<Inbox<DiagramValue>>();
  inbox_ = inbox;
  StartWork(
      [request, inbox](const RunControl& control) {
        OrbitDiagram(request.params, request.method, request.settings, control,
                     [&](DiagramValue v) { inbox->Put(std::move(v)); });
      },
      own::kWhat);
  view()->update();
}

void DiagramWindow::Arrived() {
  if (!inbox_) return;
  for (DiagramValue& v : inbox_->Take()) {
    const QString where = ParamName(request_.param) + "=" + ShortNumber(v.value);
    if (!v.fault.empty())
      faults_.push_back(text::kFaultsAt.arg(where, QString::fromStdString(v.fault)));
    else if (v.exponents.unresolved != Exponents::Unresolved::no)
      faults_.push_back(where + QStringLiteral(": ") + text::kUnresolved);
    if (v.index < values_.size()) values_[v.index] = std::move(v);
  }
  if (!faults_.empty()) SetFaults(FaultsText(faults_));
}

bool DiagramWindow::ShowsCurrent() const { return showChooser->currentIndex() == 1; }

ViewRange DiagramWindow::Shown() const {
  const Sweep& s = request_.settings.sweep;
  if (zoom().Empty()) return {s.from, s.to, -1.0L, 1.0L};
  if (CanGoBack()) return zoom().Current();
  Extent extent;
  for (const auto& v : values_)
    if (v)
      for (const CircuitState& state : v->samples) extent.Add(ShowsCurrent() ? state.iL : state.vC);
  const auto [y0, y1] = extent.Padded(-1.0L, 1.0L);
  const ViewRange& whole = zoom().Current();
  return {whole.x0, whole.x1, y0, y1};
}

PlotFrame DiagramWindow::Frame(QSize size) const {
  return {StackPanels(size, kUpperShare).upper, Shown()};
}

void DiagramWindow::Draw(QPainter& painter, QSize size) const {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  const StackedPanels panels = StackPanels(size, kUpperShare);
  const ViewRange shown = Shown();
  const PlotFrame upper{panels.upper, shown};
  const QString xName = ParamName(request_.param);

  painter.save();
  painter.setClipRect(panels.upper);
  painter.setPen(QPen(QColor(0x1f, 0x4e, 0xb4), 1.2));
  std::vector<QPointF> dots;
  for (const auto& v : values_) {
    if (!v) continue;
    const double px = upper.PixelX(v->value);
    for (const CircuitState& s : v->samples)
      dots.emplace_back(px, upper.PixelY(ShowsCurrent() ? s.iL : s.vC));
  }
  painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
  painter.restore();
  DrawAxes(painter, panels.upper, {shown.x0, shown.x1, xName},
           {shown.y0, shown.y1, ShowsCurrent() ? QStringLiteral("iL") : QStringLiteral("vC")});

  Extent lambda;
  lambda.Add(0.0L);
  for (const auto& v : values_)
    if (v && v->value >= shown.x0 && v->value <= shown.x1) lambda.Add(v->exponents.lambda1);
  const auto [l0, l1] = lambda.Padded(-1.0L, 1.0L);
  const PlotFrame lower{panels.lower, {shown.x0, shown.x1, l0, l1}};
  painter.save();
  painter.setClipRect(panels.lower);
  painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 1, Qt::DashLine));
  painter.drawLine(QPointF(panels.lower.left(), lower.PixelY(0.0L)),
                   QPointF(panels.lower.right(), lower.PixelY(0.0L)));
  painter.setPen(QPen(QColor(0xc0, 0x20, 0x20), 1.5));
  painter.setRenderHint(QPainter::Antialiasing, true);
  std::optional<QPointF> previous;
  for (const auto& v : values_) {
    if (!v || !std::isfinite(v->exponents.lambda1)) {
      previous.reset();
      continue;
    }
    const QPointF point(lower.PixelX(v->value), lower.PixelY(v->exponents.lambda1));
    if (previous) painter.drawLine(*previous, point);
    painter.drawEllipse(point, 1.5, 1.5);
    previous = point;
  }
  painter.restore();
  DrawAxes(painter, panels.lower, {shown.x0, shown.x1, xName}, {l0, l1, own::kLambda1});
}

const DiagramValue* DiagramWindow::Nearest(long double x) const {
  const Sweep& s = request_.settings.sweep;
  if (values_.empty()) return nullptr;
  const std::optional<DiagramValue>& v = values_[NearestIndex(s, x)];
  return v ? &*v : nullptr;
}

QString DiagramWindow::PositionText(long double x, long double y) const {
  const DiagramValue* v = Nearest(x);
  return own::kPosition.arg(ParamName(request_.param), ShortNumber(x),
                            ShowsCurrent() ? QStringLiteral("iL") : QStringLiteral("vC"),
                            ShortNumber(y),
                            v ? PeriodText(v->fault, v->period, v->exponents) : QString(),
                            v ? ShortNumber(v->exponents.lambda1) : QString());
}

void DiagramWindow::StartOver(const ViewRange& range) {
  DiagramRequest r = request_;
  r.settings.sweep.from = range.x0;
  r.settings.sweep.to = range.x1;
  ShowReal(fromField, range.x0);
  ShowReal(toField, range.x1);
  Start(r);
}

void DiagramWindow::ZoomTo(const ViewRange& range) {
  Sweep zoomed = request_.settings.sweep;
  zoomed.from = range.x0;
  zoomed.to = range.x1;
  RequirePositiveW(request_.params, {&zoomed});
  zoom().ZoomTo(range);
  StartOver(range);
}

void DiagramWindow::GoBack() {
  if (!CanGoBack()) return;
  zoom().Back();
  StartOver(zoom().Current());
}

void DiagramWindow::Choose(long double x, long double) {
  const Sweep& s = request_.settings.sweep;
  if (values_.empty()) return;
  link().enterValue(request_.param, SweepValue(s, NearestIndex(s, x)));
}

std::string DiagramWindow::DataText() const {
  std::vector<std::size_t> missing;  // while the run goes on
  const std::vector<DiagramValue> done = ArrivedResults(values_, missing);
  if (done.empty()) return {};
  return PartialExportLine(values_.size(), missing) + DiagramCsv(request_, done);
}

}  // namespace chua
