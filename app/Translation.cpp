/*
 * Keeps at most one translator installed, dropping the previous one before each language change.
 * The folder is shared static state, read only when English is loaded, so SetTranslationFolder has
 * to come before UseLanguage.
 */
#include "app/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <memory>

#include "app/DataFolder.h"
#include "controls/Language.h"

namespace chua {
namespace {

QString& ChosenFolder() {
  static QString folder;
  return folder;
}

}  // namespace

void SetTranslationFolder(const QString& folder) { ChosenFolder() = folder; }

bool UseLanguage(const QString& code) {
  static QTranslator* installed = nullptr;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
  }
  if (code != kEnglish) return true;
  QString folder = ChosenFolder();
  if (folder.isEmpty() && !DataFolder().isEmpty())
    folder = QDir(DataFolder()).filePath(QStringLiteral("translations"));
  auto translator = std::make_unique<QTranslator>();
  if (folder.isEmpty() || !translator->load(QStringLiteral("chua_en"), folder)) return false;
  // The static takes ownership only after a successful load; on failure the translator is freed
  // and none stays installed.
  installed = translator.release();
  QCoreApplication::installTranslator(installed);
  return true;
}

}  // namespace chua
