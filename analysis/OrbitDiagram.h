#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/Exponents.h"
#include "analysis/Orbit.h"
#include "analysis/ParallelMap.h"
#include "analysis/Period.h"
#include "analysis/Sweep.h"
#include "model/CircuitParams.h"
#include "model/Method.h"
#include "model/RunControl.h"

namespace chua {

struct DiagramSettings {
  Sweep sweep;
  SectionSettings section;
  PeriodSettings period;
  // Each value starts from the previous value's state at its end (the first whole period
  // after its N periods) instead of the circuit's initial state: one attractor is tracked,
  // value after value, on one thread.
  bool follow = false;
  int threads = 0;  // 0: every core
  // The values computed, a part of [0, count) (a shard); all when not given.
  std::optional<ItemRange> items;
  Delivery delivery = Delivery::serial;  // how the finished values are handed on (MapItems)
};

// The samples the values of a diagram computed at once hold together: the values run in blocks
// of at most this many samples (a block has one value at least).
inline constexpr std::uint64_t kHeldSamples = std::uint64_t{1} << 21;

// What one circuit's run gives: its section's samples, period and exponents (a value of an
// orbit diagram, a point of a parameter plane, the `lyapunov` of one circuit).
struct CircuitResult {
  std::uint64_t index = 0;            // the item's index in its sweep
  long double value = 0.0L;           // the swept value, in a diagram
  std::vector<CircuitState> samples;  // all N, or those before a fault
  std::optional<int> period;
  Exponents exponents;
  std::string fault;  // the arithmetic fault (or refused set-up) that ended this value's run
};

// The section, period and exponents of every value of the sweep (a value that faults keeps
// its samples so far and names the fault; the others go on). The values run in parallel
// (MapItems), each a function of its index alone, so the results do not depend on the
// threads; `deliver` gets each finished value as settings.delivery says (one call at a time,
// unless concurrent), in the order they finish, block after block of consecutive values (DiagramBlock). Sets the progress total (periods)
// and stops early on request; values cut short are not delivered.
RunEnd OrbitDiagram(const CircuitParams& p, Method method, const DiagramSettings& settings,
                    const RunControl& control, const std::function<void(CircuitResult)>& deliver);

// Where only the period is wanted, AnalyseCircuit keeps the last kPeriodTail samples (and
// looks for the period in those), so that memory stays bounded however many are sampled.
inline constexpr std::size_t kPeriodTail = 100000;
inline constexpr std::size_t kAllSamples = SIZE_MAX;

// How many consecutive values of a diagram run together: their samples fit kHeldSamples (but
// there is one value at least).
std::size_t DiagramBlock(const DiagramSettings& settings);

// One circuit's section, period and exponents, as a value of a diagram computes them, keeping
// the last `kept` samples (all by default). Returns nothing when stopped.
std::optional<CircuitResult> AnalyseCircuit(const CircuitParams& p, Method method,
                                            const SectionSettings& section,
                                            const PeriodSettings& period, const RunControl& control,
                                            CircuitState* last = nullptr,
                                            std::size_t kept = kAllSamples);

}  // namespace chua
