#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace chua {

// Where a window of `size` opens on the screen area `screen` (its available geometry) so that
// it covers no part of `fields` (the main window's fields, in the same coordinates): beside
// the main window `main`, on its right, else on its left, else below the fields, else above
// them; shrunk to the screen when larger than it. When no side has room, the window goes
// below the fields, as high as the screen leaves it. Empty `main` or `fields`: centred.
QRect PlaceBeside(const QRect& screen, const QRect& main, const QRect& fields, QSize size);

// A remembered place brought back onto `screen`: shrunk to it when larger, then moved by the
// least amount that puts it wholly inside. A place already inside stays as it is.
QRect BroughtOnScreen(const QRect& remembered, const QRect& screen);

// Sets the geometry of the top-level `window` for its opening: its place remembered in the
// program's settings (under "janelas/" and its object name), brought onto the screen of `main`, unless that covers
// `fields`; then, and when none is remembered, beside `main` (PlaceBeside). Never below the
// window's smallest size, unless the screen is smaller. Called before showing and once more
// after, when the frame's margins are known.
void PlaceOpeningWindow(QWidget& window, const QRect& main, const QRect& fields);

// Keeps the window's geometry for its next opening.
void RememberPlace(const QWidget& window);

}  // namespace chua
