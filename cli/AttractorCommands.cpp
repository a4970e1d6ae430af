/*
 * Runs the `attractors` and `basins` commands, from their option tables and help texts to their
 * exit status. Each has a preamble that parses and checks the options and returns a status when
 * the command must stop, or nothing when it may go on. The command then opens its outputs, so that
 * a bad path fails before the long computation, does the search inside a CommandRun and commits
 * what it wrote. `basins` writes its rows while the search runs and its pictures at the very end;
 * `attractors` writes only after the search. Refused options give status 2, failed files or
 * computations 1.
 */
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/Attractor.h"
#include "cli/AnalysisCommands.h"
#include "cli/AnalysisOptions.h"
#include "cli/AnalysisOutput.h"
#include "cli/AnalysisPictures.h"
#include "cli/CommandOutput.h"
#include "cli/CommandRun.h"
#include "cli/CommandSupport.h"
#include "io/AttractorCsv.h"
#include "io/RunCsv.h"

namespace chua::cli {
namespace {

// The "\n" entries stand between options and name none; BashCompletion() passes over them when it
// lists what the command takes. The other entries are listed there in this order.
constexpr Accepted kAttractorsOptions[] = {{"--grid"},
                                           {"--transient"},
                                           {"--periods"},
                                           {"--phase"},
                                           {"\n"},
                                           {"--max-period"},
                                           {"--tolerance"},
                                           {"--method", "analysis", Accepted::optional, "exact"},
                                           {"\n"},
                                           {"--circuit"},
                                           {"--set"},
                                           {"--threads"},
                                           {"\n"},
                                           {"--output"},
                                           {"--quiet"}};

// The defaults and limits quoted here are plain text, so a change to one of them in the code has
// to be repeated by hand.
constexpr char kAttractorsHelp[] =
    "The coexisting attractors of the circuit, reached from N x N initial states (default\n"
    "20) at phase PHI (at t0 = PHI/w, default 0) over a box centred on 0: 1.5 times the\n"
    "largest |iL| and |vC| of the unforced pieces' equilibria and of the section of the\n"
    "circuit's own run, vC at least E1, iL at least a tenth of vC. Each state is followed\n"
    "by the exact flow for K transient periods (default 200) and N sampled ones (default\n"
    "100), on T threads (default: all cores), the list the same whatever T. A state ends\n"
    "on a cycle of period p <= P (default 32; found as by `lyapunov`, two cycles the same\n"
    "within 1e-3 of the box's larger half-side up to a shift), on an aperiodic set (the\n"
    "same as a known one when half its section's cells lie in that one's), or unbounded\n"
    "(beyond 1e4 half-sides, or an arithmetic fault). Prints the box as a comment line,\n"
    "then CSV attractor,kind,period,itinerary,lambda1,error,share,iL,vC,partner: kind\n"
    "periodic, chaotic (no period, lambda1 above 0 by more than its 95% error), aperiodic\n"
    "or unbounded; itinerary the diode pieces a cycle passes from its point (L: vC < -E1,\n"
    "C, U: vC > E1); share the part of the grid it attracts; iL,vC a point of its\n"
    "section (a cycle's with the smallest vC); partner its image under\n"
    "(iL, vC, PHI) -> (-iL, -vC, PHI + pi) in the list, itself when symmetric, \"-\" when\n"
    "the grid did not reach it.\n";

// --x and --y use the "state" variant of their rows, as this command sweeps initial states only.
// BasinsPreamble() enforces both their presence and their names.
constexpr Accepted kBasinsOptions[] = {{"--x", "state", Accepted::required},
                                       {"--y", "state", Accepted::required},
                                       {"--phase"},
                                       {"\n"},
                                       {"--transient"},
                                       {"--periods"},
                                       {"--max-period"},
                                       {"\n"},
                                       {"--tolerance"},
                                       {"--method", "analysis", Accepted::optional, "exact"},
                                       {"--circuit"},
                                       {"\n"},
                                       {"--set"},
                                       {"--threads"},
                                       {"--output"},
                                       {"\n"},
                                       {"--summary"},
                                       {"--png"},
                                       {"--svg"},
                                       {"--size", "analysis"},
                                       {"\n"},
                                       {"--quiet"}};

constexpr char kBasinsHelp[] =
    "The basins of attraction: the attractor that each initial state of an NX x NY grid\n"
    "over iL0 and vC0 (row by row of equal y) at phase PHI reaches, found as by\n"
    "`attractors`. The attractors are first found from at most 20 x 20 of the grid's\n"
    "points; then every state is followed until it enters a disc around a known cycle's\n"
    "point that whole laps of the cycle carry into its inner half (checked on 64 points\n"
    "of its rim), or for all K + N periods. Prints CSV x,y,attractor,period,periods (the\n"
    "attractor's number in the list, its period or \"-\", the periods followed), then the\n"
    "list of attractors as `attractors` writes it, each line behind \"# \", unless\n"
    "--summary FILE gets it. --png and --svg draw the map, a colour per attractor (a\n"
    "symmetric pair in a deep and a pale shade of one hue) with the attractors' section\n"
    "points over it and a legend; 800x600 unless --size says otherwise.\n";

// The refusals shared by both commands; empty when there are none.
std::string AttractorCheck(const AnalysisOptions& o) {
  // The method is tested first, then the frequency, then the section, and only the first problem
  // found is reported.
  if (o.method != Method::exact)
    return "the attractors are followed by the exact flow alone: use --method exact";
  if (std::string problem = FrequencyCheck(o.params, {}); !problem.empty()) return problem;
  return SectionProblem(o.params, o.method, o.section);
}

// The scale depends on the grid as well as on the circuit, so the grid has to be final before this
// is called. Both commands call it inside their try block, where a std::runtime_error ends the
// command with a message.
AttractorSettings SettingsFor(const AnalysisOptions& o, const StateGrid& grid) {
  AttractorSettings s;
  s.section = o.section;
  s.period = o.period;
  s.threads = o.threads;
  s.scale = AttractorScale(o.params, o.section, grid);
  return s;
}

std::string AxisText(const Sweep& axis, std::string_view name) {
  return std::string(name) + " from " + ValueText(axis.from) + " to " + ValueText(axis.to);
}

// Every axis that does not sweep iL0 is called vC0, so this may be used only for grids over these
// two; BasinsPreamble() refuses other names before a grid is made from the options.
std::string_view AxisName(const Sweep& axis) {
  return axis.param == &CircuitParams::iL0 ? "iL0" : "vC0";
}

// "# iL0 from A to B, vC0 from C to D, NX x NY initial states at phase PHI"
std::string GridLine(const StateGrid& grid, const AnalysisOptions& o) {
  return "# " + AxisText(grid.x, AxisName(grid.x)) + ", " + AxisText(grid.y, AxisName(grid.y)) +
         ", " + std::to_string(grid.x.count) + " x " + std::to_string(grid.y.count) +
         " initial states at phase " + ValueText(o.section.phase) + "\n";
}

// Puts "# " before each line: "a\nb\n" becomes "# a\n# b\n". Every line, the last included, must
// end in a newline, because the loop moves on by finding the next one and starting just after it.
std::string Commented(const std::string& text) {
  std::string out;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find('\n', from);
    out += "# " + text.substr(from, end - from + 1);
    from = end + 1;
  }
  return out;
}

}  // namespace

