#pragma once

#include "cli/Options.h"

namespace chua::cli {

// The analysis commands read the same options as every other command.
using AnalysisOptions = Options;

}  // namespace chua::cli
