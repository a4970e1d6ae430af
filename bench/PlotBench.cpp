// The default pictures of both windows against their bare runs: drawing may add at most a
// quarter to the run. The per-segment drawLine picture shows what the point collection saves.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <string>

#include "model/Method.h"
#include "render/PlotScale.h"
#include "render/TraceInputs.h"
#include "render/TracePicture.h"

namespace {

using chua::CircuitParams;
using chua::CircuitState;
using chua::Method;

using chua::PlotArea;

chua::TimeBase DefaultTimeBase(Method method) {
  return chua::MethodTimeBase(CircuitParams{}, method);
}

// The run as the picture makes it, through the method table.
template <class Consumer>
void Run(Method method, const chua::TimeBase& tb, Consumer&& consume) {
  chua::RunMethod(method, CircuitParams{}, tb, consume);
}

void BM_RunAlone(benchmark::State& state, Method method) {
  const chua::TimeBase tb = DefaultTimeBase(method);
  for (auto _ : state) {
    CircuitState last;
    Run(method, tb, [&](const CircuitState& s) { last = s; });
    benchmark::DoNotOptimize(last);
  }
}

void BM_Picture(benchmark::State& state, Method method) {
  const chua::TraceInputs inputs = chua::ProgramTraceInputs();
  for (auto _ : state) {
    QImage picture = chua::NewTracePicture(PlotArea(method));
    chua::DrawTracePicture(picture, inputs, method);
    benchmark::DoNotOptimize(picture.constBits());
  }
}

// The trace alone drawn one drawLine per segment, the naive way.
void BM_TraceByDrawLine(benchmark::State& state, Method method) {
  const CircuitParams p;
  const chua::TimeBase tb = DefaultTimeBase(method);
  const QSize size = PlotArea(method);
  const chua::PlotScale scale =
      chua::MakePlotScale(chua::AxisRange(chua::PlotVariable::iL, p, tb.tmax),
                          chua::AxisRange(chua::PlotVariable::vC, p, tb.tmax), size);
  for (auto _ : state) {
    QImage picture = chua::NewTracePicture(size);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::white, 1));
    QPoint previous;
    bool started = false;
    Run(method, tb, [&](const CircuitState& s) {
      const QPoint point(scale.PixelX(s.iL), scale.PixelY(s.vC));
      if (started) painter.drawLine(previous, point);
      previous = point;
      started = true;
    });
    painter.end();
    benchmark::DoNotOptimize(picture.constBits());
  }
}

// Each method's three figures, named BM_RunAlone/euler and so on.
void RegisterAll() {
  for (const chua::MethodInfo& info : chua::kMethods) {
    const std::string name(info.name);
    const Method method = info.id;
    benchmark::RegisterBenchmark(("BM_RunAlone/" + name).c_str(), BM_RunAlone, method)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_Picture/" + name).c_str(), BM_Picture, method)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_TraceByDrawLine/" + name).c_str(), BM_TraceByDrawLine, method)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Fonts and painting need an application object; no display is needed.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
