#pragma once

#include <QString>

#include <optional>

#include "render/TraceInputs.h"

namespace chua {

// The span the two fields of "Janela de tempo…" give: none when both are empty (the whole
// run). Throws std::invalid_argument, with the message the window shows, for a text that is
// not a number, one field left empty, or a span whose start is not below its end.
std::optional<TimeSpan> ParseTimeSpan(const QString& from, const QString& to);

}  // namespace chua
