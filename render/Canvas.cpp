/*
 * Supplies the fonts, pen and opaque text cell that the pictures share, so that they look alike
 * wherever they are drawn.
 */
#include "render/Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QStringList>

namespace chua {

QFont WindowFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                    QStringLiteral("Nimbus Sans"), QStringLiteral("Arial"),
                    QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans Condensed"),
                    QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

QFont PictureFont() {
  // Unsmoothed glyphs stay legible only in a face hinted for the screen.
  QFont font = WindowFont();
  // Only the family order and smoothing change; the 11-pixel height and the sans-serif hint carry
  // over from WindowFont.
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

QPen LinePen(const QColor& colour) {
  QPen pen(colour);
  pen.setWidth(1);
  return pen;
}

void TextOut(QPainter& painter, int x, int y, const QString& text) {
  // The cell is measured with the painter's current font, so the font must be set before the call.
  // The pen is left white afterwards; a caller needing its own colour sets it again.
  const QFontMetrics metrics = painter.fontMetrics();
  const QRect cell(x, y, metrics.horizontalAdvance(text), metrics.height());
  painter.fillRect(cell, Qt::black);
  painter.setPen(Qt::white);
  painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                   text);
}

}  // namespace chua
