/*
 * Opens a new QSettings on each call, and the caller owns it.
 */
#include "controls/ProgramSettings.h"

namespace chua {

std::unique_ptr<QSettings> ProgramSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     QStringLiteral("chua"), QStringLiteral("chua"));
}

}  // namespace chua
