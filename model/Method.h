#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "model/CircuitParams.h"
#include "model/Euler.h"
#include "model/Exact.h"
#include "model/RunControl.h"
#include "model/StateSink.h"
#include "model/TimeBase.h"
#include "model/Trapezoid.h"

namespace chua {

// The integration methods of a run.
enum class Method { euler, trapezoid, exact };

// Runs a method: delivers the initial state and every new state to the sink, as EulerRun does.
using MethodRunFunction = RunEnd (*)(const CircuitParams& p, const TimeBase& tb,
                                     const RunControl& control, StateSink consume);

// What the command line, the plot windows and `info` know of a method.
struct MethodInfo {
  Method id;
  std::string_view name;               // --method NAME; `info` writes dt_NAME and steps_NAME
  std::string_view title;              // the caption of its plot window (UTF-8)
  long double CircuitParams::*points;  // the value that holds its points per source period
  int plotWidth;                       // its plot window's designed plot area, in pixels
  int plotHeight;
  MethodRunFunction run;
};

// Every method once, in the enumerators' order.
inline constexpr MethodInfo kMethods[] = {
    {Method::euler, "euler", "Método de Euler", &CircuitParams::pontos, 358, 326,
     [](const CircuitParams& p, const TimeBase& tb, const RunControl& control, StateSink consume) {
       return EulerRun(p, tb, control, consume);
     }},
    {Method::trapezoid, "trapezoid", "Método dos trapézios", &CircuitParams::pct, 359, 327,
     [](const CircuitParams& p, const TimeBase& tb, const RunControl& control, StateSink consume) {
       return TrapezoidRun(p, tb, control, consume);
     }},
    // The exact solution on the Euler run's grid, in a window like the Euler window.
    {Method::exact, "exact", "Solução exata", &CircuitParams::pontos, 358, 326,
     [](const CircuitParams& p, const TimeBase& tb, const RunControl& control, StateSink consume) {
       return ExactRun(p, tb, control, consume);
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
