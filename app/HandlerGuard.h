#pragma once

#include <QString>

#include <exception>
#include <utility>

#include "ErrorReporter.h"

namespace chua {

// Runs an event handler's body; an error it raises ends it there and goes to the error box,
// so no exception ever reaches Qt's event loop.
template <class Body>
void GuardHandler(Body&& body) {
  try {
    std::forward<Body>(body)();
  } catch (const std::exception& error) {
    ReportError(QString::fromUtf8(error.what()));
  }
}

}  // namespace chua
