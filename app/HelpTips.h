#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace chua {

// Gives `widget` an explanation that shows as its tooltip when the mouse rests on it, after
// the widget's own hint (its toolTip, which stays as designed) when it has one. The text is
// also the widget's "What's this?" text.
void SetHelpTip(QWidget* widget, const QString& text);

// What a widget's tooltip shows once SetHelpTip gave it `text`: the hint, then the text.
QString HelpTipText(const QWidget* widget);

// The window of "Ajuda → Equações e métodos": the equations, the values with their units, the
// methods and the analysis words, as rich text; made hidden, owned by `owner`.
QDialog* NewEquationsDialog(QWidget* owner);

}  // namespace chua
