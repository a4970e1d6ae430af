#pragma once

#include <QString>

#include <exception>
#include <utility>

#include "controls/ErrorReporter.h"

namespace chua {

// Runs an event handler's body; an error it raises ends it there and goes to the error box
// over `window` (the active window when none is given), so no exception ever reaches Qt's
// event loop.
template <class Body>
void GuardHandler(QWidget* window, Body&& body) {
  try {
    std::forward<Body>(body)();
  } catch (const std::exception& error) {
    ReportError(QString::fromUtf8(error.what()), window);
  }
}

template <class Body>
void GuardHandler(Body&& body) {
  GuardHandler(nullptr, std::forward<Body>(body));
}

// Runs a paint handler's body; an error it raises ends it there and is reported by
// ReportErrorLater(context, ...) once the paint is over. Returns whether the body finished.
template <class Body>
bool GuardPaint(QObject* context, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const std::exception& error) {
    ReportErrorLater(context, QString::fromUtf8(error.what()));
    return false;
  }
}

}  // namespace chua
