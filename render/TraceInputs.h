#pragma once

#include <QColor>
#include <QString>

#include <array>

#include "model/CircuitParams.h"

namespace chua {

// The positions of the listed fields in TraceInputs::fieldTexts, in the listing's order.
enum class ListedField { L, C, R, m1, m2, E1, iL0, vC0, F, w, vmax, imax };
inline constexpr int kListedFieldCount = 12;

// What a plot window reads from the main window when it computes a fresh trace: the
// validated values, the two selected quantities with their item texts, the trace colour,
// whether the listing is on, and the texts the listed fields show (indexed by ListedField:
// NEL NEC NER NEm1 NEm2 NEE1 NEiL0 NEvC0 NEF NEw NEvmax NEimax).
struct TraceInputs {
  CircuitParams params;
  PlotVariable x = PlotVariable::iL;
  PlotVariable y = PlotVariable::vC;
  QString xText = QStringLiteral("iL");
  QString yText = QStringLiteral("vC");
  QColor color = QColor(255, 255, 255);
  bool listing = true;
  std::array<QString, kListedFieldCount> fieldTexts;

  const QString& fieldText(ListedField field) const { return fieldTexts[static_cast<int>(field)]; }
};

// The item text of a quantity in the axis radio groups: "tempo", "iL", "vC", "vin".
QString PlotVariableText(PlotVariable variable);

// Inputs as the program shows them at start, for `params` and the two quantities: each
// field's text is the text a field shows for a value the program has set.
TraceInputs ProgramTraceInputs(const CircuitParams& params = {}, PlotVariable x = PlotVariable::iL,
                               PlotVariable y = PlotVariable::vC);

}  // namespace chua
