#pragma once

#include <QImage>

#include <string>

namespace chua {

// Saves `picture` as the file `path` through an OutputFile: SVG when the name ends in ".svg"
// (any case), the picture embedded pixel for pixel at its size; PNG otherwise. Throws
// FileError when it cannot, and then the file's target stays as it was.
void SavePicture(const QImage& picture, const std::string& path);

// Whether `path` names an SVG file.
bool IsSvgName(const std::string& path);

}  // namespace chua
