/*
 * Keeps each explanation in the widget's own what's-this property and joins it to the toolTip hint
 * only when a tooltip is requested. SetHelpTip hooks the widget to one shared event filter, which
 * asks HelpTipText for the current text, so later changes to either property show.
 * NewEquationsDialog separately builds a rich-text window.
 */
#include "app/HelpTips.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHelpEvent>
#include <QTextBrowser>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidget>

#include "app/HelpTexts.h"

namespace chua {
namespace {

// Shows a widget's help text on the tooltip request; one filter serves every widget.
class HelpTipFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
      return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), HelpTipText(widget), widget);
    // True stops the event here, so the widget's own handling can't show the bare hint instead.
    return true;
  }
};

HelpTipFilter* TheFilter() {
  static auto* filter = new HelpTipFilter;
  return filter;
}

}  // namespace

void SetHelpTip(QWidget* widget, const QString& text) {
  widget->setWhatsThis(text);
  widget->removeEventFilter(TheFilter());
  widget->installEventFilter(TheFilter());
}

QString HelpTipText(const QWidget* widget) {
  const QString hint = widget->toolTip();
  // Without a hint the text stands alone, with no blank first line.
  return hint.isEmpty() ? widget->whatsThis() : hint + QStringLiteral("\n") + widget->whatsThis();
}

QDialog* NewEquationsDialog(QWidget* owner) {
  auto* dialog = new QDialog(owner);
  dialog->setObjectName(QStringLiteral("equationsDialog"));
  dialog->setWindowTitle(helptext::kEquationsTitle);
  auto* column = new QVBoxLayout(dialog);
  auto* text = new QTextBrowser(dialog);
  text->setObjectName(QStringLiteral("equationsText"));
  text->setHtml(helptext::kEquations);
  column->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  // Close has the reject role; hiding keeps the dialog for another show.
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::hide);
  column->addWidget(buttons);
  dialog->resize(640, 620);
  return dialog;
}

}  // namespace chua
