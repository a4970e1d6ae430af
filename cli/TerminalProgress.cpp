/*
 * Formats progress as one line of text and keeps redrawing it on a terminal from a second thread.
 * The constructor starts that thread only for an enabled terminal. Show() then sleeps on wake_
 * between redraws, building each line with ProgressLine from the counters in progress_. The
 * destructor sets done_ under mutex_, wakes the thread and joins it, so progress_ and err_ must
 * outlive the object.
 */
#include "cli/TerminalProgress.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace chua::cli {
namespace {

using Clock = std::chrono::steady_clock;

// Work shorter than this prints no bar at all.
constexpr auto kQuietStart = std::chrono::milliseconds(500);
constexpr auto kRedraw = std::chrono::milliseconds(200);
constexpr int kBarWidth = 24;

// "12.3 M" and the like: three significant digits and an SI prefix.
std::string Scaled(double value) {
  static const char* const kPrefixes[] = {"", " k", " M", " G", " T"};
  int prefix = 0;
  // The limit is 999.5 because "%.0f" would round anything from there up to a fourth digit: 999.7
  // becomes "1.00 k". Past T there is no prefix left, so the number just grows longer.
  while (value >= 999.5 && prefix < 4) {
    value /= 1000.0;
    ++prefix;
  }
  char text[32];
  std::snprintf(text, sizeof text,
                value < 9.995   ? "%.2f%s"
                : value < 99.95 ? "%.1f%s"
                                : "%.0f%s",
                value, kPrefixes[prefix]);
  return text;
}

std::string Duration(double seconds) {
  // Rounding comes before the split into fields, so 59.6 seconds gives "1:00" and never "0:60".
  const auto whole = static_cast<long long>(std::llround(seconds));
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

}  // namespace

std::string ProgressLine(std::uint64_t done, std::uint64_t total, double seconds,
                         const char* unit) {
  const double rate = seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0;
  const std::string rateText = rate > 0.0 ? Scaled(rate) + " " + unit + "/s" : "--";
  if (total == 0) return Scaled(static_cast<double>(done)) + " " + unit + "  " + rateText;

  // A count that overshoots the total is held at 1, which keeps kBarWidth - filled from going
  // negative.
  const double fraction =
      done >= total ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
  const int filled = static_cast<int>(fraction * kBarWidth);
  std::string line(1, '[');
  line.append(filled, '#').append(kBarWidth - filled, '.').append("] ");
  char percent[16];
  // Rounds down, so 9996 of 10000 shows 99.9% and 100.0% appears only when the work is complete.
  std::snprintf(percent, sizeof percent, "%5.1f%%", std::floor(fraction * 1000.0) / 10.0);
  line += percent;
  line += "  " + rateText + "  ";
  if (rate > 0.0)
    line += Duration(static_cast<double>(total - std::min(done, total)) / rate) + " left";
  else
    line += "-- left";
  return line;
}

TerminalProgress::TerminalProgress(const Progress& progress, std::FILE* err, bool enabled,
                                   const char* unit)
    : progress_(progress), err_(err), unit_(unit), start_(Clock::now()) {
  // Without a thread, thread_ stays unjoinable, which is what active() and the destructor test.
  if (!enabled || !isatty(fileno(err))) return;
  thread_ = std::thread([this] { Show(); });
}

TerminalProgress::~TerminalProgress() {
  if (!thread_.joinable()) return;
  {
    // Setting done_ under the lock keeps the notification from falling between Show()'s test of
    // done_ and its sleep, where it would be missed.
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void TerminalProgress::Show() {
  std::unique_lock lock(mutex_);
  // True means the work ended within the quiet start, so nothing was drawn and nothing needs
  // erasing.
  if (wake_.wait_until(lock, start_ + kQuietStart, [this] { return done_; })) return;
  while (true) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    const std::string line = ProgressLine(progress_.Done(), progress_.Total(), seconds, unit_);
    // Back to the line's start, the line, and the rest of the old one erased.
    std::fprintf(err_, "\r%s\033[K", line.c_str());
    std::fflush(err_);
    if (wake_.wait_for(lock, kRedraw, [this] { return done_; })) break;
  }
  std::fputs("\r\033[K", err_);
  std::fflush(err_);
}

}  // namespace chua::cli
