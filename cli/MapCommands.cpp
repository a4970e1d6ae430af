/*
 * Computes maps over one or two circuit values and joins the outputs of sharded runs. For the two
 * maps, a preamble refuses bad option combinations, then the command fills the analysis settings
 * and hands MapCommand a set of callbacks that name, keep, draw and compute items. Those callbacks
 * refer to the command's local variables, which therefore have to live until MapCommand returns.
 * Merging takes a shorter path: it reads the shards into memory, joins them into one text and
 * commits that as the output.
 */
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "analysis/OrbitDiagram.h"
#include "analysis/ParameterPlane.h"
#include "cli/AnalysisCommands.h"
#include "cli/AnalysisOptions.h"
#include "cli/AnalysisOutput.h"
#include "cli/AnalysisPictures.h"
#include "cli/CommandSupport.h"
#include "cli/MapBody.h"
#include "io/AnalysisCsv.h"
#include "io/FileError.h"
#include "io/Quoted.h"
#include "io/ShardFile.h"

namespace chua::cli {
namespace {

constexpr Accepted kBifurcationOptions[] = {{"--param", {}, Accepted::required},
                                            {"--from", {}, Accepted::required},
                                            {"--to", {}, Accepted::required},
                                            {"--count", {}, Accepted::required},
                                            {"\n"},
                                            {"--transient"},
                                            {"--periods"},
                                            {"--follow"},
                                            {"\n"},
                                            {"--method", "analysis"},
                                            {"--circuit"},
                                            {"\n"},
                                            {"--set"},
                                            {"\n"},
                                            {"--max-period"},
                                            {"--tolerance"},
                                            {"--threads"},
                                            {"\n"},
                                            {"--output"},
                                            {"--summary"},
                                            {"--shard"},
                                            {"\n"},
                                            {"--png"},
                                            {"--svg"},
                                            {"--size", "analysis"},
                                            {"--branches"},
                                            {"--quiet"}};

constexpr char kBifurcationHelp[] =
    "The orbit diagram over one circuit value NAME (L C R m1 m2 E1 F w iL0 vC0), from A to\n"
    "B in M values: for each, K transient periods (default 200), then N section samples\n"
    "(default 100), by the exact method unless --method says otherwise. Prints CSV\n"
    "value,k,iL,vC; --summary FILE gets value,period,lambda1,lambda2\n"
    "(period as `section` and `lyapunov` find it: a number, none, or fault). Every value\n"
    "starts from the circuit's initial state and they run on T threads (default: all\n"
    "cores), the results the same whatever T; --follow starts each from the state the\n"
    "previous one ended in instead (one thread). --shard K/N computes the K-th of N parts\n"
    "(0 <= K < N) for `chua-sim merge`. --png and --svg draw the diagram (vC against NAME),\n"
    "800x500 unless --size says otherwise; --branches FILE draws over it the branch that\n"
    "`chua-sim continue` wrote to FILE (its first points; stable solid, unstable dashed,\n"
    "each bifurcation marked).\n";

constexpr Accepted kPlaneOptions[] = {{"--x", "axis", Accepted::required},
                                      {"--y", "axis", Accepted::required},
                                      {"--measure"},
                                      {"\n"},
                                      {"--transient"},
                                      {"--periods"},
                                      {"--method", "analysis"},
                                      {"\n"},
                                      {"--circuit"},
                                      {"--set"},
                                      {"--max-period"},
                                      {"\n"},
                                      {"--tolerance"},
                                      {"--threads"},
                                      {"--output"},
                                      {"--shard"},
                                      {"\n"},
                                      {"--png"},
                                      {"--svg"},
                                      {"--size", "analysis"},
                                      {"--quiet"}};

constexpr char kPlaneHelp[] =
    "The parameter plane: two circuit values on a grid of NX x NY points, row by row of\n"
    "equal y, each point's period and largest Lyapunov exponent after K transient periods\n"
    "(default 200) over N periods (default 100). Prints CSV x,y,period,lambda1. --png and\n"
    "--svg draw the colour map of the period (1 to 8+, chaos, none) or, with --measure\n"
    "lyapunov, of lambda1; 800x600 unless --size says otherwise. Threads and shards as for\n"
    "`bifurcation`.\n";

constexpr Accepted kMergeOptions[] = {{"--output"}};

constexpr char kMergeHelp[] =
    "Puts the outputs of the shards of one `bifurcation` or `plane` run (each made with its\n"
    "own K/N, every K from 0 to N−1, each complete) together, byte for byte as the single\n"
    "run writes them.\n";

// Checks shared by the map commands; the message, or empty.
std::string MapCheck(const AnalysisOptions& o) {
  // Comes first, so a problem with the section is reported before any about pictures.
  if (std::string problem = SectionProblem(o.params, o.method, o.section); !problem.empty())
    return problem;
  // A shard computes only its own block of items, so its picture would lack the rest.
  if (o.shards > 0 && (!o.png.empty() || !o.svg.empty()))
    return "a shard draws no picture: draw it from the whole run";
  if (!Given(o, "--png") && !Given(o, "--svg") && Given(o, "--size"))
    return "--size goes with --png or --svg";
  return {};
}

// Builds the text that names an item in messages: "F" and 0.5 give "F=0.5". The plane joins two of
// these with a space.
std::string Where(const std::string& name, long double value) {
  std::string text = name + "=";
  AppendNumber(text, value);
  return text;
}

}  // namespace

// What a picture holds in memory before it is drawn: at most this many points.
constexpr unsigned __int128 kMaxPicturePoints = 1u << 26;

// Qt writes an SVG's whole text in memory first, some 350 bytes a point: at most this many.
constexpr unsigned __int128 kMaxSvgPoints = 1u << 20;

// Limits the number of points a picture may have; an empty result means it fits, or that none was
// asked for. The count comes in as 128 bits so that a huge product arrives here unwrapped. For
// example, 20000 values of 100 samples make 2,000,000 points: below 67,108,864, so a PNG is
// accepted, but above 1,048,576, so an SVG is refused.
std::string PictureCheck(const AnalysisOptions& o, unsigned __int128 points, const char* what) {
  // The general limit applies to both formats and is tested first, so a count beyond both limits
  // gets this message.
  if ((!o.png.empty() || !o.svg.empty()) && points > kMaxPicturePoints)
    return std::string("a picture holds at most ") +
           std::to_string(std::uint64_t{kMaxPicturePoints}) + " " + what;
  // Applies as soon as an SVG is named, even if a PNG is asked for as well.
  if (!o.svg.empty() && points > kMaxSvgPoints)
    return std::string("an SVG picture holds at most ") +
           std::to_string(std::uint64_t{kMaxSvgPoints}) + " " + what;
  return {};
}

// What a picture may take in memory: its pixels (4 bytes each) and what it keeps of each
// sample or point (`each` bytes) until it is drawn.
constexpr std::uint64_t kMaxPictureBytes = std::uint64_t{1} << 30;

// Limits the memory of a picture, and is called after PictureCheck, which has already bounded
// `points`. For example, a 1000x1000 plane at 1 byte a point, drawn as an 800x600 PNG, takes 4 *
// 800 * 600 + 1,000,000 = 2,920,000 bytes and passes. A 20000x20000 PNG would need 1,600,000,000
// bytes for its pixels alone, more than the 1,073,741,824 allowed.
std::string PictureBytesCheck(const AnalysisOptions& o, Pixels fallback, unsigned __int128 points,
                              std::uint64_t each, const char* what) {
  if (o.png.empty() && o.svg.empty()) return {};
  // The width decides for both dimensions: either both come from the options or both from the
  // fallback, never one of each.
  const std::uint64_t width = o.width > 0 ? o.width : fallback.width;
  const std::uint64_t height = o.width > 0 ? o.height : fallback.height;
  // An SVG alone has no pixels.
  const unsigned __int128 bytes = (o.png.empty() ? 0 : 4 * width * height) + points * each;
  // Exactly the limit is still accepted.
  if (bytes <= kMaxPictureBytes) return {};
  // The cast to 64 bits loses nothing, because PictureCheck has let through at most 2^26 points.
  return "a picture takes at most " + std::to_string(kMaxPictureBytes) +
         " bytes: " + std::to_string(width) + "x" + std::to_string(height) +
         " pixels (4 bytes each) and " + std::to_string(static_cast<std::uint64_t>(points)) + " " +
         what + " (" + std::to_string(each) + " bytes each) take more";
}

// Kept outside the unnamed namespace because the MapCommand template, declared in a header, calls
// it.
std::string FaultLine(std::string_view where, const std::string& fault) {
  return std::string(where) + ": " + fault;
}

const CommandLine kBifurcationLine = AnalysisLine("bifurcation", kBifurcationOptions);
const CommandLine kPlaneLine = AnalysisLine("plane", kPlaneOptions);
// merge takes the shards' files as its plain words.
const CommandLine kMergeLine{.command = "merge",
                             .words = "SHARD...",
                             .options = kMergeOptions,
                             .wordCompletion = Completion::files,
                             .helpAtOnce = true};

// Parses and checks everything that can be refused without computing. A value returned is the
// command's final status; nullopt means go on with `o`. The checks build on each other: the needed
// options are confirmed before their values are compared, and the sample count is bounded before
// its memory is worked out.
std::optional<int> BifurcationPreamble(const std::vector<std::string>& args, std::FILE* out,
                                       std::FILE* err, AnalysisOptions& o) {
  if (auto done = StartAnalysis(kBifurcationLine, kBifurcationHelp, args, out, err, o)) return done;
  for (const char* needed : {"--param", "--from", "--to", "--count"})
    if (!Given(o, needed)) return Fail(err, std::string("bifurcation needs ") + needed, 2);
  // Equal ends pass this test; only a descending range is refused.
  if (o.sweep.from > o.sweep.to) return Fail(err, "--from must be at most --to", 2);
  if (!SweepFits(o.sweep))
    return Fail(err, "--from, --to and --count step beyond the largest number", 2);
  // Each value starts from the state the previous one ended in, so a later shard could not start
  // without the end state of the shard before it.
  if (o.follow && o.shards > 0)
    return Fail(err, "--follow tracks one attractor value after value: it cannot be sharded", 2);
  // Following overwrites both initial values at each step, so sweeping one of them would have no
  // effect.
  if (o.follow && (o.paramName == "iL0" || o.paramName == "vC0"))
    return Fail(err, "--follow sets iL0 and vC0 itself: sweep another value", 2);
  if (std::string problem = FrequencyCheck(o.params, {&o.sweep}); !problem.empty())
    return Fail(err, problem, 2);
  if (std::string problem = MapCheck(o); !problem.empty()) return Fail(err, problem, 2);
  // The branch is only drawn over a diagram, so without a picture it would go nowhere.
  if (Given(o, "--branches") && o.png.empty() && o.svg.empty())
    return Fail(err, "--branches goes with --png or --svg", 2);
  if (o.section.periods > kHeldSamples)
    return Fail(err,
                "--periods is at most " + std::to_string(kHeldSamples) +
                    ": a value's samples are held until they are written",
                2);
  // The cast stands on the first factor so that the multiplication itself is done in 128 bits;
  // casting the product would come too late to prevent a wrap. For example, --count 2000 with the
  // default 100 periods gives 200,000 samples.
  const unsigned __int128 samples =
      static_cast<unsigned __int128>(o.sweep.count) * o.section.periods;
  if (std::string problem = PictureCheck(o, samples, "samples (--count times --periods)");
      !problem.empty())
    return Fail(err, problem, 2);
  // The fallback has to agree with the size the help text promises, or the memory would be worked
  // out for another picture.
  if (std::string problem = PictureBytesCheck(o, {800, 500}, samples, kPackedBytes, "samples");
      !problem.empty())
    return Fail(err, problem, 2);
  return std::nullopt;
}

// Sets up the sweep and leaves the run to MapCommand. The settings are complete before the parts
// are built, since the shard's items and the block size are taken from them.
int BifurcationCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  AnalysisOptions o;
  if (auto done = BifurcationPreamble(args, out, err, o)) return *done;

