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

// A save dialog named `name` offering `filters`, starting from `fileName`.
QFileDialog* NewExportDialog(QWidget* owner, const char* name, const QStringList& filters,
                             const QString& fileName);

// The file a confirmed dialog chose, with the suffix of the chosen type when it has none;
// kept as the name the dialog starts from next time.
QString ChosenFile(QFileDialog* dialog, const QString& suffix);

// The chosen image file: ".svg" added for the SVG type, ".png" otherwise, when it has none.
QString ChosenImageFile(QFileDialog* dialog);

// A file name as the system spells it.
std::string LocalPath(const QString& name);

}  // namespace chua
