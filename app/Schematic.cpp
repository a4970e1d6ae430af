#include "app/Schematic.h"

#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <QVector>

#include <array>
#include <cstdint>
#include <string_view>

namespace chua {
namespace {

constexpr int kTop = 13;     // row of the top wire
constexpr int kBottom = 43;  // row of the bottom wire

// A 3 × 5 pixel font for the five labels: at this size drawn letters stay crisp where a
// scaled system font would blur or vanish. Each row is three bits, the left one highest;
// `advance` is the letter's width plus one blank column.
struct Glyph {
  char letter;
  int advance;
  std::array<std::uint8_t, 5> rows;
};
constexpr std::array kGlyphs{
    Glyph{'V', 4, {0b101, 0b101, 0b101, 0b101, 0b010}},
    Glyph{'i', 2, {0b100, 0b000, 0b100, 0b100, 0b100}},
    Glyph{'n', 4, {0b000, 0b110, 0b101, 0b101, 0b101}},
    Glyph{'R', 4, {0b110, 0b101, 0b110, 0b101, 0b101}},
    Glyph{'L', 4, {0b100, 0b100, 0b100, 0b100, 0b111}},
    Glyph{'C', 4, {0b011, 0b100, 0b100, 0b100, 0b011}},
    Glyph{'G', 4, {0b011, 0b100, 0b101, 0b101, 0b011}},
};

void DrawLetters(QPainter& painter, int left, int top, std::string_view text) {
  for (char letter : text) {
    for (const Glyph& glyph : kGlyphs) {
      if (glyph.letter != letter) continue;
      for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column)
          if (glyph.rows[row] & (0b100 >> column)) painter.drawPoint(left + column, top + row);
      left += glyph.advance;
    }
  }
}

// A zigzag from (x0, y) to (x1, y) with `teeth` peaks of height `amplitude` either side.
QPolygon Zigzag(int x0, int x1, int y, int teeth, int amplitude) {
  QPolygon points;
  points << QPoint(x0, y);
  const int step = (x1 - x0) / (2 * teeth);
  for (int k = 0; k < 2 * teeth; ++k)
    points << QPoint(x0 + step * k + step / 2, (k % 2 == 0) ? y - amplitude : y + amplitude);
  points << QPoint(x1, y);
  return points;
}

void DrawSource(QPainter& painter) {
  const QPoint centre(9, 28);
  painter.drawEllipse(centre, 6, 6);
  painter.drawLine(9, kTop, 9, 22);
  painter.drawLine(9, 34, 9, kBottom);
  painter.drawLine(8, 25, 10, 25);  // plus
  painter.drawLine(9, 24, 9, 26);
  painter.drawLine(8, 31, 10, 31);  // minus
  DrawLetters(painter, 17, 26, "Vin");
}

void DrawResistor(QPainter& painter) {
  painter.drawPolyline(Zigzag(16, 32, kTop, 3, 3));
  DrawLetters(painter, 23, 3, "R");
}

void DrawCoil(QPainter& painter) {
  // Four humps above the wire.
  for (int k = 0; k < 4; ++k) painter.drawArc(38 + 4 * k, kTop - 3, 4, 6, 0, 180 * 16);
  DrawLetters(painter, 43, 3, "L");
}

void DrawCapacitor(QPainter& painter) {
  painter.drawLine(62, kTop, 62, 26);
  painter.drawLine(56, 26, 68, 26);
  painter.drawLine(56, 30, 68, 30);
  painter.drawLine(62, 30, 62, kBottom);
  DrawLetters(painter, 66, 19, "C");
}

void DrawDiode(QPainter& painter) {
  painter.drawLine(84, kTop, 84, 20);
  painter.drawRect(79, 20, 10, 16);
  painter.fillRect(79, 34, 11, 3, Qt::black);  // the bar marking the nonlinear resistor
  QPolygon zigzag;
  zigzag << QPoint(84, 21) << QPoint(86, 23) << QPoint(82, 26) << QPoint(86, 29) << QPoint(82, 32)
         << QPoint(84, 33);
  painter.drawPolyline(zigzag);
  painter.drawLine(84, 37, 84, kBottom);
  DrawLetters(painter, 73, 33, "G");
}

}  // namespace

QImage CircuitSchematic() {
  QImage canvas(kSchematicWidth, kSchematicHeight, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(9, kTop, 84, kTop);
    painter.drawLine(9, kBottom, 84, kBottom);
    // Break the top wire where the resistor and the coil stand.
    painter.fillRect(16, kTop, 17, 1, Qt::white);
    painter.fillRect(38, kTop, 17, 1, Qt::white);
    DrawSource(painter);
    DrawResistor(painter);
    DrawCoil(painter);
    DrawCapacitor(painter);
    DrawDiode(painter);
  }
  return canvas.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

}  // namespace chua