  // Fills in only what the maps share: section, period and threads. The sweep, following, items
  // and delivery are set below.
  DiagramSettings settings = MapSettings<DiagramSettings>(o);
  settings.sweep = o.sweep;
  settings.follow = o.follow;
  // Left unset without shards, which stands for every item.
  if (o.shards > 0) settings.items = ShardItems(o.sweep.count, o.shard, o.shards);
  // MapCommand expects results from the items' own threads and puts them back in index order
  // itself.
  settings.delivery = Delivery::concurrent;

  // The branch is read before the work, so that a bad file costs nothing.
  std::optional<BranchTable> branches;
  if (!o.branches.empty()) {
    try {
      branches = ReadBranchFile(o.branches);
    } catch (const std::runtime_error& e) {  // the file's system failure or a text not a branch
      // Status 1, not 2: the command line was well formed, but the file could not be used.
      return Fail(err, o.branches + ": " + e.what(), 1);
    }
  }
  // Filled by `keep` and read by `draw`, so it has to outlive the MapCommand call.
  DiagramPicturePoints kept;
  // The rows have to stay first among the parts: MapCommand always writes part 0, to standard
  // output if it has no name, and the others only when named. `keep` is set here in any case, but
  // is called only when a PNG or SVG is wanted. Otherwise `shed` runs once the rows are text; it
  // swaps the samples with an empty vector because clear() would hold on to the memory.
  const MapCommandParts<CircuitResult> parts{
      .command = "bifurcation",
      .items = settings.items,
      .block = DiagramBlock(settings),
      .parts = {{"rows", &o.output, kDiagramColumns, DiagramRows},
                {"summary", &o.summary, kDiagramSummaryColumns, DiagramSummaryRow}},
      .where = [&](const CircuitResult& v) { return Where(o.paramName, v.value); },
      .keep = [&](const CircuitResult& v) { kept.Add(v); },
      .shed = [](CircuitResult& v) { std::vector<CircuitState>().swap(v.samples); },
      .draw =
          [&](std::string& message) {
            // Null tells the drawing that no branch was given; otherwise the pointer is to the
            // table read above.
            return WriteDiagramPictures(o, kept, branches ? &*branches : nullptr, message);
          },
      .analyse =
          [&](const RunControl& control, const std::function<void(CircuitResult)>& deliver) {
            // Called by MapCommand, which supplies the run control and the callback that turns
            // each result into text.
            return OrbitDiagram(o.params, o.method, settings, control, deliver);
          }};
  return MapCommand(o, parts, out, err);
}

