#include "render/Png.h"

#include <QString>

namespace chua {

bool SavePng(const QImage& picture, const std::string& path) {
  return picture.save(QString::fromStdString(path), "PNG");
}

}  // namespace chua
