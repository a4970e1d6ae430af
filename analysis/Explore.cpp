#include "analysis/Explore.h"

#include "model/Exact.h"
#include "model/FloatError.h"

namespace chua {

ExploreResult ExploreCircuit(const CircuitParams& p, const ExploreSettings& settings,
                             const RunControl& control) {
  ExploreResult result;
  try {
    const OrbitEnd end = RunOrbit(p, Method::exact, settings.section, false, control,
                                  [&](std::uint64_t, const CircuitState& s) {
                                    result.samples.push_back(s);
                                  });
    result.end = end.end;
    if (end.end == RunEnd::stopped) return result;
    // The flow again rather than the sampler's: RunOrbit keeps its own, and preparing one is
    // small beside the periods run.
    const ExactFlow flow(p);
    const long double start = end.last.t;
    const auto points = static_cast<long double>(settings.pointsPerPeriod);
    const std::uint64_t count = settings.tracePeriods * settings.pointsPerPeriod;
    CircuitState s = end.last;
    result.trace.reserve(count + 1);
    result.trace.push_back(s);
    for (std::uint64_t k = 1; k <= count; ++k) {
      // Each time from k, as the section's times are, so that nothing is accumulated.
      const long double t = start + static_cast<long double>(k) / points * flow.Period();
      s = flow.Advance(s, t, control.stop);
      if (s.t != t) {
        result.end = RunEnd::stopped;
        return result;
      }
      result.trace.push_back(s);
    }
  } catch (const FloatError& e) {
    result.fault = e.what();
  } catch (const SetupError& e) {
    result.fault = e.what();
  }
  return result;
}

}  // namespace chua
