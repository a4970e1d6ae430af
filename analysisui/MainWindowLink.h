#pragma once

#include <QRect>

#include <functional>

#include "model/CircuitParams.h"
#include "model/Params.h"

namespace chua {

// What the analysis windows need of the main window: its values when a computation starts,
// its projection, a way to enter a value into one of its fields as if typed there, and where
// it stands.
struct MainWindowLink {
  std::function<CircuitParams()> readParams;
  std::function<PlotVariable()> readX;
  std::function<PlotVariable()> readY;
  std::function<void(Param, long double)> enterValue;
  // The main window's frame and the area of its fields and their labels, in screen
  // coordinates, which an analysis window opens clear of.
  std::function<QRect()> mainFrame;
  std::function<QRect()> fieldsArea;
};

}  // namespace chua
