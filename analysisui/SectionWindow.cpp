/*
 * Shows the section points of the main window's circuit with its period and Lyapunov exponents.
 * One worker makes two runs in turn: the first streams the samples through an Inbox, which Arrived
 * empties into samples_, and the second finds the period and exponents by a stopping rule. The
 * summary is left in an Outcome under its mutex as the last step, and Ended copies it out and
 * words what went wrong. Compute makes a new Inbox and Outcome for each run, so a late worker
 * cannot mix its points with newer ones.
 */
#include "analysisui/SectionWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

#include <stdexcept>

#include "analysisui/AnalysisTexts.h"
#include "analysisui/AnalysisView.h"
#include "analysisui/SettingFields.h"
#include "analysisui/ValueLabels.h"
#include "controls/Language.h"
#include "model/FloatError.h"
#include "render/MapPanels.h"
#include "render/SectionPicture.h"

namespace chua {
namespace {

namespace text = analysistext;
namespace own = analysistext::section;

// The exponents' rule, as `lyapunov` has it by default.
constexpr ExponentRule kRule;

// Takes the transient and phase of the run shown but not its number of samples: periods keeps the
// default of SectionSettings, and kRule sets the stopping rule.
SectionSettings ExponentRun(const SectionSettings& shown) {
  return {.transient = shown.transient, .phase = shown.phase, .rule = kRule};
}

}  // namespace

SectionWindow::SectionWindow(MainWindowLink link, QWidget* parent)
    : AnalysisWindow(std::move(link), Tr(own::kTitle), "SecaoEstroboscopica", parent) {
  QWidget* owner = centralWidget();
  transientField = NewCountField(owner, "transitorio", 0, 100000000, 200);
  periodsField = NewCountField(owner, "amostras", 1, 100000000, 2000);
  phaseField = NewRealField(owner, "fase", 0.0L);
  methodChooser = NewMethodChooser(owner);
  QGridLayout* grid = settingsLayout();
  AddSetting(grid, 0, 0, Tr(text::kTransient), transientField);
  AddSetting(grid, 0, 1, Tr(text::kSamples), periodsField);
  AddSetting(grid, 0, 2, Tr(own::kPhase), phaseField);
  AddSetting(grid, 0, 3, Tr(text::kMethod), methodChooser);

  periodLabel = new QLabel(owner);
  periodLabel->setObjectName(QStringLiteral("periodo"));
  lambda1Label = new QLabel(owner);
  lambda1Label->setObjectName(QStringLiteral("lambda1"));
  lambda2Label = new QLabel(owner);
  lambda2Label->setObjectName(QStringLiteral("lambda2"));
  for (QLabel* label : {periodLabel, lambda1Label, lambda2Label}) {
    label->setMinimumWidth(170);
    sideLayout()->addWidget(label);
  }
  sideLayout()->addStretch(1);
}

std::vector<SessionSetting> SectionWindow::SessionSettings() const {
  using Kind = SessionSetting::Kind;
  return {{"transient", Kind::count, transientField},
          {"samples", Kind::count, periodsField},
          {"phase", Kind::real, phaseField},
          {"method", Kind::method, methodChooser}};
}

// Reading and checking come first and may throw; until they pass, the last samples and summary
// stay with their request.
void SectionWindow::Compute() {
  SectionRequest r;
  r.params = link().readParams();
  r.method = ChosenMethod(methodChooser);
  r.section.transient = static_cast<std::uint64_t>(transientField->value());
  r.section.periods = static_cast<std::uint64_t>(periodsField->value());
  r.section.phase = RealValue(phaseField);
  RequirePositiveW(r.params, {});
  RequireSection(r.params, r.method, r.section);
  request_ = r;
  zoom().Reset({});
  samples_.clear();
  // Reset ahead of ShowSummary, which then writes the captions with blank values.
  summary_.reset();
  ShowSummary();
  auto inbox = std::make_shared<Inbox<CircuitState>>();
  auto outcome = std::make_shared<Outcome>();
  inbox_ = inbox;
  outcome_ = outcome;
  StartWork(
      [r, inbox, outcome](const RunControl& control) {
        // The period and exponents are those of `lyapunov` with its stopping rule, from a run
        // of their own: the samples shown stay the N asked for.
        const SectionSettings rule = ExponentRun(r.section);
        // Both runs are counted from the beginning, so the progress does not start over at the
        // second.
        if (control.progress)
          control.progress->SetTotal(OrbitPeriods(r.section) + OrbitPeriods(rule));
        CircuitResult result;
        try {
          const OrbitEnd end = RunOrbit(r.params, r.method, r.section, false, control,
                                        [&](std::uint64_t, const CircuitState& s) { inbox->Put(s); });
          // A stop leaves no summary; samples already put in the Inbox remain there.
          if (end.end == RunEnd::stopped) return;
        } catch (const FloatError& e) {
          result.fault = e.what();
        } catch (const SetupError& e) {
          result.fault = e.what();
        }
        // A fault in the first run skips the second, which would use the same circuit and method,
        // and becomes the summary by itself.
        if (result.fault.empty()) {
          std::optional<CircuitResult> summary =
              AnalyseCircuit(r.params, r.method, rule, r.period, control, nullptr, kPeriodTail);
          // An empty result leaves the Outcome without a summary, as a stop in the first run does.
          if (!summary) return;
          result = std::move(*summary);
        }
        // The window draws the samples from the Inbox, so those of the exponents' run are dropped
        // before Ended copies the summary.
        result.samples.clear();
        const std::lock_guard lock(outcome->mutex);
        outcome->summary = std::move(result);
      },
      Tr(own::kWhat));
  view()->update();
}

void SectionWindow::Arrived() {
  if (!inbox_) return;
  for (const CircuitState& s : inbox_->Take()) samples_.push_back(s);
}

void SectionWindow::Ended() {
  {
    const std::lock_guard lock(outcome_->mutex);
    summary_ = outcome_->summary;
  }
  ShowSummary();
  // At most one message is set, in this order: a fault, then unresolved exponents, then a
  // precision not met. Without a summary none is set.
  if (summary_ && !summary_->fault.empty())
    SetFaults(Tr(text::kFaultsAt).arg(Tr(own::kTitle), QString::fromStdString(summary_->fault)));
  else if (summary_ && summary_->exponents.unresolved != Exponents::Unresolved::no)
    SetFaults(Tr(text::kUnresolved));
  else if (summary_ && !summary_->exponents.ruleMet)
    SetFaults(Tr(own::kPrecisionNotMet).arg(QString::number(static_cast<double>(kRule.precision * 100)),
                                        QString::number(summary_->exponents.periods)));
}

void SectionWindow::ShowSummary() {
  // A fault blanks the values just as a missing summary does, since the run did not reach its end.
  if (!summary_ || !summary_->fault.empty()) {
    periodLabel->setText(Tr(own::kPeriod).arg(QString()));
    lambda1Label->setText(Tr(own::kLambda1).arg(QString(), QString()));
    lambda2Label->setText(Tr(own::kLambda2).arg(QString()));
    return;
  }
  const CircuitResult& v = *summary_;
  periodLabel->setText(Tr(own::kPeriod).arg(PeriodText(v.fault, v.period, v.exponents)));
  lambda1Label->setText(
      Tr(own::kLambda1).arg(ShortNumber(v.exponents.lambda1), ShortNumber(v.exponents.halfWidth)));
  lambda2Label->setText(Tr(own::kLambda2).arg(ShortNumber(v.exponents.lambda2)));
}

ViewRange SectionWindow::Shown() const {
  // While not zoomed, the range follows the samples and so can widen as more arrive.
  if (CanGoBack()) return zoom().Current();
  Extent i, v;
  for (const CircuitState& s : samples_) {
    i.Add(s.iL);
    v.Add(s.vC);
  }
  const auto [i0, i1] = i.Padded(-1.0L, 1.0L);
  const auto [v0, v1] = v.Padded(-1.0L, 1.0L);
  return {i0, i1, v0, v1};
}

PlotFrame SectionWindow::Frame(QSize size) const { return SectionFrame(size, Shown()); }

void SectionWindow::Draw(QPainter& painter, QSize size) const {
  DrawSection(painter, size, samples_, Shown());
}

QString SectionWindow::PositionText(long double x, long double y) const {
  return Tr(own::kPosition).arg(ShortNumber(x), ShortNumber(y));
}

std::string SectionWindow::DataText() const {
  // Exports the samples that have arrived so far, even while the run goes on.
  if (samples_.empty()) return {};
  return SectionCsv(request_, samples_);
}

}  // namespace chua
