/*
 * Steps one integrator through the circuit while the exact solution is advanced alongside it, then
 * reduces such paired runs to a few numbers. States are thinned as they arrive, so memory follows
 * the sample count and not the step count. The two lists of a trace are matched by index, which
 * the divergence search relies on.
 */
#include "analysis/Comparison.h"

#include <algorithm>
#include <cmath>

#include "model/Exact.h"
#include "model/FloatError.h"
#include "model/TimeBase.h"

namespace chua {

ComparedTrace CompareWithExact(const CircuitParams& p, Method method, std::size_t samples,
                               const RunControl& control) {
  ComparedTrace trace;
  trace.method = method;
  try {
    const TimeBase tb = MethodTimeBase(p, method);
    const std::uint64_t steps = ApproximateStepCount(tb);
    // 1000 steps for 300 samples give 3, so about 334 states are kept; zero samples count as one.
    const std::uint64_t every =
        std::max<std::uint64_t>(1, steps / std::max<std::size_t>(samples, 1));
    const ExactFlow flow(p);
    CircuitState exact = InitialState(p);
    CircuitState last;
    std::uint64_t step = 0;
    bool lastKept = false;
    auto keep = [&](const CircuitState& s) {
      // Advancing comes before both pushes, so a fault in the exact solution leaves the lists
      // equally long.
      if (s.t > exact.t) exact = flow.Advance(exact, s.t);
      trace.states.push_back(s);
      trace.exact.push_back(exact);
    };
    try {
      trace.end = RunMethod(method, p, tb, control, [&](const CircuitState& s) {
        lastKept = step % every == 0;
        if (lastKept) keep(s);
        last = s;
        ++step;
      });
    } catch (const FloatError&) {
      // Thinning may have skipped the last good state before the fault. If this call faults too,
      // its message replaces the first.
      if (step > 0 && !lastKept) keep(last);
      throw;
    }
    if (step > 0 && !lastKept) keep(last);
  } catch (const FloatError& e) {
    trace.fault = e.what();
  } catch (const SetupError& e) {
    trace.fault = e.what();
  }
  return trace;
}

long double StateDistance(const CircuitState& a, const CircuitState& b) {
  return std::hypot(a.iL - b.iL, a.vC - b.vC);
}

long double AttractorSize(std::span<const CircuitState> states) {
  if (states.empty()) return 0.0L;
  long double iMin = states[0].iL, iMax = iMin, vMin = states[0].vC, vMax = vMin;
  for (const CircuitState& s : states) {
    iMin = std::min(iMin, s.iL);
    iMax = std::max(iMax, s.iL);
    vMin = std::min(vMin, s.vC);
    vMax = std::max(vMax, s.vC);
  }
  return std::max(iMax - iMin, vMax - vMin);
}

std::optional<long double> DivergenceTime(const ComparedTrace& trace, long double threshold) {
  const std::size_t n = std::min(trace.states.size(), trace.exact.size());
  // The answer is a kept state's time, so it is only as fine as the thinning.
  for (std::size_t i = 0; i < n; ++i)
    if (StateDistance(trace.states[i], trace.exact[i]) > threshold) return trace.states[i].t;
  return std::nullopt;
}

const std::vector<Method>& ComparedMethods() {
  static const std::vector<Method> methods = [] {
    std::vector<Method> list;
    for (const MethodInfo& m : kMethods)
      if (m.compared) list.push_back(m.id);
    return list;
  }();
  return methods;
}

}  // namespace chua
