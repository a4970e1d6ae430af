#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "io/OutputFile.h"

namespace chua::cli {

// Qt needs an application object for fonts and painting. Without a display it draws on the
// offscreen platform, unless the user chose a platform; only Qt's critical messages reach
// stderr, so they do not mix with the command's own lines.
void StartOffscreenGui();

// How `plot` and `diode` begin drawing: the picture's target `path` opened into `png`, so that
// one that cannot be replaced is refused before any work, then the offscreen GUI. Returns the
// exit status (1, the failure printed on `err`) when the command is already over.
std::optional<int> StartPicture(const std::string& path, std::FILE* err,
                                std::optional<OutputFile>& png);

}  // namespace chua::cli
