// The settings of the analysis commands (ranges, counts, shard specs), read by each command's
// own preamble: whatever it accepts describes work that can be done as the help says.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Orbit.h"
#include "analysis/ParameterPlane.h"
#include "analysis/Sweep.h"
#include "cli/AnalysisCommands.h"
#include "cli/AnalysisOptions.h"
#include "fuzz/Property.h"

namespace chua::fuzz {
namespace {

using Args = std::vector<std::string>;
using Wide = unsigned __int128;

// The values of the sweep at the ends, around the middle and next to the ends: finite, from
// `from` to `to` and never decreasing.
void CheckSweep(const Sweep& s, std::string_view shown) {
  // The finite checks also keep out NaN, and the bounds of the later comparisons rest on this
  // order.
  Require(std::isfinite(s.from) && std::isfinite(s.to) && s.from <= s.to,
          "an accepted range is finite and ordered", shown);
  Require(s.count >= 1, "an accepted count is at least 1", shown);
  // A single value is the first one.
  Require(SweepValue(s, 0) == s.from && SweepValue(s, s.count - 1) == (s.count > 1 ? s.to : s.from),
          "a sweep begins at its first value and ends at its last", shown);
  const std::uint64_t c = s.count;
  // Each probe i is compared with i + 1. For 10 values these are 0, 1, 2, 4, 5, 6, 7 and 8, so the
  // last pair is 8 and 9; the cost stays the same however large the count is.
  const std::uint64_t probes[] = {0, 1, 2, c / 2 - 1, c / 2, c / 2 + 1, c - 3, c - 2};
  for (std::uint64_t i : probes) {
    // The last value has no successor. With 2 values c - 3 wraps to the largest 64-bit number,
    // which this test also skips; with 1 value every probe is skipped.
    if (i >= c - 1) continue;  // also the probes that wrapped below zero
    const long double a = SweepValue(s, i);
    const long double b = SweepValue(s, i + 1);
    Require(std::isfinite(a) && std::isfinite(b), "every value of a sweep is finite", shown);
    Require(s.from <= a && a <= b && b <= s.to,
            "a sweep's values stay in its range and never decrease", shown);
  }
}

// The shard's block and its neighbours' tile [0, total) in order with sizes one apart at most.
void CheckShard(std::uint64_t total, std::uint64_t k, std::uint64_t n, std::string_view shown) {
  Require(k < n, "an accepted shard K/N has K < N", shown);
  // Only the first and last shards, the given one and its neighbours are computed, so a huge N
  // costs no more than a small one.
  const ItemRange first = ShardItems(total, 0, n);
  const ItemRange last = ShardItems(total, n - 1, n);
  Require(first.first == 0 && last.last == total, "the shards cover every item", shown);
  const ItemRange mine = ShardItems(total, k, n);
  Require(mine.first <= mine.last && mine.last <= total, "a shard's block lies in the items",
          shown);
  const std::uint64_t size = mine.last - mine.first;
  const std::uint64_t firstSize = first.last - first.first;
  // The sizes are unsigned, so one of the two differences wraps when they differ: for 3 and 4, 3 -
  // 4 is huge but 4 - 3 is 1, and the check holds.
  Require(size - firstSize <= 1 || firstSize - size <= 1, "shard sizes differ by one at most",
          shown);
  if (k > 0) Require(ShardItems(total, k - 1, n).last == mine.first, "shards join", shown);
  // K < N was required above, so k + 1 cannot wrap.
  if (k + 1 < n) Require(ShardItems(total, k + 1, n).first == mine.last, "shards join", shown);
}

// The sum of periods is taken in 128 bits, so that it cannot wrap the same way as the count it
// checks: 2^64 - 1 plus 1 is 2^64 here, while a count wrapped to 64 bits would be 0 and fail the
// comparison.
void CheckSection(const SectionSettings& s, std::string_view shown) {
  Require(s.phase >= 0.0L && s.phase < 2 * std::numbers::pi_v<long double>,
          "an accepted phase is in [0, 2π)", shown);
  Require(s.periods >= 1, "a section samples at least one period", shown);
  // Under a stopping rule a run takes at most the rule's periods.
  Require(Wide{s.transient} + (s.rule ? s.rule->maxPeriods : s.periods) == OrbitPeriods(s),
          "the periods a run takes are counted without wrapping", shown);
}

// Gives a preamble two in-memory streams to write to, and frees their text unread when the scope
// ends.
struct Captured {
  Captured() : out(open_memstream(&outData, &outSize)), err(open_memstream(&errData, &errSize)) {}
  ~Captured() {
    // The streams are closed before their buffers are freed, because fclose still flushes into the
    // buffer and updates its pointer and size.
    std::fclose(out);
    std::fclose(err);
    std::free(outData);
    std::free(errData);
  }
  // Members are initialized in the order of declaration. These pointers and sizes must stay ahead
  // of the streams, or their initializers would overwrite what open_memstream had stored in them.
  char* outData = nullptr;
  char* errData = nullptr;
  std::size_t outSize = 0, errSize = 0;
  std::FILE* out;
  std::FILE* err;
};

// Runs one preamble on fresh options and returns them only if it gave no status. Any status,
// whatever its number, counts as not accepted, and the options it may have partly filled are
// dropped.
template <class Preamble>
std::optional<cli::AnalysisOptions> Accepted(Preamble preamble, const Args& args) {
  Captured streams;
  cli::AnalysisOptions o;
  const std::optional<int> status = preamble(args, streams.out, streams.err, o);
  if (status) return std::nullopt;
  return o;
}

// The brackets make empty arguments and inner spaces visible: "plane" with the arguments "a b" and
// "" is shown as "plane [a b] []".
std::string Shown(std::string_view command, const Args& args) {
  std::string text(command);
  for (const std::string& a : args) text += " [" + a + "]";
  return text;
}

// Offers the same arguments to all four commands in turn. Each starts from its own options, so one
// command's refusal has no effect on the next.
void Check(const Args& args) {
  if (auto o = Accepted(cli::SectionPreamble, args))
    CheckSection(o->section, Shown("section", args));
  if (auto o = Accepted(cli::LyapunovPreamble, args)) {
    const std::string shown = Shown("lyapunov", args);
    CheckSection(o->section, shown);
    Require(o->period.maxPeriod >= 1 && std::isfinite(o->period.tolerance) &&
                o->period.tolerance >= 0.0L,
            "an accepted period search looks for a period with a tolerance", shown);
    if (o->section.rule)
      Require(o->section.rule->precision > 0.0L &&
                  o->section.rule->maxPeriods >= o->section.periods,
              "an accepted stopping rule has a precision and starts within its most periods",
              shown);
  }
  if (auto o = Accepted(cli::BifurcationPreamble, args)) {
    const std::string shown = Shown("bifurcation", args);
    CheckSection(o->section, shown);
    CheckSweep(o->sweep, shown);
    // With no shards there is no block to check, and N - 1 in CheckShard would wrap.
    if (o->shards > 0) CheckShard(o->sweep.count, o->shard, o->shards, shown);
  }
  if (auto o = Accepted(cli::PlanePreamble, args)) {
    const std::string shown = Shown("plane", args);
    CheckSection(o->section, shown);
    CheckSweep(o->x, shown);
    CheckSweep(o->y, shown);
    PlaneSettings settings;
    settings.x = o->x;
    settings.y = o->y;
    const std::uint64_t points = PlanePoints(settings);
    // The product is taken in 128 bits: 2^32 by 2^32 values make 2^64 points, which a 64-bit
    // product would turn into 0.
    Require(Wide{o->x.count} * o->y.count == points, "a plane counts its points without wrapping",
            shown);
    // A plane's shards divide its points, the product of both counts, not the values of one axis.
    if (o->shards > 0) CheckShard(points, o->shard, o->shards, shown);
  }
}

}  // namespace
}  // namespace chua::fuzz

// libFuzzer calls this once per input. The bytes have no terminating zero, so their size goes
// along with them into the view that ArgumentsOf turns into arguments.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  chua::fuzz::Check(
      chua::fuzz::ArgumentsOf(std::string_view(reinterpret_cast<const char*>(data), size)));
  return 0;
}