const CommandLine kAttractorsLine = AnalysisLine("attractors", kAttractorsOptions);
const CommandLine kBasinsLine = AnalysisLine("basins", kBasinsOptions);

// A returned value is the exit status to stop with; std::nullopt means that `o` is filled and
// checked and the work can start.
std::optional<int> AttractorsPreamble(const std::vector<std::string>& args, std::FILE* out,
                                      std::FILE* err, AnalysisOptions& o) {
  if (auto done = StartAnalysis(kAttractorsLine, kAttractorsHelp, args, out, err, o)) return done;
  if (std::string problem = AttractorCheck(o); !problem.empty()) return Fail(err, problem, 2);
  return std::nullopt;
}

int AttractorsCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  AnalysisOptions o;
  if (auto done = AttractorsPreamble(args, out, err, o)) return *done;

  CsvOutput csv;
  std::string message;
  // Opened before the search, so that a path that cannot be written is reported at once and not
  // after all the periods have been followed.
  if (!csv.Open(o.output, out, message)) return Fail(err, message, 1);
  CommandRun work;
  StateGrid grid;
  std::optional<AttractorCatalog> catalog;
  try {
    // The grid is worked out from the circuit itself, which is why it is made inside the try block
    // and why its comment line is written only after the search.
    grid = DefaultStateGrid(o.params, o.section, o.grid);
    catalog = work.Run(err, !o.quiet && !csv.IsTerminal(), "periods", [&](const RunControl& c) {
      return FindAttractors(o.params, grid, SettingsFor(o, grid), c);
    });
  } catch (const std::runtime_error& e) {  // a circuit the exact flow cannot run
    return Fail(err, e.what(), 1);
  }
  // No catalog means that the run was cancelled. Nothing has been written or committed at this
  // point, so an output file does not take its name.
  if (!catalog) return Cancelled(err);
  csv.Write(GridLine(grid, o));
  csv.Write(AttractorList(*catalog, grid.Points()));
  if (!csv.Commit(message)) return Fail(err, message, 1);
  return 0;
}

