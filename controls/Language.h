#pragma once

#include <QString>

class QAction;
class QWidget;

namespace chua {

// The program's texts are written in Portuguese, its first language; the English interface
// translates them through Qt's translation files, whose source texts are the Portuguese ones
// (context kTextContext). Without a translation installed every text stays as written.
inline constexpr char kTextContext[] = "chua";

// The languages offered in "Ajuda → Idioma", by their codes in the program's settings.
inline const QString kPortuguese = QStringLiteral("pt");
inline const QString kEnglish = QStringLiteral("en");

// `portuguese` in the interface's language.
QString Tr(const QString& portuguese);

// Gives `action` (a menu item, or a menu's own action, which holds its title) `portuguese`
// in the interface's language, and remembers it for Retranslate. Returns the action.
QAction* SetText(QAction* action, const QString& portuguese);

// Every remembered action under `root` again, after the language has changed.
void Retranslate(QWidget* root);

// The language chosen last (kPortuguese when none was), and remembering one.
QString ChosenLanguage();
void ChooseLanguage(const QString& code);

}  // namespace chua
