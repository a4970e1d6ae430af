#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "model/CircuitParams.h"
#include "model/Params.h"
#include "model/TimeBase.h"

namespace chua {

// The values the plot listing shows, in its order, each after its label.
struct ListedParam {
  Param id;
  std::string_view label;
};
inline constexpr std::array<ListedParam, 12> kListedParams = {{
    {Param::L, "L: "},
    {Param::C, "C: "},
    {Param::R, "R: "},
    {Param::m1, "m1: "},
    {Param::m2, "m2: "},
    {Param::E1, "E1: "},
    {Param::iL0, "iL(0): "},
    {Param::vC0, "vC(0): "},
    {Param::F, "F: "},
    {Param::w, "w: "},
    {Param::vmax, "vmax: "},
    {Param::imax, "imax: "},
}};
inline constexpr int kListedFieldCount = static_cast<int>(kListedParams.size());

// The position of a listed value in kListedParams; kListedFieldCount for one not listed.
constexpr int ListedIndex(Param id) {
  for (int i = 0; i < kListedFieldCount; ++i)
    if (kListedParams[static_cast<std::size_t>(i)].id == id) return i;
  return kListedFieldCount;
}

// The part of a run a plot shows: the states from time `from` to time `to`, both included.
struct TimeSpan {
  long double from = 0.0L;
  long double to = 0.0L;
  bool operator==(const TimeSpan&) const = default;
};

// What a plot window reads from the main window when it computes a fresh trace: the
// validated values, the two selected quantities with their item texts, the trace colour,
// whether the listing is on, and the texts the listed fields show (in kListedParams' order);
// and the window's own choices: axes with ticks and numbers, and the time span shown.
struct TraceInputs {
  CircuitParams params;
  PlotVariable x = PlotVariable::iL;
  PlotVariable y = PlotVariable::vC;
  QString xText = QStringLiteral("iL");
  QString yText = QStringLiteral("vC");
  QColor colour = QColor(255, 255, 255);
  bool listing = true;
  std::array<QString, kListedFieldCount> fieldTexts;
  bool axes = false;              // a plot with axes, rather than the designed picture
  std::optional<TimeSpan> span;   // none: the whole run

  // Whether a state at time t is shown.
  bool Shows(long double t) const { return !span || (t >= span->from && t <= span->to); }

  // The text of a listed value; throws std::out_of_range for a value the listing leaves out.
  const QString& fieldText(Param id) const {
    return fieldTexts.at(static_cast<std::size_t>(ListedIndex(id)));
  }
};

// The world range a plot gives `variable`: time over the span when one is set, else as
// AxisRange gives it.
Range ShownRange(const TraceInputs& inputs, PlotVariable variable, long double tmax);

// The time base a plot's run needs: `tb`, ending at the span's end when that comes first.
// The states up to there are the same; the later ones would not be shown.
inline TimeBase ShownTimeBase(const TraceInputs& inputs, const TimeBase& tb) {
  TimeBase shown = tb;
  if (inputs.span && inputs.span->to < tb.tmax) shown.tmax = inputs.span->to;
  return shown;
}

// The item text of a quantity in the axis radio groups: "tempo", "iL", "vC", "vin".
QString PlotVariableText(PlotVariable variable);

// Inputs as the program shows them at start, for `params` and the two quantities: each
// field's text is the text a field shows for a value the program has set.
TraceInputs ProgramTraceInputs(const CircuitParams& params = {}, PlotVariable x = PlotVariable::iL,
                               PlotVariable y = PlotVariable::vC);

}  // namespace chua
