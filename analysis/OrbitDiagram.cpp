#include "analysis/OrbitDiagram.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <stdexcept>

#include "analysis/ParallelMap.h"
#include "model/FloatError.h"
#include "model/TimeBase.h"

namespace chua {

std::optional<CircuitResult> AnalyseCircuit(const CircuitParams& p, Method method,
                                            const SectionSettings& section,
                                            const PeriodSettings& period, const RunControl& control,
                                            CircuitState* last, std::size_t kept) {
  CircuitResult result;
  const std::size_t limit = std::max<std::size_t>(kept, 1);
  // The tail is a ring of `limit` samples once full; `oldest` is where it starts.
  std::size_t oldest = 0;
  result.samples.reserve(std::min<std::uint64_t>({section.periods, limit, 1u << 16}));
  auto unroll = [&] {
    std::rotate(result.samples.begin(), result.samples.begin() + oldest, result.samples.end());
    oldest = 0;
  };
  try {
    const OrbitEnd end =
        RunOrbit(p, method, section, true, control, [&](std::uint64_t, const CircuitState& s) {
          if (result.samples.size() < limit) {
            result.samples.push_back(s);
          } else {
            result.samples[oldest] = s;
            oldest = (oldest + 1) % limit;
          }
        });
    unroll();
    if (end.end == RunEnd::stopped) return std::nullopt;
    result.exponents = end.exponents;
    RequireSettledFrame(result.exponents, p,
                        static_cast<long double>(result.exponents.periods) * (kTwoPi / p.w));
    result.period = DetectPeriod(result.samples, period);
    if (last != nullptr) *last = end.last;
  } catch (const std::exception& e) {
    // An arithmetic fault or a refused set-up (or memory running out) ends this circuit
    // alone; nothing may leave a parallel item.
    unroll();
    result.fault = e.what();
  }
  return result;
}

std::size_t DiagramBlock(const DiagramSettings& settings) {
  // Many values a thread, since a block's last values leave threads idle.
  const std::uint64_t periods = std::max<std::uint64_t>(settings.section.periods, 1);
  const std::uint64_t most = 64 * static_cast<std::uint64_t>(ThreadCount(settings.threads));
  return static_cast<std::size_t>(std::clamp<std::uint64_t>(kHeldSamples / periods, 1, most));
}

RunEnd OrbitDiagram(const CircuitParams& p, Method method, const DiagramSettings& settings,
                    const RunControl& control, const std::function<void(CircuitResult)>& deliver) {
  const ItemRange items = settings.items.value_or(ItemRange{0, settings.sweep.count});

  const std::uint64_t cost = OrbitPeriods(settings.section);
  if (settings.follow) {
    // One value after another on one thread, each from where the one before it ended.
    CircuitParams next = p;
    return MapItems<CircuitResult>(
        items, 1, 1, cost, control,
        [&](CircuitResult& r) {
          r.value = SweepValue(settings.sweep, r.index);
          next.*settings.sweep.param = r.value;
          const CircuitParams c = next;
          // A value that faulted has no attractor to follow: the next starts afresh.
          next.iL0 = p.iL0;
          next.vC0 = p.vC0;
          CircuitState last = InitialState(p);
          std::optional<CircuitResult> v =
              AnalyseCircuit(c, method, settings.section, settings.period, control, &last);
          if (!v) return false;
          if (v->fault.empty()) {
            next.iL0 = last.iL;
            next.vC0 = last.vC;
          }
          v->index = r.index;
          v->value = r.value;
          r = std::move(*v);
          return true;
        },
        deliver);
  }

  return MapItems<CircuitResult>(
      items, DiagramBlock(settings), settings.threads, cost, control,
      [&](CircuitResult& r) {
        r.value = SweepValue(settings.sweep, r.index);
        CircuitParams c = p;
        c.*settings.sweep.param = r.value;
        std::optional<CircuitResult> v =
            AnalyseCircuit(c, method, settings.section, settings.period, control);
        if (!v) return false;
        v->index = r.index;
        v->value = r.value;
        r = std::move(*v);
        return true;
      },
      deliver, settings.delivery);
}

}  // namespace chua
