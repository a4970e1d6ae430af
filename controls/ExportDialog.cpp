#include "controls/ExportDialog.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "controls/Language.h"

namespace chua {
namespace {

// "png" for "Imagem PNG (*.png)".
QString SuffixOf(const QString& filter) {
  static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
  return pattern.match(filter).captured(1);
}

// Gives the dialog the suffix its names get: the chosen type's, unless the typed name already
// stands as it is and is no folder.
void SettleSuffix(QFileDialog* dialog) {
  dialog->setDefaultSuffix(QString());
  const QString typed = dialog->selectedFiles().value(0);
  const QFileInfo standing(typed);
  const bool asTyped = !typed.isEmpty() && (standing.exists() || standing.isSymLink()) &&
                       !standing.isDir();
  if (!asTyped) dialog->setDefaultSuffix(SuffixOf(dialog->selectedNameFilter()));
}

// The dialog's own question about replacing a file comes in accept(), after the suffix.
class ExportDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

 protected:
  void accept() override {
    SettleSuffix(this);
    QFileDialog::accept();
  }
};

}  // namespace

QFileDialog* NewExportDialog(QWidget* owner, const char* name, const QStringList& filters,
                             const QString& fileName) {
  auto* dialog = new ExportDialog(owner);
  dialog->setObjectName(QString::fromLatin1(name));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  QStringList shown;
  for (const QString& f : filters) shown << Tr(f);
  dialog->setNameFilters(shown);
  dialog->setDefaultSuffix(SuffixOf(shown.value(0)));
  // The suffix follows the chosen type at once: the dialog matches the typed name with it
  // against the folder's files as it is typed, and takes a matching file as the one chosen.
  if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
    QObject::connect(types, &QComboBox::currentIndexChanged, dialog,
                     [dialog] { dialog->setDefaultSuffix(SuffixOf(dialog->selectedNameFilter())); });
  dialog->selectFile(fileName);
  return dialog;
}

QString FileStemOf(const QString& title) {
  QString stem;
  // Decomposed, an accented letter is its base letter followed by its marks, which go.
  for (const QChar c : title.normalized(QString::NormalizationForm_D).toLower()) {
    if (c.isMark()) continue;
    stem += c.isSpace() ? QChar(u'-') : c;
  }
  return stem;
}

QString ChosenFile(QFileDialog* dialog) {
  SettleSuffix(dialog);
  const QString name = dialog->selectedFiles().value(0);
  if (!name.isEmpty()) dialog->selectFile(name);
  return name;
}

std::string LocalPath(const QString& name) { return QFile::encodeName(name).toStdString(); }

}  // namespace chua
