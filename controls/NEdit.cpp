#include "controls/NEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLocale>
#include <QTimer>

#include <optional>
#include <string>

#include "controls/ErrorReporter.h"
#include "model/NumberText.h"

namespace {

using chua::tipo_campo;

const QString kNotANumberSuffix = QStringLiteral(" is not a valid number");

// Set while a field takes the focus back after a failed check: the control that loses it
// then was not left by the user, and checking it too could bounce the focus between two
// fields that both hold a bad text.
bool returningFocus = false;

// The decimal separator of the user's number settings when it is one ASCII character.
std::optional<char> AsciiDecimalPoint(const QString& decimalPoint) {
  if (decimalPoint.size() == 1 && decimalPoint[0].unicode() < 0x80)
    return static_cast<char>(decimalPoint[0].unicode());
  return std::nullopt;
}

// GeneralText with the settings' decimal separator.
QString FieldText(long double value) {
  const QString decimalPoint = QLocale().decimalPoint();
  if (const std::optional<char> separator = AsciiDecimalPoint(decimalPoint))
    return QString::fromStdString(chua::GeneralText(value, *separator));
  return QString::fromStdString(chua::GeneralText(value)).replace(u'.', decimalPoint);
}

// ParseReal accepting both "." and the settings' decimal separator.
std::optional<long double> ParseFieldReal(const QString& text) {
  const QString decimalPoint = QLocale().decimalPoint();
  if (const std::optional<char> separator = AsciiDecimalPoint(decimalPoint))
    return chua::ParseReal(text.toStdString(), *separator);
  return chua::ParseReal(QString(text).replace(decimalPoint, QStringLiteral(".")).toStdString());
}

// The reasons by which the user moves the focus to another control of the same window.
// Activating another window or opening a popup is no exit.
bool IsExitReason(Qt::FocusReason reason) {
  switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason: return true;
    default: return false;
  }
}

}  // namespace

TNEdit::TNEdit(QWidget* parent) : QLineEdit(parent) {}

void TNEdit::setPanelReal(long double value) {
  panelReal_ = value;
  if (fieldType_ == tipo_campo::real_field) setText(FieldText(panelReal_));
}

void TNEdit::setPanelInt(qint32 value) {
  panelInt_ = value;
  if (fieldType_ == tipo_campo::int_field)
    setText(QString::fromStdString(chua::IntegerText(panelInt_)));
}

void TNEdit::setFieldType(tipo_campo kind) {
  fieldType_ = kind;
  if (fieldType_ == tipo_campo::real_field)
    setText(FieldText(panelReal_));
  else if (fieldType_ == tipo_campo::int_field)
    setText(QString::fromStdString(chua::IntegerText(panelInt_)));
}

void TNEdit::ValidateOnExit() {
  if (fieldType_ != tipo_campo::text_field) {
    const QString current = text();
    if (!TakeText(current)) {
      chua::ReportError(current + kNotANumberSuffix, this);
      ReturnFocusAfterFailure();
      return;
    }
  }
  emit exited();
}

void TNEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Qt has already made the new control the focus widget when the old one hears of it.
  const QWidget* next = QApplication::focusWidget();
  if (IsExitReason(event->reason()) && next && next != this && next->window() == window() &&
      !returningFocus && !chua::ErrorBoxActive())
    ValidateOnExit();
}

// Stores the text's value when it is a number of the field's kind.
bool TNEdit::TakeText(const QString& text) {
  if (fieldType_ == tipo_campo::real_field) {
    const std::optional<long double> value = ParseFieldReal(text);
    if (value) panelReal_ = *value;
    return value.has_value();
  }
  const std::optional<std::int32_t> value = chua::ParseInteger(text.toStdString());
  if (value) panelInt_ = *value;
  return value.has_value();
}

// After a failed check the focus comes back to the field with its text selected, so that
// the user corrects it at once instead of hunting for the field the message named. It is
// deferred because Qt is still handing the focus to the new control.
void TNEdit::ReturnFocusAfterFailure() {
  QTimer::singleShot(0, this, [this] {
    if (!isVisible() || !isEnabled()) return;
    returningFocus = true;
    setFocus(Qt::OtherFocusReason);
    returningFocus = false;
    selectAll();
  });
}
