/*
 * Computes each swept value from its index alone and cuts a run into shards by integer arithmetic,
 * so any value or block can be computed without the ones before it.
 */
#include "analysis/Sweep.h"

#include <cmath>

namespace chua {

long double SweepValue(const Sweep& sweep, std::uint64_t i) {
  if (sweep.count <= 1 || i == 0) return sweep.from;
  if (i + 1 >= sweep.count) return sweep.to;
  // The product is formed before the division, which is why SweepFits tests the product and not
  // just the two ends.
  return sweep.from + (sweep.to - sweep.from) * static_cast<long double>(i) /
                          static_cast<long double>(sweep.count - 1);
}

bool SweepFits(const Sweep& sweep) {
  if (sweep.count <= 2) return true;
  return std::isfinite((sweep.to - sweep.from) * static_cast<long double>(sweep.count - 2));
}

long double SmallestValue(const CircuitParams& p, long double CircuitParams::*member,
                          std::initializer_list<const Sweep*> sweeps) {
  for (const Sweep* sweep : sweeps)
    if (sweep->param == member) return std::fmin(sweep->from, sweep->to);
  return p.*member;
}

ItemRange ShardItems(std::uint64_t count, std::uint64_t k, std::uint64_t n) {
  using Wide = unsigned __int128;
  // The product needs 128 bits, since count·(k + 1) can pass 2^64. Ten items over three shards
  // give [0, 3), [3, 6) and [6, 10): each block starts where the last one ended.
  return {static_cast<std::uint64_t>(Wide{count} * k / n),
          static_cast<std::uint64_t>(Wide{count} * (k + 1) / n)};
}

}  // namespace chua
