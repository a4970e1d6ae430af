#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "analysis/Exponents.h"
#include "analysis/Orbit.h"
#include "analysis/ParallelMap.h"
#include "analysis/Period.h"
#include "analysis/Sweep.h"
#include "model/CircuitParams.h"
#include "model/Method.h"
#include "model/RunControl.h"

namespace chua {

// A grid of NX × NY circuits over two circuit values; point i is (x value i mod NX,
// y value i div NX), so the points go row by row of equal y.
struct PlaneSettings {
  Sweep x;
  Sweep y;
  SectionSettings section;
  PeriodSettings period;
  int threads = 0;                 // 0: every core
  std::optional<ItemRange> items;  // a part of [0, NX·NY) (a shard); all when not given
  Delivery delivery = Delivery::serial;  // how the finished points are handed on (MapItems)
};

struct PlanePoint {
  std::uint64_t index = 0;
  long double x = 0.0L;
  long double y = 0.0L;
  std::optional<int> period;
  Exponents exponents;
  std::string fault;  // the arithmetic fault that ended this point's run, if any
};

std::uint64_t PlanePoints(const PlaneSettings& settings);

// How many consecutive points run together (a point's result is small, and its run keeps no
// more than kPeriodTail samples).
std::size_t PlaneBlock(const PlaneSettings& settings);

// Whether a point counts as chaotic: no period, and the 95% interval of its largest exponent
// lies above zero.
bool LooksChaotic(std::optional<int> period, const Exponents& exponents);

// Every point's period and exponents, in parallel (MapItems), each a function of its index
// alone; `deliver` gets each finished point as settings.delivery says (one call at a time,
// unless concurrent), in the order they finish,
// block after block of consecutive points (PlaneBlock). Sets the progress total (periods)
// and stops early on request; points cut short are not delivered.
RunEnd ParameterPlane(const CircuitParams& p, Method method, const PlaneSettings& settings,
                      const RunControl& control, const std::function<void(PlanePoint)>& deliver);

}  // namespace chua
