#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "model/CircuitParams.h"
#include "model/Euler.h"
#include "model/Exact.h"
#include "model/RunControl.h"
#include "model/Sampler.h"
#include "model/StateSink.h"
#include "model/TimeBase.h"
#include "model/Trapezoid.h"

namespace chua {

// The integration methods of a run.
enum class Method { euler, trapezoid, exact };

// Runs a method: delivers the initial state and every new state to the sink, as EulerRun does.
using MethodRunFunction = RunEnd (*)(const CircuitParams& p, const TimeBase& tb,
                                     const RunControl& control, StateSink consume);

// Makes the sampler of a method's stroboscopic section at phase φ. Throws FloatError.
using MethodSamplerFunction = std::unique_ptr<Sampler> (*)(const CircuitParams& p,
                                                           long double phase);

// Where a method's plot window first stands, and the object names of the window and of its
// paint box.
struct MethodWindow {
  int x, y;
  std::string_view objectName;
  std::string_view boxName;
};

// Everything that differs from one method to another: a new method is one row here and its
// stepper (see RunGrid.h). The command line, the plot windows, the comparison, the analysis
// and `info` read these columns.
struct MethodInfo {
  Method id;
  std::string_view name;               // --method NAME; `info` writes dt_NAME and steps_NAME
  std::string_view title;              // the caption of its plot window (UTF-8)
  long double CircuitParams::*points;  // the value that holds its points per source period
  std::string_view pointsName;         // that value's name
  bool fixedStep;                      // its own step, points − 1 whole for a section
  int plotWidth;                       // its plot window's designed plot area, in pixels
  int plotHeight;
  MethodWindow window;
  std::uint32_t colour;  // its trace in the comparison, 0xRRGGBB
  bool compared;         // whether the comparison runs it against the exact solution
  MethodRunFunction run;
  MethodSamplerFunction sampler;
};

// Every method once, in the enumerators' order.
inline constexpr MethodInfo kMethods[] = {
    {.id = Method::euler,
     .name = "euler",
     .title = "Método de Euler",
     .points = &CircuitParams::pontos,
     .pointsName = "pontos",
     .fixedStep = true,
     .plotWidth = 358,
     .plotHeight = 326,
     .window = {425, 13, "Form2", "PBplot"},
     .colour = 0x1f77b4,
     .compared = true,
     .run = [](const CircuitParams& p, const TimeBase& tb, const RunControl& control,
               StateSink consume) { return EulerRun(p, tb, control, consume); },
     .sampler = SampleOnGrid<EulerStepper, &CircuitParams::pontos>},
    {.id = Method::trapezoid,
     .name = "trapezoid",
     .title = "Método dos trapézios",
     .points = &CircuitParams::pct,
     .pointsName = "pct",
     .fixedStep = true,
     .plotWidth = 359,
     .plotHeight = 327,
     .window = {170, 223, "Form3", "PBPlott"},
     .colour = 0xff7f0e,
     .compared = true,
     .run = [](const CircuitParams& p, const TimeBase& tb, const RunControl& control,
               StateSink consume) { return TrapezoidRun(p, tb, control, consume); },
     .sampler = SampleTrapezoid},
    // The exact solution on the Euler run's grid, in a window like the Euler window; its
    // section samples at the exact times.
    {.id = Method::exact,
     .name = "exact",
     .title = "Solução exata",
     .points = &CircuitParams::pontos,
     .pointsName = "pontos",
     .fixedStep = false,
     .plotWidth = 358,
     .plotHeight = 326,
     .window = {300, 118, "ExactWindow", "PBexact"},
     .colour = 0x202020,
     .compared = false,
     .run = [](const CircuitParams& p, const TimeBase& tb, const RunControl& control,
               StateSink consume) { return ExactRun(p, tb, control, consume); },
     .sampler = [](const CircuitParams& p, long double phase) -> std::unique_ptr<Sampler> {
       return std::make_unique<ExactSampler>(p, phase);
     }},
};
inline constexpr std::size_t kMethodCount = std::size(kMethods);

constexpr const MethodInfo& MethodOf(Method id) { return kMethods[static_cast<std::size_t>(id)]; }

constexpr bool MethodsInEnumeratorOrder() {
  for (std::size_t i = 0; i < kMethodCount; ++i)
    if (static_cast<std::size_t>(kMethods[i].id) != i) return false;
  return true;
}
static_assert(MethodsInEnumeratorOrder(), "kMethods is indexed by Method");

// The method named `name` exactly, or none.
std::optional<Method> MethodNamed(std::string_view name);

// The points per source period of a run with this method (pontos for Euler and the exact
// solution, pct for the trapezoidal rule).
inline long double PointsPerCycle(const CircuitParams& p, Method method) {
  return p.*MethodOf(method).points;
}

// The time base of a run with this method, as MakeTimeBase builds it.
inline TimeBase MethodTimeBase(const CircuitParams& p, Method method) {
  return MakeTimeBase(p, PointsPerCycle(p, method));
}

// One run of the chosen method on `tb`, each state handed to `consume`; faults, set-up errors
// and stops behave as in that method's own run.
template <class Consumer>
RunEnd RunMethod(Method method, const CircuitParams& p, const TimeBase& tb,
                 const RunControl& control, Consumer&& consume) {
  return MethodOf(method).run(p, tb, control, StateSink(consume));
}

template <class Consumer>
RunEnd RunMethod(Method method, const CircuitParams& p, const TimeBase& tb, Consumer&& consume) {
  return RunMethod(method, p, tb, RunControl{}, std::forward<Consumer>(consume));
}

}  // namespace chua
