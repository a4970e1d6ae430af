#pragma once

#include <cstdio>
#include <utility>

#include "cli/Interrupt.h"
#include "cli/TerminalProgress.h"
#include "model/RunControl.h"

namespace chua::cli {

// What every command's long work runs under: the stop flag, the progress it counts and
// Ctrl-C. While it lives the first Ctrl-C requests the stop (see InterruptScope), so that it
// also covers what the command writes after the work; one at a time.
class CommandRun {
 public:
  CommandRun() = default;
  CommandRun(const CommandRun&) = delete;
  CommandRun& operator=(const CommandRun&) = delete;

  RunControl Control() { return {&stop_, &progress_}; }
  void RequestStop() noexcept { stop_.Request(); }
  void SetTotal(std::uint64_t total) noexcept { progress_.SetTotal(total); }

  // Calls `work` with the control, showing the progress bar on `err` in `unit`s meanwhile when
  // `showBar` (and `err` is a terminal); the bar is gone when it returns.
  template <class Work>
  decltype(auto) Run(std::FILE* err, bool showBar, const char* unit, Work&& work) {
    const TerminalProgress bar(progress_, err, showBar, unit);
    return std::forward<Work>(work)(Control());
  }

 private:
  StopFlag stop_;
  Progress progress_;
  const InterruptScope interrupt_{stop_};
};

}  // namespace chua::cli
