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
  const long double values[kListedFieldCount] = {params.L,  params.C,  params.R,    params.m1,
                                                 params.m2, params.E1, params.iL0,  params.vC0,
                                                 params.F,  params.w,  params.vmax, params.imax};
  for (int i = 0; i < kListedFieldCount; ++i)
    inputs.fieldTexts[i] = QString::fromStdString(GeneralText(values[i]));
  return inputs;
}

}  // namespace chua
