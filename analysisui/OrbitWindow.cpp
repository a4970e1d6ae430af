/*
 * Finds a periodic orbit of the main window's circuit and shows it with its itinerary, multipliers
 * and stability. Compute turns the fields into a request, empties the old results and hands a
 * worker that request and a fresh Outcome. The worker fills the Outcome under its mutex as its
 * last step, and Ended copies it under the same mutex into the members. Labels, picture and export
 * read the members, so they do not touch data the worker may be writing.
 */
#include "analysisui/OrbitWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

#include <stdexcept>

#include "analysis/Orbit.h"
#include "analysisui/AnalysisTexts.h"
#include "analysisui/AnalysisView.h"
#include "analysisui/SettingFields.h"
#include "analysisui/ValueLabels.h"
#include "controls/Language.h"
#include "io/SessionFile.h"
#include "render/BranchPicture.h"
#include "render/MapPanels.h"

namespace chua {
namespace {

namespace text = analysistext;
namespace own = analysistext::orbit;

// Points of the closed orbit drawn in each source period.
constexpr int kCurvePerPeriod = 400;

// The sign is written apart and the part after it made positive, so 0.5 − 0.25i does not come out
// as 0.5 + -0.25i. An imaginary part of exactly zero gives the real number alone.
QString MultiplierValue(const Multiplier& mu) {
  const long double im = mu.value.imag();
  if (im == 0.0L) return ShortNumber(mu.value.real());
  return ShortNumber(mu.value.real()) + (im < 0 ? QStringLiteral(" − ") : QStringLiteral(" + ")) +
         ShortNumber(im < 0 ? -im : im) + QStringLiteral("i");
}

}  // namespace

OrbitWindow::OrbitWindow(MainWindowLink link, QWidget* parent)
    : AnalysisWindow(std::move(link), Tr(own::kTitle), "OrbitasPeriodicas", parent) {
  QWidget* owner = centralWidget();
  periodField = NewCountField(owner, "periodo", 1, 10000, 1);
  transientField = NewCountField(owner, "transitorio", 0, 100000000, 200);
  returnsField = NewCountField(owner, "retornos", 1, 100000000, 100);
  attractorField = NewCountField(owner, "atrator", 0, 10000000, 2000);
  phaseField = NewRealField(owner, "fase", 0.0L);
  guessBox = new QCheckBox(Tr(own::kGuess), owner);
  guessBox->setObjectName(QStringLiteral("chute"));
  QGridLayout* grid = settingsLayout();
  AddSetting(grid, 0, 0, Tr(own::kPeriod), periodField);
  AddSetting(grid, 0, 1, Tr(text::kTransient), transientField);
  AddSetting(grid, 0, 2, Tr(own::kReturns), returnsField);
  AddSetting(grid, 1, 0, Tr(own::kPhase), phaseField);
  AddSetting(grid, 1, 1, Tr(own::kAttractor), attractorField);
  // AddSetting puts setting c in columns 2c and 2c + 1, so columns 4 and 5 are the free third
  // place of this row.
  grid->addWidget(guessBox, 1, 4, 1, 2);

  auto label = [&](const char* name) {
    auto* l = new QLabel(owner);
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(200);
    sideLayout()->addWidget(l);
    return l;
  };
  leastPeriodLabel = label("periodoMinimo");
  itineraryLabel = label("itinerario");
  multiplierLabels[0] = label("multiplicador1");
  multiplierLabels[1] = label("multiplicador2");
  stabilityLabel = label("estabilidade");
  residualLabel = label("residuo");
  pointLabel = label("ponto");
  sideLayout()->addStretch(1);
  // Needs all seven labels above: it writes their captions with blank values.
  ShowOrbit();
}

std::vector<SessionSetting> OrbitWindow::SessionSettings() const {
  using Kind = SessionSetting::Kind;
  return {{"period", Kind::count, periodField},
          {"transient", Kind::count, transientField},
          {"returns", Kind::count, returnsField},
          {"attractor", Kind::count, attractorField},
          {"phase", Kind::real, phaseField}};
}

void OrbitWindow::SaveSettings(WindowSession& session) const {
  AnalysisWindow::SaveSettings(session);
  session.Set("start", guessBox->isChecked() ? "guess" : "attractor");
}

void OrbitWindow::ApplySettings(const WindowSession& session) {
  AnalysisWindow::ApplySettings(session);
  // A session without the key leaves the box as it is; a word other than "guess" clears it.
  if (const auto start = session.Text("start")) guessBox->setChecked(*start == "guess");
}

// Whatever can refuse the request (a bad number in the phase field, w, the section) throws before
// a member changes, so after a refusal the last orbit and its request still stand together.
void OrbitWindow::Compute() {
  OrbitRequest r;
  r.params = link().readParams();
  r.settings.period = periodField->value();
  r.settings.phase = RealValue(phaseField);
  r.settings.transient = static_cast<std::uint64_t>(transientField->value());
  r.settings.returns = static_cast<std::uint64_t>(returnsField->value());
  r.attractor = static_cast<std::uint64_t>(attractorField->value());
  // The box makes the main window's iL(0) and vC(0) Newton's starting point; unticked, the guess
  // stays empty and the transient and returns count towards the work.
  if (guessBox->isChecked()) r.guess = CircuitState{0.0L, r.params.iL0, r.params.vC0, 0.0L};
  RequirePositiveW(r.params, {});
  // Zero attractor points means that no attractor run is made, yet the section is still checked: 0
  // becomes 1 here so that the check has a period to judge.
  const SectionSettings section{r.settings.transient, std::max<std::uint64_t>(r.attractor, 1),
                                r.settings.phase};
  RequireSection(r.params, Method::exact, section);
  request_ = r;
  zoom().Reset({});
  attractor_.clear();
  orbit_.reset();
  curve_.clear();
  ShowOrbit();
  // Each run has an Outcome of its own, shared with its worker: a worker of an earlier run that
  // ends late writes into its old one, not into this.
  auto outcome = std::make_shared<Outcome>();
  outcome_ = outcome;
  StartWork(
      [r, section, outcome](const RunControl& control) {
        Outcome result;
        // The total counts the runs that will be made. With the default fields it is
        // OrbitPeriods(section) + 200 + 100 + 1; a guess drops the 300, and zero attractor points
        // drop the first term.
        if (control.progress)
          control.progress->SetTotal(
              (r.attractor > 0 ? OrbitPeriods(section) : 0) +
              (r.guess ? 0 : r.settings.transient + r.settings.returns) +
              static_cast<std::uint64_t>(r.settings.period));
        try {
          if (r.attractor > 0) {
            const OrbitEnd end = RunOrbit(
                r.params, Method::exact, section, false, control,
                [&](std::uint64_t, const CircuitState& s) { result.attractor.push_back(s); });
            // A stopped run leaves the Outcome empty; the attractor points gathered so far are
            // dropped too.
            if (end.end == RunEnd::stopped) return;
          }
          result.orbit = FindPeriodicOrbit(r.params, r.guess, r.settings, control);
          if (!result.orbit) return;
          result.curve = OrbitCurve(r.params, *result.orbit, kCurvePerPeriod);
        } catch (const OrbitNotFound& e) {
          // Attractor points gathered before a failure stay in the result and are still handed
          // over, so the section can be drawn without an orbit.
          result.notFound = e.LastResidual();
        } catch (const std::runtime_error& e) {  // a fault or a refused circuit
          result.fault = e.what();
        }
        const std::lock_guard lock(outcome->mutex);
        outcome->attractor = std::move(result.attractor);
        outcome->orbit = std::move(result.orbit);
        outcome->curve = std::move(result.curve);
        outcome->notFound = result.notFound;
        outcome->fault = std::move(result.fault);
      },
      Tr(own::kWhat));
  view()->update();
}

void OrbitWindow::Ended() {
  std::optional<long double> notFound;
  std::string fault;
  {
    const std::lock_guard lock(outcome_->mutex);
    attractor_ = outcome_->attractor;
    orbit_ = outcome_->orbit;
    curve_ = outcome_->curve;
    notFound = outcome_->notFound;
    fault = outcome_->fault;
  }
  ShowOrbit();
  if (notFound)
    SetFaults(Tr(own::kNotFound).arg(ShortNumber(*notFound)));
  else if (!fault.empty())
    SetFaults(Tr(text::kFaultsAt).arg(Tr(own::kTitle), QString::fromStdString(fault)));
}

void OrbitWindow::ShowOrbit() {
  if (!orbit_) {
    leastPeriodLabel->setText(Tr(own::kLeastPeriod).arg(QString()));
    itineraryLabel->setText(Tr(own::kItinerary).arg(QString()));
    // arg fills the lowest marker left, so the multiplier's number goes in first and the three
    // values follow in one call.
    for (int i = 0; i < 2; ++i)
      multiplierLabels[i]->setText(Tr(own::kMultiplier).arg(i + 1).arg(QString(), QString(), QString()));
    stabilityLabel->setText(Tr(own::kStability).arg(QString()));
    residualLabel->setText(Tr(own::kResidual).arg(QString(), QString()));
    pointLabel->setText(Tr(own::kPoint).arg(QString(), QString()));
    return;
  }
  const PeriodicOrbit& o = *orbit_;
  leastPeriodLabel->setText(Tr(own::kLeastPeriod).arg(o.leastPeriod));
  itineraryLabel->setText(Tr(own::kItinerary).arg(QString::fromStdString(o.itinerary)));
  for (int i = 0; i < 2; ++i) {
    const Multiplier& mu = o.multipliers[i];
    multiplierLabels[i]->setText(Tr(own::kMultiplier).arg(i + 1).arg(
        MultiplierValue(mu), ShortNumber(mu.Modulus()), ShortNumber(mu.Argument())));
  }
  stabilityLabel->setText(Tr(own::kStability).arg(o.stable ? Tr(own::kStable) : Tr(own::kUnstable)));
  // The list must hold at least one residual. The count shown is one less than its length: five
  // residuals show as 4.
  residualLabel->setText(Tr(own::kResidual).arg(ShortNumber(o.residuals.back()))
                             .arg(static_cast<qsizetype>(o.residuals.size() - 1)));
  pointLabel->setText(Tr(own::kPoint).arg(ShortNumber(o.points[0].iL), ShortNumber(o.points[0].vC)));
}

// A zoomed view keeps its range. Otherwise the range spans the attractor and the curve together,
// so an orbit lying away from the attractor is not cut off.
ViewRange OrbitWindow::Shown() const {
  if (CanGoBack()) return zoom().Current();
  Extent i, v;
  for (const std::vector<CircuitState>* states : {&attractor_, &curve_})
    for (const CircuitState& s : *states) {
      i.Add(s.iL);
      v.Add(s.vC);
    }
  const auto [i0, i1] = i.Padded(-1.0L, 1.0L);
  const auto [v0, v1] = v.Padded(-1.0L, 1.0L);
  return {i0, i1, v0, v1};
}

PlotFrame OrbitWindow::Frame(QSize size) const { return OrbitFrame(size, Shown()); }

void OrbitWindow::Draw(QPainter& painter, QSize size) const {
  DrawOrbitPicture(painter, size, Shown(), attractor_, curve_,
                   orbit_ ? orbit_->points : std::vector<CircuitState>{});
}

QString OrbitWindow::PositionText(long double x, long double y) const {
  return Tr(own::kPosition).arg(ShortNumber(x), ShortNumber(y));
}

// Empty until an orbit is found; attractor points alone are not exported.
std::string OrbitWindow::DataText() const {
  return orbit_ ? OrbitExport(request_, *orbit_) : std::string();
}

}  // namespace chua
