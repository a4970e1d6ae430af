#pragma once

#include <functional>

#include "model/CircuitParams.h"
#include "model/Params.h"

namespace chua {

// What the analysis windows need of the main window: its values when a computation starts,
// its projection, and a way to enter a value into one of its fields as if typed there.
struct MainWindowLink {
  std::function<CircuitParams()> readParams;
  std::function<PlotVariable()> readX;
  std::function<PlotVariable()> readY;
  std::function<void(Param, long double)> enterValue;
};

}  // namespace chua
