#include "plot/TraceJob.h"

#include <chrono>
#include <exception>

#include "render/TracePlot.h"

namespace chua {
namespace {

// How often a growing picture is left for the window: a smooth picture at a small cost.
constexpr auto kPartialInterval = std::chrono::milliseconds(100);

}  // namespace

TraceJob::TraceJob(TraceInputs inputs, Method method, QSize size)
    : worker_([this, inputs = std::move(inputs), method, size](const RunControl& control) {
        Run(inputs, method, size, control);
      }) {}

std::optional<QImage> TraceJob::TakePartial() {
  const std::lock_guard lock(partialMutex_);
  std::optional<QImage> taken = std::move(partial_);
  partial_.reset();
  return taken;
}

void TraceJob::Run(const TraceInputs& inputs, Method method, QSize size,
                   const RunControl& control) {
  QImage picture = NewTracePicture(size);
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastPartial = Clock::now();
  auto partial = [&](const QImage& drawnSoFar) {
    const Clock::time_point now = Clock::now();
    if (now - lastPartial < kPartialInterval) return;
    lastPartial = now;
    // The deep copy is made here, where the painter is between segments.
    QImage copy = drawnSoFar.copy();
    const std::lock_guard lock(partialMutex_);
    partial_ = std::move(copy);
  };
  try {
    result_.end = DrawTraceView(picture, inputs, method, control, partial);
  } catch (const std::exception& error) {
    result_.fault = QString::fromUtf8(error.what());
  }
  result_.picture = std::move(picture);
}

}  // namespace chua
