/*
 * Turns the arguments of an analysis command into an AnalysisOptions, throwing UsageError at the
 * first one it cannot take. ParseAnalysisOptions() walks the list once: each option is looked up
 * among the common and the allowed ones, claims its values, and has them checked for form and
 * range by the small parsers above it. --circuit and --set are only collected on the way and go to
 * ParseOptions() after the walk. The check that involves several outputs waits until then too, so
 * the order of those options on the line does not matter to it.
 */
#include "cli/AnalysisOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "cli/Options.h"
#include "io/OutputFile.h"
#include "io/Quoted.h"
#include "model/Method.h"
#include "model/NumberText.h"
#include "model/Params.h"

namespace chua::cli {
namespace {

// The options that take no value.
constexpr std::string_view kSwitches[] = {"--help", "-h", "--quiet", "--follow"};

// How many values each option takes.
int ValueCount(std::string_view option) {
  if (std::find(std::begin(kSwitches), std::end(kSwitches), option) != std::end(kSwitches))
    return 0;
  // These are NAME FROM TO COUNT, which ParseAxis() reads as v[0] to v[3].
  if (option == "--x" || option == "--y") return 4;
  return 1;
}

// Infinities and NaN are refused along with text that is no number. ParseAxis() counts on that:
// with a NaN end its test from > to would be false and let the range through.
long double Real(const std::string& option, const std::string& text) {
  const std::optional<long double> v = ParseReal(text);
  if (!v || !std::isfinite(*v)) throw UsageError(option + " takes a number, not " + Quoted(text));
  return *v;
}

// The number must use up the whole text: "12a" stops at the a and is refused. from_chars takes no
// minus sign for an unsigned type, so "-1" fails instead of wrapping round to a huge count, and a
// number above 2^64 - 1 comes back as an error.
std::uint64_t Whole(const std::string& option, const std::string& text, std::uint64_t least) {
  std::uint64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n < least)
    throw UsageError(option + " takes a whole number of at least " + std::to_string(least) +
                     ", not " + Quoted(text));
  return n;
}

// Turns SweepMember()'s null result into a usage error, so callers can store the pointer without
// testing it.
long double CircuitParams::*Swept(const std::string& option, const std::string& name) {
  long double CircuitParams::*member = SweepMember(name);
  if (member == nullptr)
    throw UsageError(option + " takes one of L C R m1 m2 E1 F w iL0 vC0, not " + Quoted(name));
  return member;
}

constexpr int kMaxSide = 16384;

// "800x600" splits at the first x into 800 and 600. In "8x6x4" the second part is "6x4", where
// reading stops at the x, so the size is refused. Text without an x fails in the first side()
// call, because the lambda tests `cross` as well.
void ParseSize(const std::string& text, AnalysisOptions& o) {
  const auto cross = text.find('x');
  auto side = [&](std::string_view part) {
    int n = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), n);
    if (cross == std::string::npos || error != std::errc() || end != part.data() + part.size() ||
        n < 1 || n > kMaxSide)
      throw UsageError("--size takes WxH with sides from 1 to " + std::to_string(kMaxSide) +
                       ", not " + Quoted(text));
    return n;
  };
  o.width = side(std::string_view(text).substr(0, cross));
  o.height = side(cross == std::string::npos ? std::string_view()
                                             : std::string_view(text).substr(cross + 1));
}

// "2/4" gives shard 2 of 4, counted from 0, while "4/4" is refused because K must stay below N.
// Each number has to fill its side of the slash exactly, so "1/" and "1/4x" fail too, and `o`
// changes only after every test has passed.
void ParseShard(const std::string& text, AnalysisOptions& o) {
  const auto slash = text.find('/');
  const std::string bad = "--shard takes K/N with 0 <= K < N, not " + Quoted(text);
  if (slash == std::string::npos) throw UsageError(bad);
  std::uint64_t k = 0, n = 0;
  const char* first = text.data();
  const char* mid = first + slash;
  const char* last = first + text.size();
  const auto a = std::from_chars(first, mid, k);
  const auto b = std::from_chars(mid + 1, last, n);
  if (a.ec != std::errc() || a.ptr != mid || b.ec != std::errc() || b.ptr != last || n == 0 ||
      k >= n)
    throw UsageError(bad);
  o.shard = k;
  o.shards = n;
}

