#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "analysis/Continuation.h"
#include "analysis/Exponents.h"
#include "model/Method.h"
#include "model/Params.h"

namespace chua {

// How the analysis windows write values in their labels, axes and status lines.

QString ParamName(Param p);
// The title of a method's plot window.
QString MethodTitle(Method m);
// Six significant digits: enough to read off a picture, short enough for a status line.
QString ShortNumber(long double v);
// What a computed value's period is called: "falha" when its run faulted, the period, "caos"
// or "nenhum".
QString PeriodText(const std::string& fault, std::optional<int> period, const Exponents& exponents);
// A bifurcation's kind in the windows' words: "dobra", "duplicação de período", ...
QString BifurcationKindText(BifurcationKind kind);
// "KIND NAME=VALUE" (7 digits), "(não localizada)" after one not located.
QString BifurcationText(const Bifurcation& b, Param param);
// The status line's list of a branch's bifurcations, in the branch's order: "Bifurcações:
// duplicação de período F=0.5734563; rasante F=0.8984031", or "Bifurcações: nenhuma".
QString BifurcationsText(const Branch& branch, Param param);
// The first of `faults` and how many more there are.
QString FaultsText(const std::vector<QString>& faults);

}  // namespace chua
