#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <vector>

#include "model/CircuitParams.h"
#include "model/Method.h"
#include "render/PlotScale.h"
#include "render/TracePicture.h"
#include "tests/support/Pixels.h"

namespace chua::test {

// Draws the picture of a run as the windows do.
inline QImage Picture(const TraceInputs& inputs, Method method, QSize size) {
  QImage picture = NewTracePicture(size);
  DrawTracePicture(picture, inputs, method);
  return picture;
}

// The pixel points of every state of a finished run, as the picture maps them.
inline std::vector<QPoint> RunPixels(const TraceInputs& inputs, Method method, QSize size) {
  const CircuitParams& p = inputs.params;
  const TimeBase tb = MakeTimeBase(p, PointsPerCycle(p, method));
  const PlotScale scale =
      MakePlotScale(AxisRange(inputs.x, p, tb.tmax), AxisRange(inputs.y, p, tb.tmax), size);
  std::vector<QPoint> points;
  auto collect = [&](const CircuitState& s) {
    points.emplace_back(scale.PixelX(s[inputs.x]), scale.PixelY(s[inputs.y]));
  };
  RunMethod(method, p, tb, collect);
  return points;
}

}  // namespace chua::test
