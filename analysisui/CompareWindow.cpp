/*
 * Compares each approximate method's trace with the exact solution. Compute() takes a snapshot of
 * the main window's values and starts a worker that fills one slot per method in a shared Outcome,
 * under its mutex. Arrived() copies the filled slots into traces_, and the picture, the divergence
 * times and the CSV are all made from that copy, without the lock. The check boxes affect drawing
 * alone.
 */
#include "analysisui/CompareWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <tuple>
#include <vector>

#include "analysis/ParallelMap.h"
#include "analysisui/AnalysisRequest.h"
#include "analysisui/AnalysisTexts.h"
#include "analysisui/AnalysisView.h"
#include "analysisui/SettingFields.h"
#include "analysisui/ValueLabels.h"
#include "controls/Language.h"
#include "io/RunCsv.h"
#include "model/FloatError.h"
#include "render/ComparisonPicture.h"
#include "render/MapPanels.h"

namespace chua {
namespace {

namespace text = analysistext;
namespace own = analysistext::compare;

// States kept per trace: enough for a smooth picture, few enough to draw at once.
constexpr std::size_t kSamples = 20000;

// The view need not end in a zero character, so its length is passed along.
QString VariableName(PlotVariable v) {
  const std::string_view name = PlotVariableName(v);
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

CompareWindow::CompareWindow(MainWindowLink link, QWidget* parent)
    : AnalysisWindow(std::move(link), Tr(own::kTitle), "CompararMetodos", parent) {
  divergenceLabel = new QLabel(centralWidget());
  divergenceLabel->setObjectName(QStringLiteral("divergencia"));
  settingsLayout()->addWidget(divergenceLabel, 0, 0);
  auto* boxes = new QHBoxLayout;
  for (auto [box, title, name] :
       {std::tuple{&eulerBox, Tr(own::kShowEuler), "mostrarEuler"},
        std::tuple{&trapezoidBox, Tr(own::kShowTrapezoid), "mostrarTrapezios"}}) {
    *box = new QCheckBox(title, centralWidget());
    (*box)->setObjectName(QString::fromLatin1(name));
    (*box)->setChecked(true);
    // Only the picture changes: the traces stay, for the export and the divergence times.
    connect(*box, &QCheckBox::toggled, view(), [this] { view()->update(); });
    boxes->addWidget(*box);
  }
  boxes->addStretch();
  settingsLayout()->addLayout(boxes, 1, 0);
}

// Used by Draw() alone. Shown() still spans the hidden traces, so the axes stay put when a box is
// toggled.
std::vector<Method> CompareWindow::Hidden() const {
  std::vector<Method> hidden;
  if (!eulerBox->isChecked()) hidden.push_back(Method::euler);
  if (!trapezoidBox->isChecked()) hidden.push_back(Method::trapezoid);
  return hidden;
}

void CompareWindow::Compute() {
  // Comes before any member changes, so if it throws, the earlier traces and their parameters stay
  // together.
  RequirePositiveW(link().readParams(), {});
  params_ = link().readParams();
  x_ = link().readX();
  y_ = link().readY();
  zoom().Reset({});
  traces_.clear();
  ShowDivergence();
  // Each run gets its own Outcome. The previous worker is stopped only inside StartWork(), and
  // until then it writes into the old one, so its traces cannot mix with the new.
  auto outcome = std::make_shared<Outcome>();
  outcome->traces.resize(ComparedMethods().size());
  outcome_ = outcome;
  const CircuitParams p = params_;
  // The work captures copies of the parameters and of the shared pointer, not the window, so it
  // touches no widget or member from its thread.
  StartWork(
      [p, outcome](const RunControl& control) {
        // The bar's total is the sum of the methods' estimated steps; a method whose count throws
        // adds nothing.
        std::uint64_t total = 0;
        for (Method m : ComparedMethods()) {
          try {
            total += ApproximateStepCount(MethodTimeBase(p, m));
          } catch (const std::exception&) {
            // The run itself reports it.
          }
        }
        if (control.progress) control.progress->SetTotal(total);
        ParallelMap(ComparedMethods().size(), 0, control, [&](std::size_t i) {
          ComparedTrace trace = CompareWithExact(p, ComparedMethods()[i], kSamples, control);
          // The lock is taken after the long computation and covers just the move, so Arrived() on
          // the GUI thread waits briefly at most.
          const std::lock_guard lock(outcome->mutex);
          outcome->traces[i] = std::move(trace);
        });
      },
      Tr(own::kWhat));
  view()->update();
}

void CompareWindow::Arrived() {
  if (!outcome_) return;
  {
    const std::lock_guard lock(outcome_->mutex);
    // Slots are filled and never emptied during a run, so comparing sizes is enough to tell
    // whether anything is new. With two of three slots filled, the first call copies two traces,
    // and later calls return early until the third arrives.
    if (traces_.size() == outcome_->traces.size()) return;
    bool all = true;
    for (const auto& t : outcome_->traces) all = all && t.has_value();
    if (!all) {
      // What has arrived already shows; the rest follows.
      std::vector<ComparedTrace> some;
      for (const auto& t : outcome_->traces)
        if (t) some.push_back(*t);
      if (some.size() == traces_.size()) return;
      traces_ = std::move(some);
    } else {
      // Rebuilt from all the slots rather than appended to, since the trace that came last may
      // belong in the middle of the method order.
      traces_.clear();
      for (const auto& t : outcome_->traces) traces_.push_back(*t);
    }
  }
  QStringList faults;
  for (const ComparedTrace& t : traces_)
    if (!t.fault.empty())
      faults << Tr(text::kFaultsAt).arg(MethodTitle(t.method), QString::fromStdString(t.fault));
  SetFaults(faults.join(QStringLiteral("; ")));
  ShowDivergence();
}

long double CompareWindow::Threshold() const {
  // The first method's trace, or the first that has arrived: the traces hold the same exact
  // solution.
  return traces_.empty() ? 0.0L : kDivergenceShare * AttractorSize(traces_.front().exact);
}

// With no traces the text is empty, which is how Compute() clears the times of the previous run.
void CompareWindow::ShowDivergence() {
  QStringList parts;
  const long double threshold = Threshold();
  for (const ComparedTrace& t : traces_) {
    const std::optional<long double> when = DivergenceTime(t, threshold);
    parts << Tr(own::kDivergence).arg(MethodTitle(t.method),
                                  when ? ShortNumber(*when) : Tr(own::kNoDivergence));
  }
  divergenceLabel->setText(parts.join(QStringLiteral("    ")));
}

// Without a zoom the range covers the approximate and exact states of each trace that has arrived,
// so it can grow while the work runs.
ViewRange CompareWindow::Shown() const {
  if (CanGoBack()) return zoom().Current();
  Extent ex, ey;
  for (const ComparedTrace& t : traces_)
    for (const auto* states : {&t.states, &t.exact})
      for (const CircuitState& s : *states) {
        ex.Add(s[x_]);
        ey.Add(s[y_]);
      }
  const auto [x0, x1] = ex.Padded(-1.0L, 1.0L);
  const auto [y0, y1] = ey.Padded(-1.0L, 1.0L);
  return {x0, x1, y0, y1};
}

// Offers only the upper panel to the mouse, so positions and zooming do not apply to the panel of
// distances.
PlotFrame CompareWindow::Frame(QSize size) const { return {ComparisonPanels(size).upper, Shown()}; }

void CompareWindow::Draw(QPainter& painter, QSize size) const {
  DrawComparison(painter, size, traces_,
                 {x_, y_, Shown(), Threshold(), Tr(own::kExact), Tr(own::kTime), Tr(own::kDistance), Hidden()});
}

QString CompareWindow::PositionText(long double x, long double y) const {
  return Tr(own::kPosition).arg(VariableName(x_), ShortNumber(x), VariableName(y_), ShortNumber(y));
}

// Writes the traces that have arrived, hidden methods included, with the parameters they were
// computed from; the zoom plays no part.
std::string CompareWindow::DataText() const {
  if (traces_.empty()) return {};
  return ComparisonCsv(params_, traces_);
}

}  // namespace chua
