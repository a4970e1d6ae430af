/*
 * Turns parameters and plot choices into the texts and axis ranges a trace plot reads.
 */
#include "render/TraceInputs.h"

#include "model/NumberText.h"

namespace chua {

QString PlotVariableText(PlotVariable variable) {
  const std::string_view name = PlotVariableName(variable);
  // The length goes along because a string_view need not end in a null.
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

Range ShownRange(const TraceInputs& inputs, PlotVariable variable, long double tmax) {
  // With a span of 2 to 5, time gets 2 to 5 whatever tmax is.
  if (variable == PlotVariable::tempo && inputs.span) return {inputs.span->from, inputs.span->to};
  return AxisRange(variable, inputs.params, tmax);
}

TraceInputs ProgramTraceInputs(const CircuitParams& params, PlotVariable x, PlotVariable y) {
  TraceInputs inputs;
  inputs.params = params;
  inputs.x = x;
  inputs.y = y;
  inputs.xText = PlotVariableText(x);
  inputs.yText = PlotVariableText(y);
  // Filled in kListedParams' order, since fieldText looks up by that index: vC0 is 7.
  for (int i = 0; i < kListedFieldCount; ++i)
    inputs.fieldTexts[i] =
        QString::fromStdString(GeneralText(ValueOf(params, kListedParams[i].id)));
  return inputs;
}

}  // namespace chua
