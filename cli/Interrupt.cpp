#include "cli/Interrupt.h"

#include <atomic>
#include <cstdio>

namespace chua::cli {
namespace {

// The handler may only do async-signal-safe work: lock-free atomic loads and stores.
std::atomic<StopFlag*> gStop{nullptr};
static_assert(std::atomic<StopFlag*>::is_always_lock_free);

extern "C" void RequestStop(int) {
  if (StopFlag* stop = gStop.load()) stop->Request();
}

}  // namespace

InterruptScope::InterruptScope(StopFlag& stop) {
  gStop.store(&stop);
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  // After the first, the default action again: a second Ctrl-C always gets out.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, &previous_);
}

InterruptScope::~InterruptScope() {
  sigaction(SIGINT, &previous_, nullptr);
  gStop.store(nullptr);
}

int Cancelled(std::FILE* err) {
  std::fputs("chua-sim: cancelled\n", err);
  return 130;
}

}  // namespace chua::cli
