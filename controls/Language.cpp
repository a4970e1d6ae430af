/*
 * Keeps the Portuguese source text of an action given to SetText in a dynamic property on that
 * action. Retranslate looks the text up again from there, never from the translation being shown.
 * The chosen language's code lives in the program's settings instead.
 */
#include "controls/Language.h"

#include <QAction>
#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

#include "controls/ProgramSettings.h"

namespace chua {
namespace {

constexpr char kSourceProperty[] = "textoOriginal";
const QString kLanguageKey = QStringLiteral("idioma");

}  // namespace

QString Tr(const QString& portuguese) {
  return QCoreApplication::translate(kTextContext, portuguese.toUtf8().constData());
}

QAction* SetText(QAction* action, const QString& portuguese) {
  action->setProperty(kSourceProperty, portuguese);
  action->setText(Tr(portuguese));
  return action;
}

void Retranslate(QWidget* root) {
  for (QAction* action : root->findChildren<QAction*>()) {
    // An action never given to SetText has no such property, so its text is left alone.
    const QVariant source = action->property(kSourceProperty);
    if (source.isValid()) action->setText(Tr(source.toString()));
  }
}

QString ChosenLanguage() {
  // A stored code other than "en", even an unknown one, reads as Portuguese.
  return ProgramSettings()->value(kLanguageKey, kPortuguese).toString() == kEnglish ? kEnglish
                                                                                   : kPortuguese;
}

void ChooseLanguage(const QString& code) { ProgramSettings()->setValue(kLanguageKey, code); }

}  // namespace chua
