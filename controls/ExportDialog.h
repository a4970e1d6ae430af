#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <string>

namespace chua {

// The texts of the windows' export menus.
inline const QString kSaveImageText = QStringLiteral("Salvar imagem…");
inline const QString kExportDataText = QStringLiteral("Exportar dados…");
inline const QString kPngFilter = QStringLiteral("Imagem PNG (*.png)");
inline const QString kSvgFilter = QStringLiteral("Imagem SVG (*.svg)");
inline const QString kCsvFilter = QStringLiteral("Dados CSV (*.csv)");

// A save dialog named `name` offering `filters`, starting from `fileName`. A name typed
// without a suffix gets the chosen type's ("notes" becomes "notes.csv") inside the dialog,
// before it asks whether to replace a file, so that the question is about the file that will
// be written; a name that already stands as it is (a file without a suffix, /dev/null) keeps
// it unchanged.
QFileDialog* NewExportDialog(QWidget* owner, const char* name, const QStringList& filters,
                             const QString& fileName);

// A window's title as the start of its exported files' names: lower case, accents dropped,
// spaces as hyphens ("Seção estroboscópica" gives "secao-estroboscopica").
QString FileStemOf(const QString& title);

// The file a confirmed dialog chose, exactly the name the dialog confirmed; kept as the name
// the dialog starts from next time.
QString ChosenFile(QFileDialog* dialog);

// A file name as the system spells it.
std::string LocalPath(const QString& name);

}  // namespace chua
