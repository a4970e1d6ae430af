#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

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
// The first of `faults` and how many more there are.
QString FaultsText(const std::vector<QString>& faults);

}  // namespace chua