// Reads four strings in a row from `v`, so the caller must have made sure that they exist. Equal
// ends pass, falling ones do not. SweepFits() comes last, as it needs both ends and the count in
// place.
void ParseAxis(const std::string& option, const std::string* v, Sweep& sweep, std::string& name) {
  sweep.param = Swept(option, v[0]);
  name = v[0];
  sweep.from = Real(option, v[1]);
  sweep.to = Real(option, v[2]);
  sweep.count = Whole(option + " count", v[3], 1);
  if (sweep.from > sweep.to)
    throw UsageError(option + " needs its first value at most its second, not " + v[1] + " > " +
                     v[2]);
  if (!SweepFits(sweep))
    throw UsageError(option + " steps beyond the largest number: from " + v[1] + " to " + v[2] +
                     " in " + v[3] + " values");
}

}  // namespace

// Gives nullptr for an unknown name and for a parameter after vC0. The test goes by position in
// Param, so a parameter added before vC0 can be swept and one added after it cannot.
long double CircuitParams::*SweepMember(std::string_view name) {
  const std::optional<Param> id = ParamNamed(name);
  // The circuit values and the initial state come first in the table, up to vC0.
  if (!id || static_cast<std::size_t>(*id) > static_cast<std::size_t>(Param::vC0)) return nullptr;
  return ParamOf(*id).member;
}

// Searches the names as they were typed, which tells an option left out from one given its default
// value.
bool Given(const AnalysisOptions& options, std::string_view option) {
  return std::find(options.given.begin(), options.given.end(), option) != options.given.end();
}

