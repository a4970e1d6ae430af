#include "analysisui/CompareWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

#include "analysis/ParallelMap.h"
#include "analysisui/AnalysisRequest.h"
#include "analysisui/AnalysisTexts.h"
#include "analysisui/AnalysisView.h"
#include "analysisui/SettingFields.h"
#include "analysisui/MapPanels.h"
#include "analysisui/ValueLabels.h"
#include "io/RunCsv.h"
#include "model/FloatError.h"
#include "render/AnalysisPicture.h"

namespace chua {
namespace {

namespace text = analysistext;
namespace own = analysistext::compare;

// The methods the window runs against the exact solution, in the method table's order.
const std::vector<Method>& Compared() {
  static const std::vector<Method> methods = [] {
    std::vector<Method> list;
    for (const MethodInfo& m : kMethods)
      if (m.compared) list.push_back(m.id);
    return list;
  }();
  return methods;
}
// States kept per trace: enough for a smooth picture, few enough to draw at once.
constexpr std::size_t kSamples = 20000;
constexpr double kUpperShare = 0.6;

// A method's colour in both panels and the legend, and the exact solution's.
QColor Colour(Method m) { return QColor(static_cast<QRgb>(MethodOf(m).colour)); }

const QString kNames[] = {QStringLiteral("tempo"), QStringLiteral("iL"), QStringLiteral("vC"),
                          QStringLiteral("vin")};

QString VariableName(PlotVariable v) { return kNames[static_cast<int>(v)]; }

void DrawLine(QPainter& painter, const std::vector<QPointF>& points) {
  if (points.size() > 1) painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

}  // namespace

CompareWindow::CompareWindow(MainWindowLink link, QWidget* parent)
    : AnalysisWindow(std::move(link), own::kTitle, "CompararMetodos", parent) {
  divergenceLabel = new QLabel(centralWidget());
  divergenceLabel->setObjectName(QStringLiteral("divergencia"));
  settingsLayout()->addWidget(divergenceLabel, 0, 0);
}

void CompareWindow::Compute() {
  RequirePositiveW(link().readParams(), {});
  params_ = link().readParams();
  x_ = link().readX();
  y_ = link().readY();
  zoom().Reset({});
  traces_.clear();
  ShowDivergence();
  auto outcome = std::make_shared<Outcome>();
  outcome->traces.resize(Compared().size());
  outcome_ = outcome;
  const CircuitParams p = params_;
  StartWork(
      [p, outcome](const RunControl& control) {
        std::uint64_t total = 0;
        for (Method m : Compared()) {
          try {
            total += ApproximateStepCount(MethodTimeBase(p, m));
          } catch (const std::exception&) {
            // The run itself reports it.
          }
        }
        if (control.progress) control.progress->SetTotal(total);
        ParallelMap(Compared().size(), 0, control, [&](std::size_t i) {
          ComparedTrace trace = CompareWithExact(p, Compared()[i], kSamples, control);
          const std::lock_guard lock(outcome->mutex);
          outcome->traces[i] = std::move(trace);
        });
      },
      own::kWhat);
  view()->update();
}

void CompareWindow::Arrived() {
  if (!outcome_) return;
  {
    const std::lock_guard lock(outcome_->mutex);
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
      traces_.clear();
      for (const auto& t : outcome_->traces) traces_.push_back(*t);
    }
  }
  QStringList faults;
  for (const ComparedTrace& t : traces_)
    if (!t.fault.empty())
      faults << text::kFaultsAt.arg(MethodTitle(t.method), QString::fromStdString(t.fault));
  SetFaults(faults.join(QStringLiteral("; ")));
  ShowDivergence();
}

long double CompareWindow::Threshold() const {
  // The first method's trace, or the first that has arrived: the traces hold the same exact
  // solution.
  return traces_.empty() ? 0.0L : kDivergenceShare * AttractorSize(traces_.front().exact);
}

void CompareWindow::ShowDivergence() {
  QStringList parts;
  const long double threshold = Threshold();
  for (const ComparedTrace& t : traces_) {
    const std::optional<long double> when = DivergenceTime(t, threshold);
    parts << own::kDivergence.arg(MethodTitle(t.method),
                                  when ? ShortNumber(*when) : own::kNoDivergence);
  }
  divergenceLabel->setText(parts.join(QStringLiteral("    ")));
}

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

PlotFrame CompareWindow::Frame(QSize size) const {
  return {StackPanels(size, kUpperShare).upper, Shown()};
}

void CompareWindow::Draw(QPainter& painter, QSize size) const {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  const StackedPanels panels = StackPanels(size, kUpperShare);
  const PlotFrame upper{panels.upper, Shown()};
  painter.setRenderHint(QPainter::Antialiasing, true);

  painter.save();
  painter.setClipRect(panels.upper);
  // The exact trace under the integrators' (Euler's grid gives the finest exact trace).
  for (std::size_t k = 0; k <= traces_.size(); ++k) {
    const bool exact = k == 0;
    const ComparedTrace* t =
        exact ? (traces_.empty() ? nullptr : &traces_.front()) : &traces_[k - 1];
    if (!t) continue;
    const std::vector<CircuitState>& states = exact ? t->exact : t->states;
    std::vector<QPointF> points;
    points.reserve(states.size());
    for (const CircuitState& s : states)
      points.emplace_back(upper.PixelX(s[x_]), upper.PixelY(s[y_]));
    painter.setPen(QPen(Colour(exact ? Method::exact : t->method), exact ? 1.6 : 1.0));
    DrawLine(painter, points);
  }
  painter.restore();
  DrawAxes(painter, panels.upper, {upper.range.x0, upper.range.x1, VariableName(x_)},
           {upper.range.y0, upper.range.y1, VariableName(y_)});

  // The legend, in the upper right corner.
  painter.save();
  QFont font = painter.font();
  font.setPixelSize(12);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  QStringList names;
  std::vector<QColor> colours;
  for (Method m : Compared()) {
    names << MethodTitle(m);
    colours.push_back(Colour(m));
  }
  names << own::kExact;
  colours.push_back(Colour(Method::exact));
  int width = 0;
  for (const QString& n : names) width = std::max(width, metrics.horizontalAdvance(n));
  const QRect box(panels.upper.right() - width - 44, panels.upper.top() + 6, width + 38,
                  static_cast<int>(names.size()) * 18 + 8);
  painter.setPen(Qt::black);
  painter.setBrush(QColor(255, 255, 255, 230));
  painter.drawRect(box);
  for (int i = 0; i < names.size(); ++i) {
    const int y = box.top() + 13 + 18 * i;
    painter.setPen(QPen(colours[static_cast<std::size_t>(i)], 2.5));
    painter.drawLine(box.left() + 6, y, box.left() + 26, y);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(box.left() + 32, y + metrics.ascent() / 2.0 - 1), names[i]);
  }
  painter.restore();

