#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <vector>

#include "model/CircuitParams.h"
#include "model/Method.h"
#include "render/PlotScale.h"
#include "render/TracePicture.h"

namespace chua::test {

inline QRgb Rgb(const QColor& c) { return c.rgba(); }
inline const QRgb kBlackPixel = qRgb(0, 0, 0);
inline const QRgb kWhitePixel = qRgb(255, 255, 255);
inline const QRgb kYellowPixel = qRgb(255, 255, 0);
inline const QRgb kRedPixel = qRgb(255, 0, 0);

// How many pixels of `area` (clipped to the picture) have the colour `rgb`.
inline int CountPixels(const QImage& picture, QRgb rgb, QRect area = QRect()) {
  if (area.isNull()) area = picture.rect();
  area &= picture.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (picture.pixel(x, y) == rgb) ++n;
  return n;
}

// Whether no pixel of the picture was drawn.
inline bool NothingDrawn(const QImage& picture) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qAlpha(picture.pixel(x, y)) != 0) return false;
  return true;
}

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
