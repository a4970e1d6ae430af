#include "render/TraceInputs.h"

#include "model/NumberText.h"

namespace chua {

QString PlotVariableText(PlotVariable variable) {
  switch (variable) {
    case PlotVariable::tempo: return QStringLiteral("tempo");
    case PlotVariable::iL: return QStringLiteral("iL");
    case PlotVariable::vC: return QStringLiteral("vC");
    case PlotVariable::vin: return QStringLiteral("vin");
  }
  return QStringLiteral("tempo");
}

TraceInputs ProgramTraceInputs(const CircuitParams& params, PlotVariable x, PlotVariable y) {
  TraceInputs inputs;
  inputs.params = params;
  inputs.x = x;
  inputs.y = y;
  inputs.xText = PlotVariableText(x);
  inputs.yText = PlotVariableText(y);
  for (int i = 0; i < kListedFieldCount; ++i)
    inputs.fieldTexts[i] =
        QString::fromStdString(GeneralText(ValueOf(params, kListedParams[i].id)));
  return inputs;
}

}  // namespace chua
