/*
 * Sweeps one circuit value on a worker, draws the samples as they arrive, and can continue a
 * periodic orbit found among them. Compute() turns the fields into a checked request; Start()
 * empties the diagram and launches the sweep, whose results pass through an inbox to Arrived() and
 * into their slots by index. Zooming and going back launch the same sweep over another range.
 * ContinueAt() runs a second kind of job, which leaves one outcome for Ended() to collect. From
 * then on drawing, reading positions and exporting rely on the stored request, not on the fields,
 * which may have been edited since.
 */
#include "analysisui/DiagramWindow.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>

#include <cmath>
#include <stdexcept>

#include "analysisui/AnalysisTexts.h"
#include "analysisui/AnalysisView.h"
#include "analysisui/SettingFields.h"
#include "analysisui/ValueLabels.h"
#include "controls/HandlerGuard.h"
#include "controls/Language.h"
#include "io/RunCsv.h"
#include "render/BranchPicture.h"
#include "render/DiagramPicture.h"
#include "render/MapPanels.h"

namespace chua {
namespace {

namespace text = analysistext;
namespace own = analysistext::diagram;
// The choices' names in a session, in the choosers' order.
constexpr std::string_view kStartNames[] = {"initial", "follow"};
constexpr std::string_view kShowNames[] = {"vC", "iL"};

}  // namespace

DiagramWindow::DiagramWindow(MainWindowLink link, QWidget* parent)
    : AnalysisWindow(std::move(link), Tr(own::kTitle), "DiagramaBifurcacao", parent) {
  QWidget* owner = centralWidget();
  paramChooser = NewParamChooser(owner, "parametro", Param::F);
  fromField = NewRealField(owner, "de", 0.45L);
  toField = NewRealField(owner, "ate", 0.75L);
  countField = NewCountField(owner, "valores", 1, 100000, 200);
  transientField = NewCountField(owner, "transitorio", 0, 1000000, 100);
  periodsField = NewCountField(owner, "amostras", 1, 1000000, 64);
  startChooser = new QComboBox(owner);
  startChooser->setObjectName(QStringLiteral("inicio"));
  startChooser->addItems({Tr(own::kInitialValues), Tr(own::kFollow)});
  showChooser = new QComboBox(owner);
  showChooser->setObjectName(QStringLiteral("mostrar"));
  showChooser->addItems({QStringLiteral("vC"), QStringLiteral("iL")});
  methodChooser = NewMethodChooser(owner);

  QGridLayout* grid = settingsLayout();
  AddSetting(grid, 0, 0, Tr(own::kParam), paramChooser);
  AddSetting(grid, 0, 1, Tr(own::kFrom), fromField);
  AddSetting(grid, 0, 2, Tr(own::kTo), toField);
  AddSetting(grid, 0, 3, Tr(own::kCount), countField);
  AddSetting(grid, 1, 0, Tr(text::kTransient), transientField);
  AddSetting(grid, 1, 1, Tr(text::kSamples), periodsField);
  AddSetting(grid, 1, 2, Tr(own::kStart), startChooser);
  AddSetting(grid, 1, 3, Tr(own::kShow), showChooser);
  AddSetting(grid, 2, 0, Tr(text::kMethod), methodChooser);

  connect(paramChooser, &QComboBox::currentIndexChanged, this, [this] { RangeAroundMainValue(); });
  // A zoomed vertical range means nothing for the other quantity, so the current range becomes the
  // zoom's new starting point and Shown() fits the vertical axis to the samples again. Nothing is
  // recomputed, since each sample holds both vC and iL.
  connect(showChooser, &QComboBox::currentIndexChanged, this, [this] {
    if (!zoom().Empty()) zoom().Reset(zoom().Current());
    RefreshBack();
    view()->update();
  });
}

// A parameter just chosen is swept over a quarter of its main-window value either side.
void DiagramWindow::RangeAroundMainValue() {
  // Calling an empty std::function throws, and this runs straight from a signal with no guard
  // around it.
  if (link().readParams)
    ShowRangeAround(ValueOf(link().readParams(), ChosenParam(paramChooser)), fromField, toField);
}

// The parameter first: choosing it rewrites the range, which the session then sets.
std::vector<SessionSetting> DiagramWindow::SessionSettings() const {
  using Kind = SessionSetting::Kind;
  return {{"param", Kind::param, paramChooser},
          {"from", Kind::real, fromField},
          {"to", Kind::real, toField},
          {"count", Kind::count, countField},
          {"transient", Kind::count, transientField},
          {"samples", Kind::count, periodsField},
          {"start", Kind::choice, startChooser, kStartNames},
          {"show", Kind::choice, showChooser, kShowNames},
          {"method", Kind::method, methodChooser}};
}

// Builds and checks a local request before touching the zoom or the results, so a refused setting,
// reported by an exception, leaves the current diagram's data in place.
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
  // Equal ends pass: only a reversed range is refused.
  if (r.settings.sweep.from > r.settings.sweep.to)
    throw std::runtime_error(Tr(own::kFromAfterTo).toStdString());
  // A run that follows does not begin at the initial values, so sweeping iL0 or vC0 would
  // contradict it.
  if (r.settings.follow && (r.param == Param::iL0 || r.param == Param::vC0))
    throw std::runtime_error(Tr(own::kFollowInitial).toStdString());
  RequirePositiveW(r.params, {&r.settings.sweep});
  RequireSection(r.params, r.method, r.settings.section);
  // Only the horizontal part counts here; the vertical 0 to 1 is a placeholder that Shown()
  // replaces with the samples' extent until the user zooms.
  zoom().Reset({r.settings.sweep.from, r.settings.sweep.to, 0.0L, 1.0L});
  Start(r);
}

