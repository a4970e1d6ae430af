#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "model/RunControl.h"

namespace chua::cli {

// The text of the progress bar for `done` of `total` units after `seconds`: the bar, the
// percentage, the rate and the time left ("--" until a rate is known). Without a total only
// the count and the rate.
std::string ProgressLine(std::uint64_t done, std::uint64_t total, double seconds, const char* unit);

// Shows how far long work has come on a line of `err` that it rewrites a few times a second,
// from a small thread of its own that only reads `progress`. Only when `enabled` and `err`
// is a terminal, and only once the work has lasted a moment, so that short work prints
// nothing. Destroying it (before anything else is written on `err`) stops the thread and
// clears the line.
class TerminalProgress {
 public:
  TerminalProgress(const Progress& progress, std::FILE* err, bool enabled,
                   const char* unit = "steps");
  ~TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  // Whether the bar will be shown: `enabled` and a terminal.
  bool active() const { return thread_.joinable(); }

 private:
  void Show();

  const Progress& progress_;
  std::FILE* err_;
  const char* unit_;
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace chua::cli
