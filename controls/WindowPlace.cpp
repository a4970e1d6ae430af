/*
 * Works out where a window opens, in outer rectangles that include its frame. The settings and
 * setGeometry hold the inner area instead. PlaceOpeningWindow therefore adds the frame's margins
 * to what it reads, chooses a rectangle through BroughtOnScreen and PlaceBeside, and takes the
 * margins off at the end. RememberPlace stores the inner geometry that the next opening reads.
 */
#include "controls/WindowPlace.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "controls/ProgramSettings.h"

namespace chua {
namespace {

constexpr int kGap = 8;

// Windows with the same object name share one remembered place.
QString PlaceKey(const QWidget& window) {
  return QStringLiteral("janelas/") + window.objectName();
}

}  // namespace

QRect BroughtOnScreen(const QRect& remembered, const QRect& screen) {
  // Shrinking comes first: once the size fits, the moves below cannot push the opposite edge out.
  QRect r(remembered.topLeft(), remembered.size().boundedTo(screen.size()));
  if (r.right() > screen.right()) r.moveRight(screen.right());
  if (r.bottom() > screen.bottom()) r.moveBottom(screen.bottom());
  if (r.left() < screen.left()) r.moveLeft(screen.left());
  if (r.top() < screen.top()) r.moveTop(screen.top());
  return r;
}

QRect PlaceBeside(const QRect& screen, const QRect& main, const QRect& fields, QSize size) {
  size = size.boundedTo(screen.size());
  if (main.isEmpty() || fields.isEmpty()) {
    QRect r(QPoint(0, 0), size);
    r.moveCenter(screen.center());
    return BroughtOnScreen(r, screen);
  }
  // The size is already bounded to the screen, so the upper limit is never under the lower one, as
  // std::clamp requires. On rows 0 to 1079 a window 400 high gets a top of 680 at most.
  const int top = std::clamp(main.top(), screen.top(), screen.bottom() - size.height() + 1);
  const int left = std::clamp(main.left(), screen.left(), screen.right() - size.width() + 1);
  // In order of preference. QRect::right() is the last column inside, hence the + 1: a main window
  // ending at column 799 puts the new one at 808, with 8 columns free.
  const QRect candidates[] = {
      {QPoint(main.right() + 1 + kGap, top), size},
      {QPoint(main.left() - kGap - size.width(), top), size},
      {QPoint(left, fields.bottom() + 1 + kGap), size},
      {QPoint(left, fields.top() - kGap - size.height()), size},
  };
  for (const QRect& c : candidates)
    if (screen.contains(c) && !c.intersects(fields)) return c;
  // No side has room for the whole window: below the fields, as tall as the screen allows.
  const int below = std::min(fields.bottom() + 1 + kGap, screen.bottom());
  // Since the top is at most the screen's last row, the height is at least 1; PlaceOpeningWindow
  // then grows such a sliver to the window's smallest size.
  QRect r(QPoint(left, below), QSize(size.width(), std::max(screen.bottom() - below + 1, 1)));
  return r;
}

void PlaceOpeningWindow(QWidget& window, const QRect& main, const QRect& fields) {
  const QScreen* screen = main.isEmpty() ? nullptr : QGuiApplication::screenAt(main.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  // The frame's margins once the window has been shown; none before.
  const QRect inner = window.geometry();
  const QRect outer = window.frameGeometry();
  const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
  QRect frame;
  const QRect remembered = ProgramSettings()->value(PlaceKey(window)).toRect();
  if (remembered.isValid()) frame = BroughtOnScreen(remembered + margins, available);
  if (!frame.isValid() || frame.intersects(fields))
    frame = PlaceBeside(available, main, fields,
                        (remembered.isValid() ? remembered.size() : window.size()).grownBy(margins));
  // Never below the window's smallest size: on a screen too small for it, on the screen wins.
  const QSize smallest = window.minimumSizeHint().grownBy(margins);
  // Growing keeps the top left corner, so the result may cover the fields after all.
  if (frame.width() < smallest.width() || frame.height() < smallest.height())
    frame = BroughtOnScreen(QRect(frame.topLeft(), frame.size().expandedTo(smallest)), available);
  window.setGeometry(frame - margins);
}

void RememberPlace(const QWidget& window) {
  ProgramSettings()->setValue(PlaceKey(window), window.geometry());
}

}  // namespace chua