// Common start of a new, zoomed or restored sweep. Every slot begins empty, so an absent value
// means "not arrived yet": a count of 200 gives 200 empty slots. Dropping the branch outcome
// matters as much as dropping the branch, because Ended() takes its presence to mean that a
// continuation has finished.
void DiagramWindow::Start(const DiagramRequest& request) {
  request_ = request;
  branch_.reset();
  branchOutcome_.reset();
  values_.assign(request.settings.sweep.count, std::nullopt);
  faults_.clear();
  auto inbox = std::make_shared<Inbox<CircuitResult>>();
  inbox_ = inbox;
  // The worker holds its own copy of the request and shares ownership of the inbox, so it touches
  // no member of the window. As each start makes a new inbox, a late result of an earlier sweep
  // cannot land among the new values.
  StartWork(
      [request, inbox](const RunControl& control) {
        OrbitDiagram(request.params, request.method, request.settings, control,
                     [&](CircuitResult v) { inbox->Put(std::move(v)); });
      },
      Tr(own::kWhat));
  view()->update();
}

void DiagramWindow::Arrived() {
  if (!inbox_) return;
  for (CircuitResult& v : inbox_->Take()) {
    const QString where = ParamName(request_.param) + "=" + ShortNumber(v.value);
    if (!v.fault.empty())
      faults_.push_back(Tr(text::kFaultsAt).arg(where, QString::fromStdString(v.fault)));
    else if (v.exponents.unresolved != Exponents::Unresolved::no)
      faults_.push_back(where + QStringLiteral(": ") + Tr(text::kUnresolved));
    // The index, not the order of arrival, decides the slot, and one outside the sweep is dropped.
    // This comes last in the loop because the move empties the fault text used above.
    if (v.index < values_.size()) values_[v.index] = std::move(v);
  }
  if (!faults_.empty()) SetFaults(FaultsText(faults_));
}

// Offers the continuation only where a value has arrived and no computation is running. The point
// is captured by value because the item is triggered after this call returns, and the guard is
// there because ContinueAt() can throw.
void DiagramWindow::AddPointItems(QMenu* menu, long double x, long double y) {
  if (!Nearest(x) || Computing()) return;
  QAction* item = menu->addAction(Tr(own::kContinueOrbit));
  item->setObjectName(QStringLiteral("continuarOrbita"));
  connect(item, &QAction::triggered, this,
          [this, x, y] { GuardHandler(this, [&] { ContinueAt(x, y); }); });
}

void DiagramWindow::ContinueAt(long double x, long double y) {
  const CircuitResult* v = Nearest(x);
  // A value can arrive without samples, and front() below needs at least one.
  if (!v || v->samples.empty()) return;
  // A periodic orbit of the circuit does not depend on where a run starts, so there is no branch
  // to follow along iL0 or vC0.
  if (request_.param == Param::iL0 || request_.param == Param::vC0)
    throw std::runtime_error(Tr(own::kInitialNoOrbits).toStdString());
  // Closeness is measured in the quantity on the vertical axis. With vC samples -1, 0.5 and 2 and
  // a click at 0.9, the distances are 1.9, 0.4 and 1.1, so 0.5 is taken; on a tie the earlier
  // sample stays.
  const CircuitState* nearest = &v->samples.front();
  for (const CircuitState& s : v->samples)
    if (std::fabs((ShowsCurrent() ? s.iL : s.vC) - y) <
        std::fabs((ShowsCurrent() ? nearest->iL : nearest->vC) - y))
      nearest = &s;
  const BranchRequest b = BranchThrough(request_, *v, *nearest);
  branchRequest_ = b;
  branch_.reset();
  auto outcome = std::make_shared<BranchOutcome>();
  branchOutcome_ = outcome;
  StartWork(
      [b, outcome](const RunControl& control) {
        // The result is gathered locally so that the lock is held just for the handover, not for
        // the whole continuation. OrbitNotFound has its own handler, ahead of the general one, to
        // keep the residual as a number.
        BranchOutcome result;
        try {
          result.branch = ContinueThrough(b.params, ParamOf(b.param).member, b.guess, b.value,
                                          b.settings, control);
        } catch (const OrbitNotFound& e) {
          result.notFound = e.LastResidual();
        } catch (const std::runtime_error& e) {  // a fault or a refused circuit
          result.fault = e.what();
        }
        const std::lock_guard lock(outcome->mutex);
        outcome->branch = std::move(result.branch);
        outcome->notFound = result.notFound;
        outcome->fault = std::move(result.fault);
      },
      Tr(own::kBranchWhat));
}

