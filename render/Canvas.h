#pragma once

#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>

class QPainter;

namespace chua {

// The windows' face: any sans-serif with a character height of 11 pixels (the designed
// 8 points at 96 dpi). Faces as narrow as the designed one come first, so that the longest
// captions fit beside their fields.
QFont WindowFont();

// The face for pictures, unsmoothed so that glyphs stay pure white on their black cells.
QFont PictureFont();

// A solid line one pixel wide.
QPen LinePen(const QColor& colour);

// Opaque text: white characters on their cell filled black, (x, y) the cell's top-left corner.
void TextOut(QPainter& painter, int x, int y, const QString& text);

}  // namespace chua