// A repeated option is recorded twice in `given`, and where it sets a single field the later value
// replaces the earlier one.
AnalysisOptions ParseAnalysisOptions(const std::vector<std::string>& args,
                                     const std::vector<std::string_view>& allowed) {
  static constexpr std::string_view kCommon[] = {"--help",   "-h",        "--circuit", "--set",
                                                 "--method", "--threads", "--output",  "--quiet"};
  AnalysisOptions o;
  std::vector<std::string> circuit;  // --circuit and --set, handed to the common parser
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is refused only in an option's place; as a value it has already been stepped over
    // together with its option.
    if (arg.rfind("-", 0) != 0 || arg == "-")
      throw UsageError("unexpected argument " + Quoted(arg));
    if (std::find(std::begin(kCommon), std::end(kCommon), arg) == std::end(kCommon) &&
        std::find(allowed.begin(), allowed.end(), arg) == allowed.end())
      throw UsageError("unknown option " + Quoted(arg));
    const int values = ValueCount(arg);
    // i + values is the index of the last value needed. With --x at index 0 and four arguments in
    // all, 0 + 4 >= 4 refuses the line; with five it passes.
    if (values > 0 && i + values >= args.size())
      throw UsageError(arg + " needs " + (values == 1 ? "a value" : "NAME FROM TO COUNT"));
    const std::string* v = values > 0 ? &args[i + 1] : nullptr;
    // Stepping over the values keeps one that starts with a dash, as in "--from -1", from being
    // read as an option.
    i += values;
    o.given.push_back(arg);
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--quiet") {
      o.quiet = true;
    } else if (arg == "--follow") {
      o.follow = true;
    } else if (arg == "--circuit" || arg == "--set") {
      // Name and value stay next to each other and in the order given, since the collected list is
      // parsed later as an argument list of its own.
      circuit.push_back(arg);
      circuit.push_back(*v);
    } else if (arg == "--method") {
      const std::optional<Method> method = MethodNamed(*v);
      if (!method) {
        std::string names;
        for (std::size_t m = 0; m < kMethodCount; ++m)
          names += std::string(m == 0                  ? ""
                               : m + 1 == kMethodCount ? " or "
                                                       : ", ") +
                   std::string(kMethods[m].name);
        throw UsageError("--method takes " + names + ", not " + Quoted(*v));
      }
      o.method = *method;
    } else if (arg == "--threads") {
      const std::uint64_t n = Whole(arg, *v, 1);
      // The limit is tested on the 64-bit number, before the cast to int could change its value.
      if (n > 4096) throw UsageError("--threads takes at most 4096, not " + Quoted(*v));
      o.threads = static_cast<int>(n);
    } else if (arg == "--output") {
      o.output = FileName(arg, *v);
    } else if (arg == "--transient") {
      o.section.transient = Whole(arg, *v, 0);
    } else if (arg == "--periods") {
      o.section.periods = Whole(arg, *v, 1);
    } else if (arg == "--phase") {
      o.section.phase = Real(arg, *v);
    } else if (arg == "--max-period") {
      const std::uint64_t n = Whole(arg, *v, 1);
      if (n > 1000000) throw UsageError("--max-period takes at most 1000000, not " + Quoted(*v));
      o.period.maxPeriod = static_cast<int>(n);
    } else if (arg == "--tolerance") {
      o.period.tolerance = Real(arg, *v);
      if (!(o.period.tolerance >= 0.0L))
        throw UsageError("--tolerance takes a number of at least 0, not " + Quoted(*v));
    } else if (arg == "--param") {
      o.sweep.param = Swept(arg, *v);
      o.paramName = *v;
    } else if (arg == "--from") {
      // Unlike ParseAxis(), neither this branch nor --to compares the two ends, so `from` may lie
      // above `to`; WriteBranchPictures() puts them in order for its axis.
      o.sweep.from = Real(arg, *v);
    } else if (arg == "--to") {
      o.sweep.to = Real(arg, *v);
    } else if (arg == "--count") {
      o.sweep.count = Whole(arg, *v, 1);
    } else if (arg == "--summary") {
      o.summary = FileName(arg, *v);
    } else if (arg == "--x") {
      ParseAxis(arg, v, o.x, o.xName);
    } else if (arg == "--y") {
      ParseAxis(arg, v, o.y, o.yName);
    } else if (arg == "--measure") {
      if (*v == "period")
        o.measureExponent = false;
      else if (*v == "lyapunov")
        o.measureExponent = true;
      else
        throw UsageError("--measure takes period or lyapunov, not " + Quoted(*v));
    } else if (arg == "--grid") {
      o.grid = Whole(arg, *v, 1);
      if (o.grid > 4096) throw UsageError("--grid takes at most 4096, not " + Quoted(*v));
    } else if (arg == "--png") {
      o.png = FileName(arg, *v);
    } else if (arg == "--svg") {
      o.svg = FileName(arg, *v);
    } else if (arg == "--size") {
      ParseSize(*v, o);
    } else if (arg == "--shard") {
      ParseShard(*v, o);
    }
  }
  // Help skips the checks below, but the walk is over by now, so a bad option anywhere on the line
  // has thrown even with --help.
  if (o.help) return o;
  // One stream cannot carry two outputs: the rows go there unless --output names a file.
  const int onStandardOutput = int(o.output.empty()) + int(o.summary == kStandardOutputName) +
                               int(o.png == kStandardOutputName) + int(o.svg == kStandardOutputName);
  if (onStandardOutput > 1)
    throw UsageError("only one output can go to standard output: name files for the others");
  // Only the circuit's values are taken from this second parse; every other setting comes from the
  // walk above.
  o.params = ParseOptions(circuit, {"--set"}).params;
  return o;
}

}  // namespace chua::cli
