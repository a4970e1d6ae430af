#pragma once

#include <QSettings>

#include <memory>

namespace chua {

// The user's settings of the program (the recent files, the windows' places), in the user's
// configuration folder under "chua".
std::unique_ptr<QSettings> ProgramSettings();

}  // namespace chua
