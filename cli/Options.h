#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Measure.h"
#include "analysis/Orbit.h"
#include "analysis/Period.h"
#include "analysis/Sweep.h"
#include "model/CircuitParams.h"
#include "model/Method.h"

namespace chua::cli {

// A bad option, name or value; the message names it. Exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the options of every command fill; each command takes only its own rows of kOptions.
struct Options {
  CircuitParams params;
  Method method = Method::euler;
  std::string circuit;  // a file whose ten values replace the start-up ones before any --set
  std::vector<std::string> assignments;  // --set NAME=VALUE, in order
  std::string output;                    // empty: standard output
  bool help = false;
  bool quiet = false;                   // --quiet: no progress bar
  bool header = false;                  // --header: `# NAME VALUE` lines before the CSV
  std::vector<std::string> positional;  // the plain words (save's FILE, merge's shards)
  std::vector<std::string> given;       // the options seen, for the checks that pair them
  unsigned long long every = 1;
  // The picture of `plot`: quantities, size (0 × 0: the command's own), listing, colour.
  PlotVariable plotX = PlotVariable::iL;
  PlotVariable plotY = PlotVariable::vC;
  int width = 0;
  int height = 0;
  bool listing = true;
  std::uint32_t colour = 0xFFFFFF;  // RRGGBB, from --color
  std::string png, svg;
  // The analyses.
  int threads = 0;  // 0: every core
  SectionSettings section;
  PeriodSettings period;
  // lyapunov: --precision R --max-periods M, its stopping rule unless --periods is given
  ExponentRule rule;
  // bifurcation: --param NAME --from A --to B --count M
  Sweep sweep;
  std::string paramName;
  bool follow = false;
  std::string summary;
  std::string branches;  // --branches FILE: a branch `continue` wrote, drawn over the diagram
  // plane: --x NAME A B NX --y NAME C D NY
  Sweep x, y;
  std::string xName, yName;
  Measure measure = Measure::period;  // --measure NAME
  // orbit and continue: --period P [--guess IL VC] [--max-step H]
  int orbitPeriod = 1;
  std::optional<CircuitState> guess;
  long double maxStep = 0.01L;
  // attractors: --grid N (N × N initial states)
  std::uint64_t grid = 20;
  // --shard K/N
  std::uint64_t shard = 0, shards = 0;  // shards = 0: not a shard
};

// What the bash completion offers as an option's value.
enum class Completion { nothing, words, files, assignment };

// One row of the option table: an option and what it means. An option whose meaning differs
// between commands has a row for each meaning, told apart by `variant`.
struct OptionInfo {
  std::string_view name;
  std::string_view variant;   // "" for the common meaning
  int values;                 // how many words follow it; 0: a switch
  std::string_view metavar;   // its values in a usage line ("N", "NAME A B NX")
  std::string_view fallback;  // the value a command that takes it starts from; "" none
  void (*read)(Options& o, const std::string* values);  // checks and keeps; throws UsageError
  Completion completion;
  std::string_view words;  // the completion's words, or the files' extension
  std::string_view help;
  bool repeats = false;         // may be given again, each adding to the others ("[--set V]...")
  std::string_view needs = {};  // what a message says it needs when its values are missing
};

// Every option of every command.
std::span<const OptionInfo> OptionRows();

// The row `name` with `variant`, or null.
const OptionInfo* OptionRow(std::string_view name, std::string_view variant = {});

// One option a command takes, in the order of its usage line. The name "\n" breaks that line.
struct Accepted {
  enum Shown { optional, required, hidden };
  std::string_view name;
  std::string_view variant = {};
  Shown shown = optional;
  std::string_view metavar = {};  // instead of the row's
};

// How a command reads its line; every command takes --help and -h besides `options`.
struct CommandLine {
  std::string_view command = {};
  std::string_view words = {};  // its plain arguments in the usage line ("FILE", "SHARD..."), or ""
  std::span<const Accepted> options = {};
  // What the completion offers for a plain word: files (with `wordExtension`), or nothing.
  Completion wordCompletion = Completion::nothing;
  std::string_view wordExtension = {};
  // Plain words: `kept` takes every word not beginning with "--" as one, for the command to
  // count; `refused` refuses a word not beginning with "-" at once and takes "-x" for an option.
  enum Words { kept, refused } plain = kept;
  bool lateSet = false;     // the --set values are checked after the line (never with --help)
  bool helpAtOnce = false;  // --help answers at once, whatever follows it
  void (*check)(const Options&) = nullptr;  // after the line, before the circuit is read
};

// Reads `args` (after the command word) as `line` says: each accepted row's fallback first,
// then the options in their order; then, unless --help was given, the circuit file and every
// --set on top of it. Throws UsageError, or FileError when the circuit file cannot be read.
Options ParseCommandLine(const CommandLine& line, const std::vector<std::string>& args);

// The usage lines of `line`: "usage: chua-sim COMMAND [--x V]...", wrapped where it says.
std::string UsageLines(const CommandLine& line);

// `args` read with the options named in `allowed` (and --circuit with --set), plain words kept.
Options ParseOptions(const std::vector<std::string>& args,
                     const std::vector<std::string_view>& allowed);

// The file name `value` of the output option `option`; an empty one is a usage error ("--png
// needs a file name"). "-" is standard output; for --output it is given as "", no file.
std::string FileName(const std::string& option, const std::string& value);

// The ten circuit values a sweep may step, by their --set names; null for any other name.
long double CircuitParams::*SweepMember(std::string_view name);

// Whether `option` was given.
bool Given(const Options& options, std::string_view option);

}  // namespace chua::cli