  // The distances, as log10, against time.
  const long double threshold = Threshold();
  Extent time, logDistance;
  for (const ComparedTrace& t : traces_)
    for (std::size_t i = 0; i < t.states.size() && i < t.exact.size(); ++i) {
      time.Add(t.states[i].t);
      const long double d = StateDistance(t.states[i], t.exact[i]);
      if (d > 0.0L) logDistance.Add(std::log10(d));
    }
  if (threshold > 0.0L) logDistance.Add(std::log10(threshold));
  const auto [t0, t1] = time.Padded(0.0L, 1.0L);
  const auto [d0, d1] = logDistance.Padded(-12.0L, 0.0L);
  const PlotFrame lower{panels.lower, {time.any ? time.min : t0, time.any ? time.max : t1, d0, d1}};
  painter.save();
  painter.setClipRect(panels.lower);
  if (threshold > 0.0L) {
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 1, Qt::DashLine));
    const double py = lower.PixelY(std::log10(threshold));
    painter.drawLine(QPointF(panels.lower.left(), py), QPointF(panels.lower.right(), py));
  }
  for (const ComparedTrace& t : traces_) {
    const QColor colour = Colour(t.method);
    std::vector<QPointF> points;
    for (std::size_t i = 0; i < t.states.size() && i < t.exact.size(); ++i) {
      const long double d = StateDistance(t.states[i], t.exact[i]);
      if (d > 0.0L) points.emplace_back(lower.PixelX(t.states[i].t), lower.PixelY(std::log10(d)));
    }
    painter.setPen(QPen(colour, 1.0));
    DrawLine(painter, points);
    if (const std::optional<long double> when = DivergenceTime(t, threshold)) {
      painter.setPen(QPen(colour, 1, Qt::DotLine));
      const double px = lower.PixelX(*when);
      painter.drawLine(QPointF(px, panels.lower.top()), QPointF(px, panels.lower.bottom()));
    }
  }
  painter.restore();
  DrawAxes(painter, panels.lower, {lower.range.x0, lower.range.x1, own::kTime},
           {lower.range.y0, lower.range.y1, own::kDistance});
}

QString CompareWindow::PositionText(long double x, long double y) const {
  return own::kPosition.arg(VariableName(x_), ShortNumber(x), VariableName(y_), ShortNumber(y));
}

std::string CompareWindow::DataText() const {
  if (traces_.empty()) return {};
  return ComparisonCsv(params_, traces_);
}

}  // namespace chua
