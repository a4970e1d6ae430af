#pragma once

#include <QLineEdit>
#include <QString>

#include <cstdint>

namespace chua {

// The kind of a numeric field.
enum class tipo_campo : std::uint8_t { real_field = 0, int_field = 1, text_field = 2 };

}  // namespace chua

// A single-line edit for numbers: a real value, an integer value and a kind beside the text.
// The setters rewrite the text; typing changes no value; leaving the field for another
// control of its window checks the text and, when it is a number of the field's kind, stores
// it and keeps the text exactly as typed. Reading a value never parses the text.
class TNEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TNEdit(QWidget* parent = nullptr);

  long double panel_real() const { return panelReal_; }
  // Stores the value; a real field then shows its GeneralText.
  void setPanelReal(long double value);

  qint32 panel_int() const { return panelInt_; }
  // Stores the value; an integer field then shows its IntegerText.
  void setPanelInt(qint32 value);

  chua::tipo_campo field_type() const { return fieldType_; }
  // Stores the kind and shows the matching value; a text field keeps its text.
  void setFieldType(chua::tipo_campo kind);

  // The check made when the focus leaves the field: a text that is no number of the field's
  // kind is reported as "<text> is not a valid number" and nothing else happens; otherwise
  // the value is stored (a text field stores nothing) and exited() is emitted.
  void ValidateOnExit();

 signals:
  // The field was left and its text accepted.
  void exited();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool TakeText(const QString& text);
  void ReturnFocusAfterFailure();

  long double panelReal_ = 0.0L;
  qint32 panelInt_ = 0;
  chua::tipo_campo fieldType_ = chua::tipo_campo::real_field;
};