// Works as the bifurcation's preamble does, for two axes. The number of points is limited in
// steps: 2^40 for any plane, then the tighter limits that hold only when a picture is drawn.
std::optional<int> PlanePreamble(const std::vector<std::string>& args, std::FILE* out,
                                 std::FILE* err, AnalysisOptions& o) {
  if (auto done = StartAnalysis(kPlaneLine, kPlaneHelp, args, out, err, o)) return done;
  for (const char* needed : {"--x", "--y"})
    if (!Given(o, needed)) return Fail(err, std::string("plane needs ") + needed, 2);
  // One circuit value cannot take two settings at the same point.
  if (o.xName == o.yName) return Fail(err, "--x and --y must be two different values", 2);
  if (std::string problem = FrequencyCheck(o.params, {&o.x, &o.y}); !problem.empty())
    return Fail(err, problem, 2);
  if (std::string problem = MapCheck(o); !problem.empty()) return Fail(err, problem, 2);
  // Widened before multiplying, so that two large axis counts cannot wrap to a small product and
  // slip past the limits below.
  const unsigned __int128 points = static_cast<unsigned __int128>(o.x.count) * o.y.count;
  // The limit itself is allowed: 1,048,576 x 1,048,576 is exactly 2^40 points.
  if (points > (std::uint64_t{1} << 40)) return Fail(err, "a plane has at most 2^40 points", 2);
  if (std::string problem = PictureCheck(o, points, "points (NX times NY)"); !problem.empty())
    return Fail(err, problem, 2);
  // A period map keeps 1 byte a point; a Lyapunov map keeps a packed number besides. This has to
  // match what PlanePictureCells is told to hold in PlaneCommand.
  if (std::string problem = PictureBytesCheck(
          o, {800, 600}, points, o.measure == Measure::lyapunov ? 1 + kPackedBytes : 1, "points");
      !problem.empty())
    return Fail(err, problem, 2);
  return std::nullopt;
}

