// One update of "Explorar" on the start-up circuit with the window's settings: the exact
// section and trace, and the picture drawn from them. Updates per second = 1 / the sum.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "analysis/Explore.h"
#include "render/ExplorePicture.h"

namespace {

using chua::CircuitParams;
using chua::ExploreResult;
using chua::ExploreSettings;

// The window's first settings.
const ExploreSettings kWindowSettings;

ExploreResult Computed() { return chua::ExploreCircuit(CircuitParams{}, kWindowSettings, {}); }

void BM_ExploreCompute(benchmark::State& state) {
  for (auto _ : state) {
    ExploreResult r = Computed();
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ExploreCompute)->Unit(benchmark::kMillisecond);

void BM_ExploreDraw(benchmark::State& state) {
  const ExploreResult r = Computed();
  QImage image(800, 480, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    const QSize size = image.size();
    chua::DrawExplorePicture(painter, size, chua::LayOutExplore(size, r.trace, r.samples),
                             r.trace, r.samples, QStringLiteral("F = 0.6"));
  }
}
BENCHMARK(BM_ExploreDraw)->Unit(benchmark::kMillisecond);

// Both, as one update of the window is.
void BM_ExploreUpdate(benchmark::State& state) {
  QImage image(800, 480, QImage::Format_RGB32);
  for (auto _ : state) {
    const ExploreResult r = Computed();
    QPainter painter(&image);
    const QSize size = image.size();
    chua::DrawExplorePicture(painter, size, chua::LayOutExplore(size, r.trace, r.samples),
                             r.trace, r.samples, QStringLiteral("F = 0.6"));
  }
  state.counters["updates_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExploreUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
