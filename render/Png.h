#pragma once

#include <QImage>

#include <string>

#include "io/OutputFile.h"

namespace chua {

// Encodes `picture` as PNG into `file` and commits it; throws FileError when it cannot, and
// then the file's target stays as it was.
void WritePng(const QImage& picture, OutputFile& file);

// Writes `picture` as the PNG file `path` through an OutputFile; false when it cannot, with
// the reason in `*reason` when given.
bool SavePng(const QImage& picture, const std::string& path, std::string* reason = nullptr);

}  // namespace chua