// Sets up the grid and leaves the run to MapCommand, with a single CSV part since a point has no
// separate summary.
int PlaneCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  AnalysisOptions o;
  if (auto done = PlanePreamble(args, out, err, o)) return *done;

  PlaneSettings settings = MapSettings<PlaneSettings>(o);
  settings.x = o.x;
  settings.y = o.y;
  // PlanePoints reads the axes from the settings, so both have to be set before this.
  if (o.shards > 0) settings.items = ShardItems(PlanePoints(settings), o.shard, o.shards);
  settings.delivery = Delivery::concurrent;

  const bool picture = !o.png.empty() || !o.svg.empty();
  // Room for the whole plane is reserved only when a picture is drawn; otherwise it is 0. The
  // preamble has limited a picture to 2^26 points, so the cast is lossless, and has refused shards
  // with pictures, so the cells cover the full grid.
  PlanePictureCells kept(picture ? static_cast<std::size_t>(PlanePoints(settings)) : 0,
                         o.measure == Measure::lyapunov);
  // The lambdas hold references to `o`, `kept` and `settings`, all of which live until this
  // function returns. A faulting point is named by both coordinates, as in "F=0.5 w=1".
  const MapCommandParts<PlanePoint> parts{
      .command = "plane",
      .items = settings.items,
      .block = PlaneBlock(settings),
      .parts = {{"rows", &o.output, kPlaneColumns, PlaneRow}},
      .where = [&](const PlanePoint& p) { return Where(o.xName, p.x) + " " + Where(o.yName, p.y); },
      .keep = [&](const PlanePoint& p) { kept.Add(p); },
      .shed = nullptr,  // a point's result is small
      .draw = [&](std::string& message) { return WritePlanePictures(o, kept, message); },
      .analyse =
          [&](const RunControl& control, const std::function<void(PlanePoint)>& deliver) {
            return ParameterPlane(o.params, o.method, settings, control, deliver);
          }};
  return MapCommand(o, parts, out, err);
}

