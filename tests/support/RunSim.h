#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace chua::test {

// What a run of chua-sim left: its exit status (-1 when a signal ended it) and its output.
struct SimResult {
  int status = -1;
  std::string out;
  std::string err;

  // The command's own last line on standard error, after any notice of the platform's.
  std::string Message() const;
};

// Runs the chua-sim of this build with `args`, no shell between, and waits for it to end.
SimResult RunSim(const std::vector<std::string>& args);

// The same with the arguments written as one line, separated by blanks ("run --every 1000").
SimResult RunSim(std::string_view words);

// Whether this build's chua-sim draws (CHUA_BUILD_PICTURES): without Qt it has neither `plot`,
// `save` nor `diode`, and refuses --png and --svg.
bool SimDraws();

// Whether `args` need what chua-sim has only when it draws.
bool NeedsPictures(const std::vector<std::string>& args);

}  // namespace chua::test

// Skips a test of chua-sim's pictures in a build whose chua-sim has none.
#define CHUA_SKIP_WITHOUT_PICTURES(args)                         \
  if (!chua::test::SimDraws() && chua::test::NeedsPictures(args)) \
  GTEST_SKIP() << "chua-sim is built without pictures (CHUA_BUILD_PICTURES=OFF)"
