/*
 * Turns a command's words into an Options value and prints its usage lines, both from one table. A
 * row of kOptions gives an option's name, the number of words after it and a reader that checks
 * and stores them, throwing UsageError on a bad one. ParseCommandLine finds the row through the
 * command's own list, by name and variant, and calls its reader; fallbacks go through the same
 * readers beforehand. The --set values are only collected during the reading and reach the circuit
 * values at the end, on top of the circuit file.
 */
#include "cli/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "io/CircuitFile.h"
#include "io/OutputFile.h"
#include "io/Quoted.h"
#include "model/NumberText.h"
#include "model/Params.h"

namespace chua::cli {

namespace {

// "euler, trapezoid or exact": the method names as a message lists them.
std::string MethodNames() {
  std::string names;
  for (std::size_t i = 0; i < kMethodCount; ++i) {
    // The separator goes before each name but the first: with three names, i = 1 gets ", " and i =
    // 2, the last, gets " or ".
    if (i > 0) names += i + 1 == kMethodCount ? " or " : ", ";
    names += kMethods[i].name;
  }
  return names;
}

// Splits at the first "=", so a later one stays in the value. `p` is written only on the last
// line, after the form, the name and the number have passed, so an assignment that throws leaves
// it unchanged.
void ApplySet(CircuitParams& p, const std::string& assignment) {
  const auto equals = assignment.find('=');
  if (equals == std::string::npos)
    throw UsageError("--set takes NAME=VALUE, not " + Quoted(assignment));
  const std::string_view name = std::string_view(assignment).substr(0, equals);
  const std::optional<Param> id = ParamNamed(name);
  if (!id) throw UsageError("unknown parameter " + Quoted(name));
  const std::string value = assignment.substr(equals + 1);
  const std::optional<long double> parsed = ParseReal(value);
  if (!parsed) throw UsageError(Quoted(value) + " is not a valid number");
  ValueOf(p, *id) = *parsed;
}

// A bad assignment is a usage error before any file is read.
void CheckAssignment(const std::string& assignment) {
  // A scratch set of values takes the assignment, so the checks are exactly those of the final
  // ApplySet while the options' own values stay untouched.
  CircuitParams checked;
  ApplySet(checked, assignment);
}

// An infinite or NaN result is refused like unreadable text, so callers can compare plainly: with
// a NaN, `from > to` in ReadAxis would be false and the range would pass.
long double Real(const std::string& option, const std::string& text) {
  const std::optional<long double> v = ParseReal(text);
  if (!v || !std::isfinite(*v)) throw UsageError(option + " takes a number, not " + Quoted(text));
  return *v;
}

// from_chars takes no leading blank or sign here and stops at the first character that is no
// digit. Requiring `end` at the end of the text refuses "12k" and "1e3"; a number beyond 64 bits
// comes back as an error instead of wrapping.
std::uint64_t Whole(const std::string& option, const std::string& text, std::uint64_t least) {
  std::uint64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n < least)
    throw UsageError(option + " takes a whole number of at least " + std::to_string(least) +
                     ", not " + Quoted(text));
  return n;
}

// Accepts 1 to `most`. Whole runs first, so "0" or "abc" gets its message, and only a readable
// number that is too large gets this one. Callers that cast to int rely on `most` fitting an int.
std::uint64_t AtMost(const std::string& option, const std::string& text, std::uint64_t most) {
  const std::uint64_t n = Whole(option, text, 1);
  if (n > most)
    throw UsageError(option + " takes at most " + std::to_string(most) + ", not " + Quoted(text));
  return n;
}

// The index of the matching name becomes the enumerator, so kPlotVariableNames must list the names
// in the order of PlotVariable's values.
PlotVariable Quantity(const std::string& option, const std::string& text) {
  for (std::size_t i = 0; i < std::size(kPlotVariableNames); ++i)
    if (kPlotVariableNames[i] == text) return static_cast<PlotVariable>(i);
  throw UsageError(option + " takes tempo, iL, vC or vin, not " + Quoted(text));
}

long double CircuitParams::*Swept(const std::string& option, const std::string& name) {
  long double CircuitParams::*member = SweepMember(name);
  if (member == nullptr)
    throw UsageError(option + " takes one of L C R m1 m2 E1 F w iL0 vC0, not " + Quoted(name));
  return member;
}

// The largest side a picture may have; beyond it the image alone would take gigabytes.
constexpr int kMaxSide = 16384;

// WxH; `missing` is the message when there is no "x".
void ReadSize(Options& o, const std::string& text, const std::string& missing) {
  const auto cross = text.find('x');
  if (cross == std::string::npos) throw UsageError(missing);
  // Only the first "x" splits the text, so "640x480x2" leaves "480x2" as the height, where reading
  // stops at the second "x" and the size is refused. A bare "640x" fails on its empty height.
  auto side = [&](std::string_view part) {
    int n = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), n);
    if (error != std::errc() || end != part.data() + part.size() || n < 1 || n > kMaxSide)
      throw UsageError("--size takes WxH with sides from 1 to " + std::to_string(kMaxSide) +
                       ", not " + Quoted(text));
    return n;
  };
  o.width = side(std::string_view(text).substr(0, cross));
  o.height = side(std::string_view(text).substr(cross + 1));
}

