#include "controls/ErrorReporter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <utility>

namespace chua {

namespace {

const QString kApplicationTitle = QStringLiteral("Circuito de Chua");

ErrorReporterFunction& InstalledReporter() {
  static ErrorReporterFunction reporter;
  return reporter;
}

int activeReports = 0;

// Counts a running report, also when the reporter throws.
class ActiveReport {
 public:
  ActiveReport() { ++activeReports; }
  ~ActiveReport() { --activeReports; }
  ActiveReport(const ActiveReport&) = delete;
  ActiveReport& operator=(const ActiveReport&) = delete;
};

}  // namespace

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + u'.';
  return message;
}

void ShowErrorBox(const QString& message) {
  QMessageBox box(QMessageBox::Critical, kApplicationTitle, ErrorBoxText(message), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

void ReportError(const QString& message) {
  ActiveReport active;
  // A copy, so that a reporter may install another one while it runs.
  const ErrorReporterFunction reporter = InstalledReporter();
  if (reporter)
    reporter(message);
  else
    ShowErrorBox(message);
}

void ReportErrorLater(QObject* context, const QString& message) {
  QTimer::singleShot(0, context, [message] { ReportError(message); });
}

void SetErrorReporter(ErrorReporterFunction reporter) { InstalledReporter() = std::move(reporter); }

bool ErrorBoxActive() { return activeReports > 0; }

}  // namespace chua
