#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "model/CircuitParams.h"

namespace chua {

// One circuit value stepped from `from` to `to` in `count` values.
struct Sweep {
  long double CircuitParams::*param = &CircuitParams::F;
  long double from = 0.0L;
  long double to = 0.0L;
  std::uint64_t count = 1;
};

// Value i of the sweep: from + (to − from)·i/(count − 1), exactly `to` for the last; `from`
// when count is 1.
long double SweepValue(const Sweep& sweep, std::uint64_t i);

// Whether every value of the sweep is a finite number: (to − from)·(count − 2), the largest
// product SweepValue forms (only for three values or more), stays within the 80-bit range.
bool SweepFits(const Sweep& sweep);

// The smallest value `member` takes in the runs of a circuit and its sweeps: the circuit's
// own, or the lower end of a sweep that steps it (its values lie between its two ends).
long double SmallestValue(const CircuitParams& p, long double CircuitParams::*member,
                          std::initializer_list<const Sweep*> sweeps);

// The items [first, last) that shard k of n takes out of `count`: contiguous blocks in
// order, sizes differing by one at most, so the shards' outputs concatenate to the whole.
struct ItemRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
};
ItemRange ShardItems(std::uint64_t count, std::uint64_t k, std::uint64_t n);

}  // namespace chua
