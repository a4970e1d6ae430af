#include "plot/TraceJob.h"

#include <chrono>
#include <exception>

#include "render/TracePicture.h"

namespace chua {
namespace {

// How often a growing picture is handed to the window: a smooth picture at a small cost.
constexpr auto kPartialInterval = std::chrono::milliseconds(100);

}  // namespace

TraceJob::TraceJob(TraceInputs inputs, Method method, QSize size, PartialCallback partial,
                   std::function<void()> finished)
    : partial_(std::move(partial)),
      worker_([this, inputs = std::move(inputs), method,
               size](const RunControl& control) { Run(inputs, method, size, control); },
              std::move(finished)) {}

void TraceJob::Run(const TraceInputs& inputs, Method method, QSize size,
                   const RunControl& control) {
  QImage picture = NewTracePicture(size);
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastPartial = Clock::now();
  auto partial = [&](const QImage& drawnSoFar) {
    const Clock::time_point now = Clock::now();
    if (now - lastPartial < kPartialInterval) return;
    lastPartial = now;
    partial_(drawnSoFar.copy());
  };
  try {
    result_.end = DrawTracePicture(picture, inputs, method, control,
                                   partial_ ? PartialPicture(partial) : PartialPicture());
  } catch (const std::exception& error) {
    result_.fault = QString::fromUtf8(error.what());
  }
  result_.picture = std::move(picture);
}

}  // namespace chua
