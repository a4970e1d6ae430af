/*
 * Encodes a picture as PNG wholly in memory, then writes and commits it; SavePng wraps that path
 * and turns a FileError into a false result.
 */
#include "render/Png.h"

#include <QBuffer>
#include <QByteArray>

#include <string_view>

namespace chua {

void WritePng(const QImage& picture, OutputFile& file) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) throw FileError("PNG encoding failed");
  file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  file.Commit();
}

bool SavePng(const QImage& picture, const std::string& path, std::string* reason) {
  // Only FileError becomes false; another exception passes to the caller.
  try {
    OutputFile file(path);
    WritePng(picture, file);
    return true;
  } catch (const FileError& e) {
    if (reason) *reason = e.what();
    return false;
  }
}

}  // namespace chua
