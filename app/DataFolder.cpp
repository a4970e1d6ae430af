#include "app/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace chua {

QString DataFolderBeside(const QString& programFolder) {
  // Where the data is found relative to the program: installed (bin → share/chua) first,
  // then the build folder's staged copy. Both come from the install layout CMake chose.
  for (const char* relative : {CHUA_DATA_FROM_BINDIR, CHUA_DATA_FROM_BUILD_DIR}) {
    const QFileInfo folder(QDir(programFolder).filePath(QString::fromUtf8(relative)));
    if (folder.isDir()) return folder.canonicalFilePath();
  }
  return {};
}

QString DataFolder() { return DataFolderBeside(QCoreApplication::applicationDirPath()); }

}  // namespace chua
