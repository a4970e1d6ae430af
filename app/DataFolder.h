#pragma once

#include <QString>

namespace chua {

// The folder of the program's own data (the Qt translations it ships, the example circuits):
// share/chua beside an installed program, or the copy staged under the build folder when the
// program runs from there. Given the folder that holds the program; empty when neither exists.
QString DataFolderBeside(const QString& programFolder);

// The data folder of the running program (QCoreApplication must exist).
QString DataFolder();

}  // namespace chua
