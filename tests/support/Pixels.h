#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace chua::test {

inline const QRgb kBlackPixel = qRgb(0, 0, 0);
inline const QRgb kWhitePixel = qRgb(255, 255, 255);
inline const QRgb kYellowPixel = qRgb(255, 255, 0);
inline const QRgb kRedPixel = qRgb(255, 0, 0);

inline QRgb Rgb(const QColor& c) { return c.rgba(); }

// How many pixels of `area` (clipped to the picture; all of it when null) have the colour `rgb`.
inline int CountPixels(const QImage& picture, QRgb rgb, QRect area = QRect()) {
  if (area.isNull()) area = picture.rect();
  area &= picture.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (picture.pixel(x, y) == rgb) ++n;
  return n;
}

// Whether no pixel of the picture was drawn (every one still transparent).
inline bool NothingDrawn(const QImage& picture) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qAlpha(picture.pixel(x, y)) != 0) return false;
  return true;
}

}  // namespace chua::test
