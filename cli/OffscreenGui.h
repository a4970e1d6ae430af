#pragma once

namespace chua::cli {

// Qt needs an application object for fonts and painting. Without a display it draws on the
// offscreen platform, unless the user chose a platform; only Qt's critical messages reach
// stderr, so they do not mix with the command's own lines.
void StartOffscreenGui();

}  // namespace chua::cli