// Runs after sweeps and continuations alike. For a continuation it reports a first orbit not
// found, then a fault, and only then the bifurcations.
void DiagramWindow::Ended() {
  if (!branchOutcome_) return;  // the diagram's own end
  std::optional<long double> notFound;
  std::string fault;
  {
    const std::lock_guard lock(branchOutcome_->mutex);
    branch_ = branchOutcome_->branch;
    notFound = branchOutcome_->notFound;
    fault = branchOutcome_->fault;
  }
  if (notFound) {
    SetFaults(text::orbit::kNotFound.arg(ShortNumber(*notFound)));
    return;
  }
  if (!fault.empty()) {
    SetFaults(Tr(text::kFaultsAt).arg(Tr(own::kTitle), QString::fromStdString(fault)));
    return;
  }
  // A stopped continuation lists no bifurcations, but any branch it left is already in branch_ and
  // is drawn.
  if (!branch_ || branch_->end == RunEnd::stopped) return;
  SetStatus(BifurcationsText(*branch_, request_.param));
  // The branch gave up before its end for a stated reason; the last point tells at which value,
  // hence the check that there is one.
  if (!branch_->stop.empty() && !branch_->points.empty())
    SetFaults(Tr(own::kBranchEnds).arg(ParamName(request_.param) + QLatin1Char('=') +
                                       ShortNumber(branch_->points.back().value),
                                   QString::fromStdString(branch_->stop)));
}

bool DiagramWindow::ShowsCurrent() const { return showChooser->currentIndex() == 1; }

// Before the first computation there is no zoom, and a fixed vertical range serves. Once zoomed,
// the user's range is used whole. Otherwise the horizontal range is the sweep's and the vertical
// one is refitted on each call, so it grows as samples arrive.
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

// Draw() uses the same upper panel and the same Shown(); if they differed, the mouse would read
// other coordinates than those painted.
PlotFrame DiagramWindow::Frame(QSize size) const { return {DiagramPanels(size).upper, Shown()}; }

void DiagramWindow::Draw(QPainter& painter, QSize size) const {
  DrawDiagramPanels(painter, size, values_,
                    {Shown(), ParamName(request_.param), ShowsCurrent(), Tr(own::kLambda1)});
  if (!branch_) return;
  // The continued branch over the samples, in the upper panel's frame.
  const ViewRange shown = Shown();
  DrawBranches(painter, DiagramPanels(size).upper,
               {shown.x0, shown.x1, ParamName(request_.param)},
               {shown.y0, shown.y1, ShowsCurrent() ? QStringLiteral("iL") : QStringLiteral("vC")},
               DrawingOfBranch(*branch_, ShowsCurrent(), [&](const Bifurcation& b) {
                 return BifurcationText(b, request_.param);
               }));
}

// Gives null before any sweep, and also when the nearest value has not arrived, without trying its
// neighbours. The pointer leads into values_, so it must not be kept past the next Start().
const CircuitResult* DiagramWindow::Nearest(long double x) const {
  const Sweep& s = request_.settings.sweep;
  if (values_.empty()) return nullptr;
  const std::optional<CircuitResult>& v = values_[NearestIndex(s, x)];
  return v ? &*v : nullptr;
}

QString DiagramWindow::PositionText(long double x, long double y) const {
  const CircuitResult* v = Nearest(x);
  return Tr(own::kPosition).arg(ParamName(request_.param), ShortNumber(x),
                            ShowsCurrent() ? QStringLiteral("iL") : QStringLiteral("vC"),
                            ShortNumber(y),
                            v ? PeriodText(v->fault, v->period, v->exponents) : QString(),
                            v ? ShortNumber(v->exponents.lambda1) : QString());
}

// Starts from the stored request, so fields edited but not yet computed are not picked up; the two
// range fields are rewritten to match. The count stays, which is what makes a zoom finer: 200
// values over 0.45 to 0.75 become 200 over, say, 0.5 to 0.6.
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
  // Checked before the zoom changes, so that a refused range leaves the zoom and the diagram as
  // they were.
  RequirePositiveW(request_.params, {&zoomed});
  zoom().ZoomTo(range);
  StartOver(range);
}

// Start() discards the samples of the range it replaces, so going back computes the earlier range
// again.
void DiagramWindow::GoBack() {
  if (!CanGoBack()) return;
  zoom().Back();
  StartOver(zoom().Current());
}

void DiagramWindow::Choose(long double x, long double) {
  const Sweep& s = request_.settings.sweep;
  if (values_.empty()) return;
  // Enters the sweep's own value nearest the click rather than x itself, so the main window gets a
  // value of the diagram. It need not have arrived yet.
  link().enterValue(request_.param, SweepValue(s, NearestIndex(s, x)));
}

std::string DiagramWindow::DataText() const {
  std::vector<std::size_t> missing;  // while the run goes on
  const std::vector<CircuitResult> done = ArrivedResults(values_, missing);
  // Covers both a window never computed and a sweep with no result so far.
  if (done.empty()) return {};
  return PartialExportLine(values_.size(), missing) + DiagramCsv(request_, done);
}

}  // namespace chua
