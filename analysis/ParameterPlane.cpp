#include "analysis/ParameterPlane.h"

#include <mutex>

#include "analysis/OrbitDiagram.h"
#include "analysis/ParallelMap.h"
#include "model/FloatError.h"

namespace chua {

std::uint64_t PlanePoints(const PlaneSettings& settings) {
  return settings.x.count * settings.y.count;
}

std::size_t PlaneBlock(const PlaneSettings& settings) {
  return 1024 * static_cast<std::size_t>(ThreadCount(settings.threads));
}

bool LooksChaotic(std::optional<int> period, const Exponents& e) {
  return !period && e.lambda1 - e.halfWidth > 0.0L;
}

RunEnd ParameterPlane(const CircuitParams& p, Method method, const PlaneSettings& settings,
                      const RunControl& control, const std::function<void(PlanePoint)>& deliver) {
  const ItemRange items = settings.items.value_or(ItemRange{0, PlanePoints(settings)});
  if (control.progress != nullptr)
    control.progress->SetTotal((items.last - items.first) * OrbitPeriods(settings.section));

  std::mutex delivery;
  std::uint64_t delivered = 0;
  ParallelMapInBlocks(items.last - items.first, PlaneBlock(settings), settings.threads, control,
                      [&](std::size_t n) {
                        PlanePoint point;
                        point.index = items.first + n;
                        point.x = SweepValue(settings.x, point.index % settings.x.count);
                        point.y = SweepValue(settings.y, point.index / settings.x.count);
                        CircuitParams c = p;
                        c.*settings.x.param = point.x;
                        c.*settings.y.param = point.y;
                        ClearFloatFlags();  // the fault flags belong to the thread
                        std::optional<DiagramValue> v =
                            AnalyseCircuit(c, method, settings.section, settings.period, control,
                                           nullptr, kPeriodTail);
                        if (!v) return;
                        point.period = v->period;
                        point.exponents = v->exponents;
                        point.fault = std::move(v->fault);
                        std::lock_guard lock(delivery);
                        deliver(std::move(point));
                        ++delivered;
                      });
  return delivered == items.last - items.first ? RunEnd::finished : RunEnd::stopped;
}

}  // namespace chua
