#pragma once

#include <QString>

#include <functional>

class QObject;

namespace chua {

// The one place that shows the errors raised by event handlers.
using ErrorReporterFunction = std::function<void(const QString& message)>;

// The text of the error box: the message with "." appended when its last character sorts
// after "." ("abc" gives "abc."; "abc.", "abc!" and "abc " stay as they are, "" stays empty).
QString ErrorBoxText(const QString& message);

// The application's error box: modal, critical icon, one OK button, captioned
// "Circuito de Chua", showing ErrorBoxText(message).
void ShowErrorBox(const QString& message);

// Hands the message to the installed reporter (the error box unless another is installed).
void ReportError(const QString& message);

// Reports the message once the current event has been handled, unless `context` is gone by
// then: a modal box opened inside a paint would paint over the window and nest the event loop.
void ReportErrorLater(QObject* context, const QString& message);

// Installs the reporter that ReportError calls; an empty function restores the error box.
void SetErrorReporter(ErrorReporterFunction reporter);

// Whether ReportError is running, that is, whether a report is being shown.
bool ErrorBoxActive();

}  // namespace chua
