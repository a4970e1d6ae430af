#pragma once

#include <QImage>

#include <string>

namespace chua {

// Writes `picture` as a PNG file at `path`; false when it cannot.
bool SavePng(const QImage& picture, const std::string& path);

}  // namespace chua
