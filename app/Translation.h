#pragma once

#include <QString>

namespace chua {

// Puts the interface in the language `code` (kPortuguese or kEnglish of controls/Language.h):
// English installs the program's translation, Portuguese removes it. False when English was
// asked for and its translation does not load.
bool UseLanguage(const QString& code);

// The folder the program's translation is read from: the data folder's translations/ unless
// another is set (the tests' staged copy).
void SetTranslationFolder(const QString& folder);

}  // namespace chua