// Parses the command line directly rather than through StartAnalysis, so it handles usage errors
// and help itself. Nullopt means at least one file was named.
std::optional<int> MergePreamble(const std::vector<std::string>& args, std::FILE* out,
                                 std::FILE* err, AnalysisOptions& o) {
  try {
    o = ParseCommandLine(kMergeLine, args);
  } catch (const UsageError& e) {
    return Fail(err, e.what(), 2);
  }
  // Help is answered before the files are asked for, so it works without any.
  if (o.help) {
    std::fputs(HelpText(kMergeLine, kMergeHelp).c_str(), out);
    return 0;
  }
  if (o.positional.empty()) return Fail(err, "merge needs the shards' files", 2);
  return std::nullopt;
}

// Joins the shards wholly in memory and writes only once the merge has succeeded. Each failure
// before that returns without reaching Commit.
int MergeCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  AnalysisOptions o;
  if (auto done = MergePreamble(args, out, err, o)) return *done;
  const std::string& output = o.output;
  CsvOutput csv;  // its target is checked before the shards are read; nothing is written yet
  std::string message;
  if (!csv.Open(output, out, message)) return Fail(err, message, 1);
  // Declared outside the try because it is written after it. The shards live inside, so their
  // texts are freed before the writing starts.
  std::string merged;
  try {
    std::vector<ShardText> shards;
    for (const std::string& file : o.positional) {
      // The inner try is there to name the file that failed; the first unreadable one ends the
      // command.
      try {
        shards.push_back(ReadShardFile(file));
      } catch (const FileError& e) {
        return Fail(err, "cannot read " + Quoted(file) + ": " + e.what(), 1);
      }
    }
    merged = MergeShards(shards);
  } catch (const MergeError& e) {
    // Status 2, as for wrong usage: the files could be read but do not merge.
    return Fail(err, e.what(), 2);
  } catch (const std::bad_alloc&) {
    // All shards and the merged text are held at the same time, so large runs can exhaust memory
    // here.
    return Fail(err, "the shards do not fit in memory", 1);
  }
  csv.Write(merged);
  // Success is reported only after Commit, whose failure gives status 1.
  if (!csv.Commit(message)) return Fail(err, message, 1);
  return 0;
}

}  // namespace chua::cli
