#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <cstddef>
#include <string_view>

#include "model/CircuitParams.h"
#include "model/Params.h"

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

// What a plot window reads from the main window when it computes a fresh trace: the
// validated values, the two selected quantities with their item texts, the trace colour,
// whether the listing is on, and the texts the listed fields show (in kListedParams' order).
struct TraceInputs {
  CircuitParams params;
  PlotVariable x = PlotVariable::iL;
  PlotVariable y = PlotVariable::vC;
  QString xText = QStringLiteral("iL");
  QString yText = QStringLiteral("vC");
  QColor colour = QColor(255, 255, 255);
  bool listing = true;
  std::array<QString, kListedFieldCount> fieldTexts;

  // The text of a listed value; throws std::out_of_range for a value the listing leaves out.
  const QString& fieldText(Param id) const {
    return fieldTexts.at(static_cast<std::size_t>(ListedIndex(id)));
  }
};

// The item text of a quantity in the axis radio groups: "tempo", "iL", "vC", "vin".
QString PlotVariableText(PlotVariable variable);

// Inputs as the program shows them at start, for `params` and the two quantities: each
// field's text is the text a field shows for a value the program has set.
TraceInputs ProgramTraceInputs(const CircuitParams& params = {}, PlotVariable x = PlotVariable::iL,
                               PlotVariable y = PlotVariable::vC);

}  // namespace chua