std::optional<int> BasinsPreamble(const std::vector<std::string>& args, std::FILE* out,
                                  std::FILE* err, AnalysisOptions& o) {
  if (auto done = StartAnalysis(kBasinsLine, kBasinsHelp, args, out, err, o)) return done;
  // The names are checked below only after this, as an axis left out has no name to judge.
  for (const char* needed : {"--x", "--y"})
    if (!Given(o, needed)) return Fail(err, std::string("basins needs ") + needed, 2);
  // The option parser takes any sweepable name for an axis, R or F for instance; a basin map has
  // room only for the two initial values.
  for (const std::string* name : {&o.xName, &o.yName})
    if (*name != "iL0" && *name != "vC0")
      return Fail(err, "the axes of basins are iL0 and vC0, not " + *name, 2);
  if (o.xName == o.yName) return Fail(err, "--x and --y must be iL0 and vC0, one each", 2);
  // Two 64-bit counts can have a product beyond 64 bits: 2^33 by 2^33 is 2^66, which would wrap to
  // 0 and pass the limit. In 128 bits it is refused, while 65536 x 65536, exactly 2^32, is still
  // allowed.
  const unsigned __int128 points = static_cast<unsigned __int128>(o.x.count) * o.y.count;
  if (points > (std::uint64_t{1} << 32)) return Fail(err, "a basin map has at most 2^32 points", 2);
  const bool picture = !o.png.empty() || !o.svg.empty();
  // A size without a picture would have no effect, so it is refused and not silently ignored.
  // Given() is asked because the size's own fields do not say whether the option was typed.
  if (!picture && Given(o, "--size")) return Fail(err, "--size goes with --png or --svg", 2);
  if (std::string problem = PictureCheck(o, points, "points (NX times NY)"); !problem.empty())
    return Fail(err, problem, 2);
  // Each point keeps its attractor's number until the picture is drawn.
  if (std::string problem =
          PictureBytesCheck(o, {800, 600}, points, sizeof(std::uint32_t), "points");
      !problem.empty())
    return Fail(err, problem, 2);
  if (std::string problem = AttractorCheck(o); !problem.empty()) return Fail(err, problem, 2);
  return std::nullopt;
}

int BasinsCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  AnalysisOptions o;
  if (auto done = BasinsPreamble(args, out, err, o)) return *done;

  std::string message;
  CsvOutput rows, summary;
  // Rows, summary and picture targets are all tried before the search starts, so that none of them
  // can first turn out to be unusable hours of work later.
  if (!rows.Open(o.output, out, message)) return Fail(err, message, 1);
  if (!o.summary.empty() && !summary.Open(o.summary, out, message)) return Fail(err, message, 1);
  CheckedTargets pictures;  // written after the work, checked before it
  if (!pictures.Check({&o.png, &o.svg}, message)) return Fail(err, message, 1);
  const bool picture = !o.png.empty() || !o.svg.empty();
  std::vector<std::uint32_t> ids;
  const StateGrid grid{o.x, o.y};
  // The heading goes out before the search, as rows follow it while the search is still running.
  // The grid comes straight from the options here, so it is already known.
  rows.Write(GridLine(grid, o));
  rows.Write(BasinColumns(o.xName, o.yName));
  CommandRun work;
  std::optional<AttractorCatalog> catalog;
  try {
    catalog = work.Run(err, !o.quiet && !rows.IsTerminal(), "periods", [&](const RunControl& c) {
      // The callback writes each point as it arrives. The attractor numbers are kept only for a
      // picture, and the order of arrival matters there, because WriteBasinPictures() takes one
      // number per point in index order.
      return BasinMap(o.params, grid, SettingsFor(o, grid), c, [&](const BasinPoint& point) {
        rows.Write(BasinRow(point));
        if (picture) ids.push_back(static_cast<std::uint32_t>(point.attractor));
      });
    });
  } catch (const std::runtime_error& e) {  // a circuit the exact flow cannot run
    // The rows found before the failure are kept. The result of this commit is not looked at,
    // since the failure of the run is the one to report.
    rows.Commit(message);
    return Fail(err, e.what(), 1);
  }
  if (catalog) {
    const std::string list = AttractorList(*catalog, grid.Points());
    // In the rows' own output the list stands behind "# ", which sets it apart from the CSV rows
    // above it; in a file of its own it needs no such mark.
    if (o.summary.empty())
      rows.Write(Commented(list));
    else
      summary.Write(list);
  }
  // The commit comes before the test for a cancelled run, so the rows of a cancelled map are kept
  // too, without the list of attractors. In `attractors` a cancelled run commits nothing.
  if (!rows.Commit(message)) return Fail(err, message, 1);
  if (!o.summary.empty() && !summary.Commit(message)) return Fail(err, message, 1);
  if (!catalog) return Cancelled(err);
  // Pictures come last and need the finished catalog. If one fails, the status is 1, but the rows
  // and the summary are already committed.
  if (picture && !WriteBasinPictures(o, ids, catalog->Attractors(), message))
    return Fail(err, message, 1);
  return 0;
}

}  // namespace chua::cli
