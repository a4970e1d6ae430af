#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace chua {

// The one place that shows the errors raised by event handlers.
using ErrorReporterFunction = std::function<void(const QString& message)>;

// The text of the error box: the message with "." appended when its last character sorts
// after "." ("abc" gives "abc."; "abc.", "abc!" and "abc " stay as they are, "" stays empty).
QString ErrorBoxText(const QString& message);

// The application's error box: modal, critical icon, one OK button, captioned
// "Circuito de Chua", showing ErrorBoxText(message). It belongs to the top-level window of
// `window` (the active window when none is given), so it stands centred over the window it
// reports for, and it is never too narrow for its caption.
void ShowErrorBox(const QString& message, QWidget* window = nullptr);

// Hands the message to the installed reporter (the error box, over `window`, unless another
// is installed).
void ReportError(const QString& message, QWidget* window = nullptr);

// Reports the message once the current event has been handled, unless `context` is gone by
// then: a modal box opened inside a paint would paint over the window and nest the event loop.
// A widget `context` is the window reported for.
void ReportErrorLater(QObject* context, const QString& message);

// Installs the reporter that ReportError calls; an empty function restores the error box.
void SetErrorReporter(ErrorReporterFunction reporter);

// Whether ReportError is running, that is, whether a report is being shown.
bool ErrorBoxActive();

}  // namespace chua
