/*
 * Turns a picture into the bytes of an SVG or PNG file, the format chosen by the path's last four
 * characters alone. Either encoding is built in memory first, so a failure shows before anything
 * is written to the output file.
 */
#include "render/PictureFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QSvgGenerator>

#include <string_view>

#include "io/FileError.h"
#include "io/OutputFile.h"
#include "render/Png.h"

namespace chua {
namespace {

QByteArray SvgBytes(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(picture.size());
  svg.setViewBox(QRect(QPoint(0, 0), picture.size()));
  svg.setTitle(QStringLiteral("Simulação do circuito de Chua"));
  QPainter painter(&svg);
  painter.drawImage(QPoint(0, 0), picture);
  // Ending the painter completes the SVG text in the buffer, so it has to come before `bytes` is
  // returned.
  painter.end();
  return bytes;
}

}  // namespace

bool IsSvgName(const std::string& path) {
  if (path.size() < 4) return false;
  std::string suffix = path.substr(path.size() - 4);
  for (char& c : suffix) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return suffix == ".svg";
}

void SavePicture(const QImage& picture, const std::string& path) {
  OutputFile file(path);
  if (!IsSvgName(path)) {
    // WritePng commits the file itself, hence the early return.
    WritePng(picture, file);
    return;
  }
  const QByteArray bytes = SvgBytes(picture);
  if (bytes.isEmpty()) throw FileError("SVG encoding failed");
  file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  file.Commit();
}

}  // namespace chua
