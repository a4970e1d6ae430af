// "Janela de tempo…": the part of the run a plot window shows.
#include "plot/TimeSpanDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <stdexcept>
#include <string>

#include "controls/HandlerGuard.h"
#include "controls/Language.h"
#include "model/NumberText.h"
#include "plot/PlotWindows.h"

namespace chua {
namespace {

const QString kCaption = QStringLiteral("Janela de tempo");
const QString kFromLabel = QStringLiteral("De t1 (s):");
const QString kToLabel = QStringLiteral("Até t2 (s):");
const QString kHint = QStringLiteral("Os dois vazios: a corrida inteira.");
const char* const kNotANumber = "Janela de tempo: t1 e t2 são números, ou os dois ficam vazios.";
const char* const kReversed = "Janela de tempo: t1 deve ser menor que t2.";

// Text that ParseReal can't read, infinity and NaN all get the one message, so whatever is
// returned can be compared with `<`. Blanks around the number don't matter.
long double TimeOf(const QString& text) {
  // The decimal comma is taken as a point, as the fields take it.
  const std::optional<long double> value = ParseReal(text.trimmed().toStdString(), ',');
  if (!value || !std::isfinite(*value)) throw std::invalid_argument(kNotANumber);
  return *value;
}

QString TimeText(long double t) { return QString::fromStdString(ShortestRealText(t)); }

}  // namespace

// Fields holding only blanks count as empty, since both are trimmed before the test. With just one
// filled in, the empty one goes on to TimeOf, which refuses it.
std::optional<TimeSpan> ParseTimeSpan(const QString& from, const QString& to) {
  if (from.trimmed().isEmpty() && to.trimmed().isEmpty()) return std::nullopt;
  const TimeSpan span{TimeOf(from), TimeOf(to)};
  // Equal ends are refused along with reversed ones: 2 and 2 throws, 1 and 2 passes.
  if (!(span.from < span.to)) throw std::invalid_argument(kReversed);
  return span;
}

std::optional<TraceWindow::SpanChoice> TraceWindow::AskTimeSpan(
    QWidget* parent, const std::optional<TimeSpan>& now) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("JanelaDeTempo"));
  dialog.setWindowTitle(Tr(kCaption));
  // With no span set, both fields open empty; accepting them as they are parses to no span again,
  // and setTimeSpan then returns without a redraw.
  auto* from = new QLineEdit(now ? TimeText(now->from) : QString(), &dialog);
  auto* to = new QLineEdit(now ? TimeText(now->to) : QString(), &dialog);
  from->setObjectName(QStringLiteral("t1"));
  to->setObjectName(QStringLiteral("t2"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  auto* layout = new QFormLayout(&dialog);
  layout->addRow(Tr(kFromLabel), from);
  layout->addRow(Tr(kToLabel), to);
  layout->addRow(new QLabel(Tr(kHint), &dialog));
  layout->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The texts are parsed after the dialog has closed but while it still owns the fields. A bad
  // text therefore throws out of here into the guard in TimeSpanClick, and the present span stays.
  return SpanChoice{ParseTimeSpan(from->text(), to->text())};
}

void TraceWindow::TimeSpanClick() {
  GuardHandler(this, [this] {
    const std::optional<SpanChoice> choice = askTimeSpan(this, span_);
    // Cancelling leaves the span alone, while a choice holding no span is passed on and brings
    // back the whole run.
    if (choice) setTimeSpan(choice->span);
  });
}

}  // namespace chua
