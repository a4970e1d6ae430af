#pragma once

#include <csignal>
#include <cstdio>

#include "model/RunControl.h"

namespace chua::cli {

// While it lives, the first SIGINT (Ctrl-C) requests `stop` instead of killing the process, so
// that the command can end at a clean boundary; a second SIGINT kills as usual. Destroying it
// restores the handler that was there before. One at a time.
class InterruptScope {
 public:
  explicit InterruptScope(StopFlag& stop);
  ~InterruptScope();
  InterruptScope(const InterruptScope&) = delete;
  InterruptScope& operator=(const InterruptScope&) = delete;

 private:
  struct sigaction previous_ {};
};

// The message and status of a command that stopped on request: prints
// "chua-sim: cancelled" on `err` and returns 130, as a shell reports a SIGINT.
int Cancelled(std::FILE* err);

}  // namespace chua::cli
