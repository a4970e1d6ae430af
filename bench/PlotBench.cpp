// The default pictures of both windows against their bare runs: drawing may add at most a
// quarter to the run. The per-segment drawLine picture shows what the point collection saves.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "model/Euler.h"
#include "model/Trapezoid.h"
#include "render/PlotScale.h"
#include "render/TraceInputs.h"
#include "render/TracePicture.h"

namespace {

using chua::CircuitParams;
using chua::CircuitState;
using chua::Integrator;

QSize PlotArea(Integrator integrator) {
  return integrator == Integrator::euler ? QSize(358, 326) : QSize(359, 327);
}

chua::TimeBase DefaultTimeBase(Integrator integrator) {
  const CircuitParams p;
  return chua::MakeTimeBase(p, integrator == Integrator::euler ? p.pontos : p.pct);
}

template <class Consumer>
void Run(Integrator integrator, const chua::TimeBase& tb, Consumer&& consume) {
  const CircuitParams p;
  if (integrator == Integrator::euler)
    chua::EulerRun(p, tb, consume);
  else
    chua::TrapezoidRun(p, tb, consume);
}

void BM_RunAlone(benchmark::State& state, Integrator integrator) {
  const chua::TimeBase tb = DefaultTimeBase(integrator);
  for (auto _ : state) {
    CircuitState last;
    Run(integrator, tb, [&](const CircuitState& s) { last = s; });
    benchmark::DoNotOptimize(last);
  }
}

void BM_Picture(benchmark::State& state, Integrator integrator) {
  const chua::TraceInputs inputs = chua::ProgramTraceInputs();
  for (auto _ : state) {
    QImage picture = chua::NewTracePicture(PlotArea(integrator));
    chua::DrawTracePicture(picture, inputs, integrator);
    benchmark::DoNotOptimize(picture.constBits());
  }
}

// The trace alone drawn one drawLine per segment, the naive way.
void BM_TraceByDrawLine(benchmark::State& state, Integrator integrator) {
  const CircuitParams p;
  const chua::TimeBase tb = DefaultTimeBase(integrator);
  const QSize size = PlotArea(integrator);
  const chua::PlotScale scale =
      chua::MakePlotScale(chua::AxisRange(chua::PlotVariable::iL, p, tb.tmax),
                          chua::AxisRange(chua::PlotVariable::vC, p, tb.tmax), size);
  for (auto _ : state) {
    QImage picture = chua::NewTracePicture(size);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::white, 1));
    QPoint previous;
    bool started = false;
    Run(integrator, tb, [&](const CircuitState& s) {
      const QPoint point(scale.PixelX(s.iL), scale.PixelY(s.vC));
      if (started) painter.drawLine(previous, point);
      previous = point;
      started = true;
    });
    painter.end();
    benchmark::DoNotOptimize(picture.constBits());
  }
}

BENCHMARK_CAPTURE(BM_RunAlone, euler, Integrator::euler)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, euler, Integrator::euler)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TraceByDrawLine, euler, Integrator::euler)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RunAlone, trapezoid, Integrator::trapezoid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, trapezoid, Integrator::trapezoid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TraceByDrawLine, trapezoid, Integrator::trapezoid)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Fonts and painting need an application object; no display is needed.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
