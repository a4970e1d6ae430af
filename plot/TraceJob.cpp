#include "plot/TraceJob.h"

#include <chrono>
#include <exception>

#include "render/TracePicture.h"

namespace chua {
namespace {

// How often a growing picture is handed to the window: a smooth picture at a small cost.
constexpr auto kPartialInterval = std::chrono::milliseconds(100);

}  // namespace

std::atomic<int> TraceJob::liveThreads_{0};

TraceJob::TraceJob(TraceInputs inputs, Method method, QSize size, PartialCallback partial,
                   FinishedCallback finished)
    : partial_(std::move(partial)), finished_(std::move(finished)) {
  liveThreads_.fetch_add(1);
  thread_ =
      std::thread([this, inputs = std::move(inputs), method, size] { Run(inputs, method, size); });
}

TraceJob::~TraceJob() {
  Stop();
  Wait();
}

void TraceJob::Wait() {
  if (!thread_.joinable()) return;
  thread_.join();
  liveThreads_.fetch_sub(1);
}

TraceResult TraceJob::TakeResult() { return std::move(result_); }

void TraceJob::Run(const TraceInputs& inputs, Method method, QSize size) {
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
    result_.end = DrawTracePicture(picture, inputs, method, RunControl{&stop_, &progress_},
                                   partial_ ? PartialPicture(partial) : PartialPicture());
  } catch (const std::exception& error) {
    result_.fault = QString::fromUtf8(error.what());
  }
  result_.picture = std::move(picture);
  if (finished_) finished_();
}

}  // namespace chua
