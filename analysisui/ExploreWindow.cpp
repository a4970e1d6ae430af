/*
 * Computes one circuit at a time on a worker, for the value under a slider, and shows its trace
 * and section. Compute() fixes the circuit and the range; Moved() turns a position into a value
 * and either starts a computation or, if one is running, stops it and leaves a mark for Ended() to
 * start the next. Two sets of state are kept apart: running_ and outcome_ belong to the job under
 * way, request_, shownValue_ and shown_ to the picture on screen, so title and export match the
 * picture while a newer value is computed.
 */
#include "analysisui/ExploreWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <cmath>
#include <stdexcept>

#include "analysisui/AnalysisTexts.h"
#include "analysisui/AnalysisView.h"
#include "analysisui/SettingFields.h"
#include "analysisui/ValueLabels.h"
#include "controls/HandlerGuard.h"
#include "controls/Language.h"
#include "render/ExplorePicture.h"

namespace chua {
namespace {

namespace text = analysistext;
namespace own = analysistext::explore;

// The picture is looked at this often while the slider moves, in ms.
constexpr int kPollMs = 5;

}  // namespace

ExploreWindow::ExploreWindow(MainWindowLink link, QWidget* parent)
    : AnalysisWindow(std::move(link), Tr(own::kTitle), "Explorar", parent) {
  QWidget* owner = centralWidget();
  paramChooser = NewParamChooser(owner, "parametro", Param::F);
  fromField = NewRealField(owner, "de", 0.45L);
  toField = NewRealField(owner, "ate", 0.75L);
  // A default-made settings object supplies the fields' first values, so the defaults are not
  // repeated here.
  const ExploreSettings first;
  transientField = NewCountField(owner, "transitorio", 0, 100000000,
                                 static_cast<int>(first.section.transient));
  periodsField = NewCountField(owner, "amostras", 1, 100000000,
                               static_cast<int>(first.section.periods));
  traceField = NewCountField(owner, "traco", 1, 1000, static_cast<int>(first.tracePeriods));
  slider = new QSlider(Qt::Horizontal, owner);
  slider->setObjectName(QStringLiteral("controle"));
  slider->setRange(0, kSteps);
  slider->setSingleStep(1);
  slider->setPageStep(kPageStep);
  slider->setFocusPolicy(Qt::StrongFocus);
  valueLabel = new QLabel(owner);
  valueLabel->setObjectName(QStringLiteral("valor"));
  valueLabel->setMinimumWidth(200);

  QGridLayout* grid = settingsLayout();
  AddSetting(grid, 0, 0, Tr(own::kParam), paramChooser);
  AddSetting(grid, 0, 1, Tr(own::kFrom), fromField);
  AddSetting(grid, 0, 2, Tr(own::kTo), toField);
  AddSetting(grid, 1, 0, Tr(text::kTransient), transientField);
  AddSetting(grid, 1, 1, Tr(text::kSamples), periodsField);
  AddSetting(grid, 1, 2, Tr(own::kTracePeriods), traceField);
  AddSetting(grid, 2, 0, Tr(own::kValue), valueLabel);
  grid->addWidget(slider, 2, 2, 1, 4);
  SetPollInterval(kPollMs);

  // Inside the constructor the parameter `link`, already moved from, hides the method of that
  // name, hence `this->link()` in these handlers.
  connect(paramChooser, &QComboBox::currentIndexChanged, this, [this] {
    if (this->link().readParams)
      ShowRangeAround(ValueOf(this->link().readParams(), ChosenParam(paramChooser)), fromField, toField);
  });
  connect(slider, &QSlider::valueChanged, this,
          [this](int position) { GuardHandler(this, [&] { Moved(position); }); });
  // Qt sends this when the mouse lets go of the handle, so moving with the keys recomputes the
  // picture without entering the value in the main window.
  connect(slider, &QSlider::sliderReleased, this, [this] {
    GuardHandler(this, [this] { this->link().enterValue(param_, value_); });
  });
}

// The range comes from the session, not from the new parameter's value: the parameter is
// applied without its signals.
std::vector<SessionSetting> ExploreWindow::SessionSettings() const {
  using Kind = SessionSetting::Kind;
  return {{"param", Kind::param, paramChooser, {}, true},
          {"from", Kind::real, fromField},
          {"to", Kind::real, toField},
          {"transient", Kind::count, transientField},
          {"samples", Kind::count, periodsField},
          {"trace", Kind::count, traceField}};
}

long double ExploreWindow::ValueAt(int position) const {
  if (position <= 0) return from_;
  if (position >= kSteps) return to_;
  return from_ + (to_ - from_) * static_cast<long double>(position) / kSteps;
}

void ExploreWindow::Compute() {
  const CircuitParams p = link().readParams();
  const Param param = ChosenParam(paramChooser);
  const long double main = ValueOf(p, param);
  long double from = RealValue(fromField), to = RealValue(toField);
  // Equal ends are refused too: the slider's position below divides by their difference. The
  // negated form also catches a NaN.
  if (!(from < to)) throw std::runtime_error(Tr(own::kFromAfterTo).toStdString());
  if (!(main >= from && main <= to)) {
    // The new range is read back from the fields, so the computation uses exactly what they show.
    ShowRangeAround(main, fromField, toField);
    from = RealValue(fromField);
    to = RealValue(toField);
  }
  params_ = p;
  param_ = param;
  from_ = from;
  to_ = to;
  // Kept exact, not taken from the slider, which can only come near it: in 0.45 to 0.75, a value
  // of 0.6001 falls at 500.33 and puts the slider at 500, which stands for 0.6.
  value_ = main;
  {
    // Without the blocker, setValue() would call Moved(), which would replace the exact value with
    // the rounded one and start a computation of its own.
    const QSignalBlocker blocker(slider);
    slider->setValue(static_cast<int>(std::lround(
        static_cast<double>((main - from) / (to - from)) * kSteps)));
  }
  zoom().Reset({});
  RefreshBack();
  StartRequest();
}

// The value and its label change at once, though the picture follows later. Moves during one
// computation collapse into a single new start: after 500, 510 and 520, only 520 is computed.
void ExploreWindow::Moved(int position) {
  value_ = ValueAt(position);
  ShowValue();
  if (Computing()) {
    // The computation under way is stale: stopped now, the newest value computed once it has.
    pending_ = true;
    RequestStop();
    return;
  }
  StartRequest();
}

void ExploreWindow::ShowValue() {
  valueLabel->setText(QString::fromLatin1(ParamOf(param_).name.data(),
                                          static_cast<qsizetype>(ParamOf(param_).name.size())) +
                      QStringLiteral(" = ") + ShortestText(value_));
}

void ExploreWindow::StartRequest() {
  // Cleared before the checks, which may throw, so that a refused value is not tried again at the
  // next end.
  pending_ = false;
  SectionRequest r;
  r.params = params_;
  // Changes the local copy; params_ keeps the main window's own value.
  ValueOf(r.params, param_) = value_;
  r.method = Method::exact;
  // The counts are read at every start, so an edit to them takes effect at the next slider move,
  // whereas the circuit and the range stay as Compute() took them.
  r.section.transient = static_cast<std::uint64_t>(transientField->value());
  r.section.periods = static_cast<std::uint64_t>(periodsField->value());
  r.section.phase = 0.0L;
  RequirePositiveW(r.params, {});
  RequireSection(r.params, r.method, r.section);
  ExploreSettings settings{r.section, static_cast<std::uint64_t>(traceField->value()),
                           ExploreSettings{}.pointsPerPeriod};
  running_ = r;
  runningSettings_ = settings;
  ShowValue();
  auto outcome = std::make_shared<Outcome>();
  outcome_ = outcome;
  ++started_;
  StartWork(
      [p = r.params, settings, outcome](const RunControl& control) {
        if (control.progress) control.progress->SetTotal(1);
        ExploreResult result = ExploreCircuit(p, settings, control);
        // A stopped run leaves no result, so Ended() keeps the former picture until a computation
        // finishes.
        if (result.end == RunEnd::stopped) return;
        const std::lock_guard lock(outcome->mutex);
        outcome->result = std::move(result);
      },
      Tr(own::kWhat));
}

void ExploreWindow::Ended() {
  std::optional<ExploreResult> result;
  if (outcome_) {
    const std::lock_guard lock(outcome_->mutex);
    result = std::move(outcome_->result);
  }
  if (result) {
    if (!result->fault.empty())
      SetFaults(text::kFaultsAt.arg(own::kTitle, QString::fromStdString(result->fault)));
    request_ = running_;
    // Taken from the finished request, not from value_, which the slider may have changed
    // meanwhile.
    shownValue_ = ValueOf(running_.params, param_);
    shown_ = std::move(*result);
    ++picturesShown_;
    view()->update();
  }
  // Must come last: StartRequest() replaces running_ and outcome_, which the lines above still
  // read. It can throw, hence the guard.
  if (pending_) GuardHandler(this, [this] { StartRequest(); });
}

// Covers the section's area alone. Draw() swaps in the zoomed range under the same condition,
// which keeps mouse positions in step with the picture.
PlotFrame ExploreWindow::Frame(QSize size) const {
  const ExploreLayout layout = LayOutExplore(size, shown_.trace, shown_.samples);
  if (CanGoBack()) return {layout.sectionArea, zoom().Current()};
  return {layout.sectionArea,
          {layout.sectionX.min, layout.sectionX.max, layout.sectionY.min, layout.sectionY.max}};
}

void ExploreWindow::Draw(QPainter& painter, QSize size) const {
  ExploreLayout layout = LayOutExplore(size, shown_.trace, shown_.samples);
  if (CanGoBack()) {
    const ViewRange& r = zoom().Current();
    layout.sectionX.min = r.x0;
    layout.sectionX.max = r.x1;
    layout.sectionY.min = r.y0;
    layout.sectionY.max = r.y1;
  }
  const std::string_view name = ParamOf(param_).name;
  // No title before the first picture, when shownValue_ is still its initial zero.
  const QString title =
      picturesShown_ == 0
          ? QString()
          : Tr(own::kPicture).arg(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
                              ShortestText(shownValue_));
  DrawExplorePicture(painter, size, layout, shown_.trace, shown_.samples, title);
}

QString ExploreWindow::PositionText(long double x, long double y) const {
  return own::kPosition.arg(ShortNumber(x), ShortNumber(y));
}

std::string ExploreWindow::DataText() const {
  if (shown_.samples.empty()) return {};
  // Pairs the samples with the request that produced them, even while a newer one runs.
  return SectionCsv(request_, shown_.samples);
}

}  // namespace chua
