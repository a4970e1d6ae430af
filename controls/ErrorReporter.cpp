#include "controls/ErrorReporter.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QStyle>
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

int ErrorBoxCaptionWidth(const QWidget* box) {
  // The window system draws the caption, often in bold, beside its icon and three buttons.
  QFont font = box->font();
  font.setBold(true);
  const int button = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
  return QFontMetrics(font).horizontalAdvance(kApplicationTitle) + 4 * button;
}

void ShowErrorBox(const QString& message, QWidget* window) {
  QWidget* parent = window ? window->window() : QApplication::activeWindow();
  QMessageBox box(QMessageBox::Critical, kApplicationTitle, ErrorBoxText(message), QMessageBox::Ok,
                  parent);
  // The box sizes itself to its text and ignores a minimum width; a spacer across its grid
  // holds it wide enough for the caption.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(ErrorBoxCaptionWidth(&box), 0, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  box.exec();
}

void ReportError(const QString& message, QWidget* window) {
  ActiveReport active;
  // A copy, so that a reporter may install another one while it runs.
  const ErrorReporterFunction reporter = InstalledReporter();
  if (reporter)
    reporter(message);
  else
    ShowErrorBox(message, window);
}

void ReportErrorLater(QObject* context, const QString& message) {
  QPointer<QWidget> window = qobject_cast<QWidget*>(context);
  QTimer::singleShot(0, context, [message, window] { ReportError(message, window); });
}

void SetErrorReporter(ErrorReporterFunction reporter) { InstalledReporter() = std::move(reporter); }

bool ErrorBoxActive() { return activeReports > 0; }

}  // namespace chua
