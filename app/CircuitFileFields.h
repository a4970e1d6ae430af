#pragma once

#include <array>
#include <string_view>

#include "io/CircuitFile.h"

namespace chua {

// The main window's field that shows each line of a circuit file, in the file's order.
inline constexpr std::array<std::string_view, kCircuitFileLineCount> kCircuitFileFields = {
    "NEL", "NEC", "NER", "NEm1", "NEm2", "NEE1", "NEF", "NEiL0", "NEvC0", "NEw",
};

}  // namespace chua
