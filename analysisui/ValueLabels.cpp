#include "analysisui/ValueLabels.h"

#include "analysis/ParameterPlane.h"
#include "analysisui/AnalysisTexts.h"

namespace chua {

namespace text = analysistext;

QString ParamName(Param p) {
  const std::string_view n = ParamOf(p).name;
  return QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size()));
}

QString MethodTitle(Method m) {
  const std::string_view t = MethodOf(m).title;
  return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

QString ShortNumber(long double v) { return QString::number(static_cast<double>(v), 'g', 6); }

QString PeriodText(const std::string& fault, std::optional<int> period,
                   const Exponents& exponents) {
  if (!fault.empty()) return text::kPeriodFault;
  if (period) return QString::number(*period);
  return LooksChaotic(period, exponents) ? text::kChaos : text::kPeriodNone;
}

QString FaultsText(const std::vector<QString>& faults) {
  if (faults.empty()) return {};
  QString shown = faults.front();
  if (faults.size() > 1) shown += text::kMoreFaults.arg(faults.size() - 1);
  return shown;
}

}  // namespace chua
