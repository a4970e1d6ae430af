#include "analysis/OrbitDiagram.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <mutex>
#include <stdexcept>

#include "analysis/ParallelMap.h"
#include "model/FloatError.h"
#include "model/TimeBase.h"

namespace chua {

std::optional<DiagramValue> AnalyseCircuit(const CircuitParams& p, Method method,
                                           const SectionSettings& section,
                                           const PeriodSettings& period, const RunControl& control,
                                           CircuitState* last, std::size_t kept) {
  DiagramValue result;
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
                        static_cast<long double>(section.periods) * (kTwoPi / p.w));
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
                    const RunControl& control, const std::function<void(DiagramValue)>& deliver) {
  const std::uint64_t count = settings.sweep.count;
  const ItemRange items = settings.items.value_or(ItemRange{0, count});
  if (control.progress != nullptr)
    control.progress->SetTotal((items.last - items.first) * OrbitPeriods(settings.section));

  auto circuit = [&](std::uint64_t i) {
    CircuitParams c = p;
    c.*settings.sweep.param = SweepValue(settings.sweep, i);
    return c;
  };
  auto finish = [&](DiagramValue& v, std::uint64_t i) {
    v.index = i;
    v.value = SweepValue(settings.sweep, i);
  };

  if (settings.follow) {
    CircuitParams c = p;
    for (std::uint64_t i = items.first; i < items.last; ++i) {
      c.*settings.sweep.param = SweepValue(settings.sweep, i);
      CircuitState last = InitialState(p);
      std::optional<DiagramValue> v =
          AnalyseCircuit(c, method, settings.section, settings.period, control, &last);
      if (!v) return RunEnd::stopped;
      // A value that faulted has no attractor to follow: the next starts afresh.
      c.iL0 = v->fault.empty() ? last.iL : p.iL0;
      c.vC0 = v->fault.empty() ? last.vC : p.vC0;
      finish(*v, i);
      deliver(std::move(*v));
    }
    return RunEnd::finished;
  }

  std::mutex delivery;
  std::uint64_t delivered = 0;
  ParallelMapInBlocks(items.last - items.first, DiagramBlock(settings), settings.threads, control,
                      [&](std::size_t n) {
                        const std::uint64_t i = items.first + n;
                        ClearFloatFlags();  // the fault flags belong to the thread
                        std::optional<DiagramValue> v = AnalyseCircuit(
                            circuit(i), method, settings.section, settings.period, control);
                        if (!v) return;
                        finish(*v, i);
                        std::lock_guard lock(delivery);
                        deliver(std::move(*v));
                        ++delivered;
                      });
  return delivered == items.last - items.first ? RunEnd::finished : RunEnd::stopped;
}

}  // namespace chua