// Word for word the text that `side` throws in ReadSize. The analyses pass it as `missing`, so a
// change to one message has to be made in both.
std::string SidesMessage(const std::string& text) {
  return "--size takes WxH with sides from 1 to " + std::to_string(kMaxSide) + ", not " +
         Quoted(text);
}

// `v` points at four consecutive words, NAME FROM TO COUNT. They are read in that order, so the
// first bad one is the one reported.
void ReadAxis(const std::string& option, const std::string* v, Sweep& sweep, std::string& name) {
  sweep.param = Swept(option, v[0]);
  name = v[0];
  sweep.from = Real(option, v[1]);
  sweep.to = Real(option, v[2]);
  sweep.count = Whole(option + " count", v[3], 1);
  if (sweep.from > sweep.to)
    throw UsageError(option + " needs its first value at most its second, not " + v[1] + " > " +
                     v[2]);
  // This needs the finished range and count, so it comes after the fields are set: ends that are
  // finite one by one can still give steps that overflow.
  if (!SweepFits(sweep))
    throw UsageError(option + " steps beyond the largest number: from " + v[1] + " to " + v[2] +
                     " in " + v[3] + " values");
}

// For "2/4" the first number must stop exactly at the slash and the second at the end of the text,
// giving k = 2 and n = 4. Parts count from 0, so "4/4" is refused. So is N = 0, which keeps shards
// = 0 free to mean no shard.
void ReadShard(Options& o, const std::string& text) {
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

void ReadMethod(Options& o, const std::string* v) {
  const std::optional<Method> method = MethodNamed(*v);
  if (!method) throw UsageError("--method takes " + MethodNames() + ", not " + Quoted(*v));
  o.method = *method;
}

void ReadListing(Options& o, const std::string* v) {
  if (*v != "on" && *v != "off") throw UsageError("--listing takes on or off, not " + Quoted(*v));
  o.listing = *v == "on";
}

void ReadColour(Options& o, const std::string* v) {
  const std::string& text = *v;
  std::uint32_t rgb = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
  // The length is checked too because from_chars would read "FF" as 0x0000FF. "0xFF00" has six
  // characters, but base 16 takes no prefix here, so reading stops at the "x" and it is refused.
  if (text.size() != 6 || error != std::errc() || end != text.data() + text.size())
    throw UsageError("--color takes six hexadecimal digits RRGGBB, not " + Quoted(text));
  o.colour = rgb;
}

void ReadMeasure(Options& o, const std::string* v) {
  const std::optional<Measure> measure = MeasureNamed(*v);
  if (!measure) throw UsageError("--measure takes " + MeasureNames() + ", not " + Quoted(*v));
  o.measure = *measure;
}

void ReadTolerance(Options& o, const std::string* v) {
  o.period.tolerance = Real("--tolerance", *v);
  if (!(o.period.tolerance >= 0.0L))
    throw UsageError("--tolerance takes a number of at least 0, not " + Quoted(*v));
}

// An orbit's period: each Newton step follows it that many source periods.
constexpr std::uint64_t kMostOrbitPeriod = 10000;

constexpr char kParamWords[] = "L C R m1 m2 E1 F w iL0 vC0";
constexpr char kMethodWords[] = "euler trapezoid exact";

// Every option of chua-sim. A command takes the rows it lists (see CommandLine); the parser,
// the usage lines, the completion and the option fuzzer read them from here.
const OptionInfo kOptions[] = {
    {"--help", "", 0, "", "", [](Options& o, const std::string*) { o.help = true; },
     Completion::nothing, "", "print the command's usage and exit"},
    {"-h", "", 0, "", "", [](Options& o, const std::string*) { o.help = true; },
     Completion::nothing, "", "the same as --help"},
    {"--method", "", 1, "euler|trapezoid|exact", "euler", ReadMethod, Completion::words,
     kMethodWords, "the method of the run"},
    // The analyses default to the exact method.
    {"--method", "analysis", 1, "euler|trapezoid|exact", "exact", ReadMethod, Completion::words,
     kMethodWords, "the method of the analysis"},
    {"--circuit", "", 1, "FILE", "", [](Options& o, const std::string* v) { o.circuit = *v; },
     Completion::files, "cha", "start from a circuit file's ten values"},
    {"--set", "", 1, "NAME=VALUE", "",
     [](Options& o, const std::string* v) { o.assignments.push_back(*v); }, Completion::assignment,
     "L C R m1 m2 E1 F w iL0 vC0 vmax imax ciclos pontos pct", "set one of the fifteen values",
     true},
    {"--every", "", 1, "N", "1",
     [](Options& o, const std::string* v) { o.every = Whole("--every", *v, 1); },
     Completion::nothing, "", "write every N-th step"},
    {"--output", "", 1, "FILE", "",
     [](Options& o, const std::string* v) { o.output = FileName("--output", *v); },
     Completion::files, "", "write the rows to FILE instead of standard output"},
    {"--header", "", 0, "", "", [](Options& o, const std::string*) { o.header = true; },
     Completion::nothing, "", "begin with a `# NAME VALUE` line for each value"},
    {"--quiet", "", 0, "", "", [](Options& o, const std::string*) { o.quiet = true; },
     Completion::nothing, "", "show no progress bar"},
    // `plot` draws one quantity against another; `plane` steps two circuit values.
    {"--x", "", 1, "Q", "iL",
     [](Options& o, const std::string* v) { o.plotX = Quantity("--x", *v); }, Completion::words,
     "tempo iL vC vin", "the quantity across"},
    {"--y", "", 1, "Q", "vC",
     [](Options& o, const std::string* v) { o.plotY = Quantity("--y", *v); }, Completion::words,
     "tempo iL vC vin", "the quantity up"},
    {"--x", "axis", 4, "NAME A B NX", "",
     [](Options& o, const std::string* v) { ReadAxis("--x", v, o.x, o.xName); }, Completion::words,
     kParamWords, "the circuit value across, from A to B in NX values", false, "NAME FROM TO COUNT"},
    {"--y", "axis", 4, "NAME C D NY", "",
     [](Options& o, const std::string* v) { ReadAxis("--y", v, o.y, o.yName); }, Completion::words,
     kParamWords, "the circuit value up, from C to D in NY values", false, "NAME FROM TO COUNT"},
    // `basins` steps the initial state alone.
    {"--x", "state", 4, "iL0|vC0 A B NX", "",
     [](Options& o, const std::string* v) { ReadAxis("--x", v, o.x, o.xName); }, Completion::words,
     "iL0 vC0", "the initial state's value across, from A to B in NX values", false,
     "NAME FROM TO COUNT"},
    {"--y", "state", 4, "vC0|iL0 C D NY", "",
     [](Options& o, const std::string* v) { ReadAxis("--y", v, o.y, o.yName); }, Completion::words,
     "iL0 vC0", "the initial state's value up, from C to D in NY values", false,
     "NAME FROM TO COUNT"},
    {"--size", "", 1, "WxH", "",
     [](Options& o, const std::string* v) {
       ReadSize(o, *v, "--size takes WxH, not " + Quoted(*v));
     },
     Completion::nothing, "", "the picture's size in pixels"},
    // The analyses' pictures say the same whether or not the "x" is there.
    {"--size", "analysis", 1, "WxH", "",
     [](Options& o, const std::string* v) { ReadSize(o, *v, SidesMessage(*v)); },
     Completion::nothing, "", "the picture's size in pixels"},
    {"--listing", "", 1, "on|off", "on", ReadListing, Completion::words, "on off",
     "draw the listing beside the trace"},
    {"--color", "", 1, "RRGGBB", "FFFFFF", ReadColour, Completion::nothing, "",
     "the trace's colour"},
    {"--png", "", 1, "FILE", "",
     [](Options& o, const std::string* v) { o.png = FileName("--png", *v); }, Completion::files,
     "png", "write the picture as PNG"},
    {"--svg", "", 1, "FILE", "",
     [](Options& o, const std::string* v) { o.svg = FileName("--svg", *v); }, Completion::files,
     "svg", "write the picture as SVG"},
    {"--threads", "", 1, "T", "",
     [](Options& o, const std::string* v) {
       // At most 4096, so the cast keeps the value. A typed 0 is refused although 0 in `threads`
       // stands for every core: that choice is made by leaving the option out.
       o.threads = static_cast<int>(AtMost("--threads", *v, 4096));
     },
     Completion::nothing, "", "worker threads (default: all cores)"},
    {"--transient", "", 1, "K", "200",
     [](Options& o, const std::string* v) { o.section.transient = Whole("--transient", *v, 0); },
     Completion::nothing, "", "source periods left out first"},
    {"--periods", "", 1, "N", "100",
     [](Options& o, const std::string* v) { o.section.periods = Whole("--periods", *v, 1); },
     Completion::nothing, "", "sampled source periods"},
    {"--precision", "", 1, "R", "0.02",
     [](Options& o, const std::string* v) {
       o.rule.precision = Real("--precision", *v);
       // Zero is refused because the run stops once the half-width is at most R times |lambda1|,
       // and R = 0 would ask for a half-width of exactly 0.
       if (!(o.rule.precision > 0.0L))
         throw UsageError("--precision takes a number above 0, not " + Quoted(*v));
     },
     Completion::nothing, "", "stop once lambda1's 95% half-width is at most R times |lambda1|"},
    {"--max-periods", "", 1, "M", "1000000",
     [](Options& o, const std::string* v) {
       // The least M is the default count of sampled periods, taken from a fresh SectionSettings
       // and not from `o.section`, so an earlier --periods does not move the limit.
       o.rule.maxPeriods = Whole("--max-periods", *v, SectionSettings{}.periods);
     },
     Completion::nothing, "", "stop after M periods at most"},
    {"--phase", "", 1, "PHI", "0",
     [](Options& o, const std::string* v) { o.section.phase = Real("--phase", *v); },
     Completion::nothing, "", "the section's phase in [0, 2π)"},
    {"--max-period", "", 1, "P", "32",
     [](Options& o, const std::string* v) {
       o.period.maxPeriod = static_cast<int>(AtMost("--max-period", *v, 1000000));
     },
     Completion::nothing, "", "the largest period looked for"},
    {"--tolerance", "", 1, "X", "1e-6", ReadTolerance, Completion::nothing, "",
     "the period's tolerance, times the section's size"},
    {"--param", "", 1, "NAME", "",
     [](Options& o, const std::string* v) {
       o.sweep.param = Swept("--param", *v);
       o.paramName = *v;
     },
     Completion::words, kParamWords, "the circuit value the diagram steps"},
    {"--from", "", 1, "A", "",
     [](Options& o, const std::string* v) { o.sweep.from = Real("--from", *v); },
     Completion::nothing, "", "the first value"},
    {"--to", "", 1, "B", "",
     [](Options& o, const std::string* v) { o.sweep.to = Real("--to", *v); }, Completion::nothing,
     "", "the last value"},
    {"--count", "", 1, "M", "",
     [](Options& o, const std::string* v) { o.sweep.count = Whole("--count", *v, 1); },
     Completion::nothing, "", "how many values"},
    {"--follow", "", 0, "", "", [](Options& o, const std::string*) { o.follow = true; },
     Completion::nothing, "", "start each value where the previous one ended"},
    {"--branches", "", 1, "FILE", "",
     [](Options& o, const std::string* v) {
       if (v->empty()) throw UsageError("--branches needs a file name");
       o.branches = *v;
     },
     Completion::files, "csv", "draw the branch in FILE, as `continue` writes it, over the picture"},
    {"--summary", "", 1, "FILE", "",
     [](Options& o, const std::string* v) { o.summary = FileName("--summary", *v); },
     Completion::files, "", "write each value's period and exponents to FILE"},
    {"--measure", "", 1, "period|lyapunov", "period", ReadMeasure, Completion::words,
     "period lyapunov", "what the plane's picture shows"},
    {"--period", "", 1, "P", "",
     [](Options& o, const std::string* v) {
       o.orbitPeriod = static_cast<int>(AtMost("--period", *v, kMostOrbitPeriod));
     },
     Completion::nothing, "", "the orbit's period in source periods"},
    {"--guess", "", 2, "IL VC", "",
     [](Options& o, const std::string* v) {
       // Two words follow --guess, so v[0] and v[1] both exist. "--guess 0.001 0.5" gives {0,
       // 0.001, 0.5, 0}: iL and vC are filled, the first and last members are zero.
       o.guess = CircuitState{0.0L, Real("--guess", v[0]), Real("--guess", v[1]), 0.0L};
     },
     Completion::nothing, "", "the state Newton's method starts from", false, "IL VC"},
    {"--max-step", "", 1, "H", "0.01",
     [](Options& o, const std::string* v) {
       o.maxStep = Real("--max-step", *v);
       if (!(o.maxStep > 0.0L))
         throw UsageError("--max-step takes a number above 0, not " + Quoted(*v));
     },
     Completion::nothing, "", "the continuation's longest step"},
    {"--grid", "", 1, "N", "20",
     [](Options& o, const std::string* v) { o.grid = AtMost("--grid", *v, 4096); },
     Completion::nothing, "", "N x N initial states"},
    {"--shard", "", 1, "K/N", "", [](Options& o, const std::string* v) { ReadShard(o, *v); },
     Completion::nothing, "", "compute the K-th of N parts, for `chua-sim merge`"},
};

// The row of `name` that `line` takes, or null.
const Accepted* Taken(const CommandLine& line, std::string_view name) {
  // The first entry of that name wins, so a command cannot take two variants of one option: the
  // variant comes from its list, not from the words typed.
  for (const Accepted& a : line.options)
    if (a.name == name) return &a;
  return nullptr;
}

// A missing row is a mistake in a command's list and not in the user's words, hence logic_error
// instead of UsageError.
const OptionInfo& RowOf(const Accepted& a) {
  const OptionInfo* row = OptionRow(a.name, a.variant);
  if (row == nullptr) throw std::logic_error("no option row " + std::string(a.name));
  return *row;
}

}  // namespace

