/*
 * Turns analysis results into the strings shown in labels, axes and status lines. The bifurcation
 * functions build on one another: the branch list joins the text of each bifurcation, which takes
 * its kind and parameter name from the smaller helpers. Nothing here keeps state, so calls may
 * come in any order.
 */
#include "analysisui/ValueLabels.h"

#include "analysis/ParameterPlane.h"
#include <QStringList>

#include "analysisui/AnalysisTexts.h"
#include "controls/Language.h"

namespace chua {

namespace text = analysistext;

QString ParamName(Param p) {
  const std::string_view n = ParamOf(p).name;
  return QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size()));
}

QString MethodTitle(Method m) {
  const std::string_view t = MethodOf(m).title;
  return Tr(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
}

QString ShortNumber(long double v) { return QString::number(static_cast<double>(v), 'g', 6); }

QString PeriodText(const std::string& fault, std::optional<int> period,
                   const Exponents& exponents) {
  // A fault comes first, even when a period is passed with it.
  if (!fault.empty()) return Tr(text::kPeriodFault);
  if (period) return QString::number(*period);
  return LooksChaotic(period, exponents) ? Tr(text::kChaos) : Tr(text::kPeriodNone);
}

QString BifurcationKindText(BifurcationKind kind) {
  switch (kind) {
    case BifurcationKind::fold: return text::diagram::kFold;
    case BifurcationKind::periodDoubling: return text::diagram::kPeriodDoubling;
    case BifurcationKind::neimarkSacker: return text::diagram::kNeimarkSacker;
    case BifurcationKind::grazing: return text::diagram::kGrazing;
  }
  // Reached only by a value that no case names.
  return {};
}

QString BifurcationText(const Bifurcation& b, Param param) {
  // Seven significant digits: 0.57345634 shows as 0.5734563, and 0.5 stays 0.5.
  const QString shown = BifurcationKindText(b.kind) + QLatin1Char(' ') + ParamName(param) +
                        QLatin1Char('=') + QString::number(static_cast<double>(b.value), 'g', 7);
  return b.located ? shown : text::diagram::kNotLocated.arg(shown);
}

QString BifurcationsText(const Branch& branch, Param param) {
  if (branch.bifurcations.empty()) return text::diagram::kNoBifurcations;
  QStringList listed;
  for (const Bifurcation& b : branch.bifurcations) listed << BifurcationText(b, param);
  return text::diagram::kBifurcations.arg(listed.join(QStringLiteral("; ")));
}

QString FaultsText(const std::vector<QString>& faults) {
  if (faults.empty()) return {};
  QString shown = faults.front();
  // Counts the faults after the one shown, so three faults give 2 here.
  if (faults.size() > 1) shown += Tr(text::kMoreFaults).arg(faults.size() - 1);
  return shown;
}

}  // namespace chua
