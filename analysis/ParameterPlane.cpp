/*
 * Turns each index of a two-value grid into a circuit of its own, runs it through AnalyseCircuit
 * and keeps only the period, exponents and fault, dropping the samples.
 */
#include "analysis/ParameterPlane.h"

#include "analysis/OrbitDiagram.h"
#include "analysis/ParallelMap.h"

namespace chua {

std::uint64_t PlanePoints(const PlaneSettings& settings) {
  return settings.x.count * settings.y.count;
}

std::size_t PlaneBlock(const PlaneSettings& settings) {
  // Eight threads give blocks of 8192 points.
  return 1024 * static_cast<std::size_t>(ThreadCount(settings.threads));
}

bool LooksChaotic(std::optional<int> period, const Exponents& e) {
  // With lambda1 0.004 and halfWidth 0.005 the lower end is −0.001, so the point does not count.
  return !period && e.lambda1 - e.halfWidth > 0.0L;
}

RunEnd ParameterPlane(const CircuitParams& p, Method method, const PlaneSettings& settings,
                      const RunControl& control, const std::function<void(PlanePoint)>& deliver) {
  return MapItems<PlanePoint>(
      settings.items.value_or(ItemRange{0, PlanePoints(settings)}), PlaneBlock(settings),
      settings.threads, OrbitPeriods(settings.section), control,
      [&](PlanePoint& point) {
        // With x.count 5, index 7 is x value 2 and y value 1.
        point.x = SweepValue(settings.x, point.index % settings.x.count);
        point.y = SweepValue(settings.y, point.index / settings.x.count);
        // Points run at once, so each changes its own copy.
        CircuitParams c = p;
        c.*settings.x.param = point.x;
        c.*settings.y.param = point.y;
        std::optional<CircuitResult> v = AnalyseCircuit(
            c, method, settings.section, settings.period, control, nullptr, kPeriodTail);
        if (!v) return false;
        point.period = v->period;
        point.exponents = v->exponents;
        point.fault = std::move(v->fault);
        return true;
      },
      deliver, settings.delivery);
}

}  // namespace chua