std::span<const OptionInfo> OptionRows() { return kOptions; }

const OptionInfo* OptionRow(std::string_view name, std::string_view variant) {
  for (const OptionInfo& row : kOptions)
    if (row.name == name && row.variant == variant) return &row;
  return nullptr;
}

std::string FileName(const std::string& option, const std::string& value) {
  // An empty name is a mistake (an unset variable), not a wish for no output.
  if (value.empty()) throw UsageError(option + " needs a file name");
  // "-" is standard output, where the rows go when no file is named.
  return option == "--output" && value == kStandardOutputName ? std::string() : value;
}

// Relies on the order of Param's enumerators: one added before vC0 can be swept at once, one added
// after it cannot. The result is a pointer to member, to be applied to whichever CircuitParams is
// being varied.
long double CircuitParams::*SweepMember(std::string_view name) {
  const std::optional<Param> id = ParamNamed(name);
  // The circuit values and the initial state come first in the table, up to vC0.
  if (!id || static_cast<std::size_t>(*id) > static_cast<std::size_t>(Param::vC0)) return nullptr;
  return ParamOf(*id).member;
}

bool Given(const Options& options, std::string_view option) {
  return std::find(options.given.begin(), options.given.end(), option) != options.given.end();
}

Options ParseCommandLine(const CommandLine& line, const std::vector<std::string>& args) {
  Options o;
  // Fallbacks go in first so that typed options overwrite them. The reader is handed a single
  // word, so a fallback suits only an option with one value. They do not enter `given`, which
  // lists typed options alone.
  for (const Accepted& a : line.options) {
    if (a.name == "\n") continue;
    const OptionInfo& row = RowOf(a);
    if (!row.fallback.empty()) {
      const std::string fallback(row.fallback);
      row.read(o, &fallback);
    }
  }
  static constexpr Accepted kHelp[] = {{"--help"}, {"-h"}};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help is recognised before anything else, so a command need not list it, and "-h" is not kept
    // as a plain word though it lacks the two dashes.
    const bool help = arg == kHelp[0].name || arg == kHelp[1].name;
    if (!help && line.plain == CommandLine::kept && arg.rfind("--", 0) != 0) {
      o.positional.push_back(arg);
      continue;
    }
    if (!help && line.plain == CommandLine::refused && (arg.rfind("-", 0) != 0 || arg == "-"))
      throw UsageError("unexpected argument " + Quoted(arg));
    const Accepted* taken = help ? &kHelp[arg == "-h"] : Taken(line, arg);
    if (taken == nullptr || arg == "\n") throw UsageError("unknown option " + Quoted(arg));
    const OptionInfo& row = RowOf(*taken);
    // The last value sits at i + row.values. With --guess at i = 3 and five words in all, 3 + 2
    // reaches 5 and the option is refused, since only word 4 follows it.
    if (row.values > 0 && i + row.values >= args.size())
      throw UsageError(arg + " needs " + std::string(row.values == 1 ? "a value" : row.needs));
    // The words of `args` lie side by side, so the reader may index as many values as the row
    // declares. They are taken whatever they look like: after --output, "--quiet" is a file name.
    const std::string* values = row.values > 0 ? &args[i + 1] : nullptr;
    i += row.values;
    o.given.push_back(arg);
    row.read(o, values);
    // Without helpAtOnce the reading goes on after --help, and a later mistake on the line is
    // reported instead of the help.
    if (help && line.helpAtOnce) return o;
    if (row.name == "--set" && !line.lateSet) CheckAssignment(*values);
  }
  // With help asked for, the cross-checks, the late assignments and the circuit file are all
  // skipped, so help does not depend on a readable file.
  if (o.help) return o;
  if (line.check) line.check(o);
  if (line.lateSet)
    for (const std::string& assignment : o.assignments) CheckAssignment(assignment);
  // The circuit file first, then every --set on top of it, wherever it stood.
  if (!o.circuit.empty()) SetCircuitFileValues(o.params, ReadCircuitFile(o.circuit));
  // CheckAssignment has already passed each of these on its own. When a name is set twice, the
  // later assignment wins.
  for (const std::string& assignment : o.assignments) ApplySet(o.params, assignment);
  return o;
}

