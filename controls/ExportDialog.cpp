/*
 * Sets up save dialogs and turns what the user picked into a file name. A dialog from
 * NewExportDialog is run by the caller, then passed to ChosenFile or ChosenImageFile.
 */
#include "controls/ExportDialog.h"

#include <QFile>
#include <QFileInfo>

namespace chua {

QFileDialog* NewExportDialog(QWidget* owner, const char* name, const QStringList& filters,
                             const QString& fileName) {
  auto* dialog = new QFileDialog(owner);
  dialog->setObjectName(QString::fromLatin1(name));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setNameFilters(filters);
  dialog->selectFile(fileName);
  return dialog;
}

QString ChosenFile(QFileDialog* dialog, const QString& suffix) {
  QString name = dialog->selectedFiles().value(0);
  if (name.isEmpty()) return name;
  // Only a name without a suffix is extended: with ".png", "plot" becomes "plot.png" but "plot.v2"
  // stays.
  if (QFileInfo(name).suffix().isEmpty()) name += suffix;
  dialog->selectFile(name);
  return name;
}

QString ChosenImageFile(QFileDialog* dialog) {
  const bool svg = dialog->selectedNameFilter() == kSvgFilter;
  return ChosenFile(dialog, svg ? QStringLiteral(".svg") : QStringLiteral(".png"));
}

std::string LocalPath(const QString& name) { return QFile::encodeName(name).toStdString(); }

}  // namespace chua