std::string UsageLines(const CommandLine& line) {
  std::string text = "usage: chua-sim ";
  text += line.command;
  // Wrapped lines start beneath the first word after the command: "usage: chua-sim orbit" has 21
  // characters, so the indent is 22.
  const std::size_t indent = text.size() + 1;
  if (!line.words.empty()) (text += ' ') += line.words;
  for (const Accepted& a : line.options) {
    if (a.name == "\n") {
      text += '\n';
      text.append(indent, ' ');
      continue;
    }
    if (a.shown == Accepted::hidden) continue;
    const OptionInfo& row = RowOf(a);
    const std::string_view metavar = a.metavar.empty() ? row.metavar : a.metavar;
    if (text.back() != ' ') text += ' ';
    if (a.shown == Accepted::optional) text += '[';
    text += row.name;
    if (!metavar.empty()) (text += ' ') += metavar;
    if (a.shown == Accepted::optional) text += ']';
    if (row.repeats) text += "...";
  }
  return text + '\n';
}

// The CommandLine only views `taken`, which therefore has to outlive the call; the Options
// returned does not point into it. An allowed name with no row of the empty variant ends in
// RowOf's logic_error, even when `args` is empty.
Options ParseOptions(const std::vector<std::string>& args,
                     const std::vector<std::string_view>& allowed) {
  std::vector<Accepted> taken;
  for (std::string_view name : allowed) {
    taken.push_back({name});
    if (name == "--set") taken.push_back({"--circuit"});
  }
  return ParseCommandLine({.command = "", .options = taken}, args);
}

}  // namespace chua::cli
