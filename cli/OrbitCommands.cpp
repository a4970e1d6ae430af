/*
 * Runs the two periodic-orbit commands: one finds a single orbit, the other follows a branch of
 * orbits while a circuit value changes. Each has a preamble that parses and checks the line and
 * returns an exit status when the command is already over. The work then runs inside CommandRun,
 * where a runtime_error is caught and kept as a message, and the results are written only after
 * the run has ended. In the checks made here, status 2 marks options that do not fit together and
 * status 1 a failure to compute or write.
 */
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/Continuation.h"
#include "analysis/PeriodicOrbit.h"
#include "cli/AnalysisCommands.h"
#include "cli/AnalysisOptions.h"
#include "cli/AnalysisOutput.h"
#include "cli/AnalysisPictures.h"
#include "cli/CommandOutput.h"
#include "cli/CommandRun.h"
#include "cli/CommandSupport.h"
#include "cli/Interrupt.h"
#include "io/OrbitText.h"

namespace chua::cli {
namespace {

// The order is that of the usage line. --method shows "exact" in place of its three names because
// OrbitCheck refuses the other two; --threads is accepted but left out of the usage line.
constexpr Accepted kOrbitOptions[] = {{"--period", {}, Accepted::required},
                                      {"--guess"},
                                      {"--phase"},
                                      {"--transient"},
                                      {"\n"},
                                      {"--periods"},
                                      {"--method", "analysis", Accepted::optional, "exact"},
                                      {"--circuit"},
                                      {"\n"},
                                      {"--set"},
                                      {"--output"},
                                      {"--quiet"},
                                      {"--threads", {}, Accepted::hidden}};

constexpr char kOrbitHelp[] =
    "A period-P orbit of the stroboscopic map (the exact flow over P source periods from\n"
    "t = PHI/w, PHI in [0, 2π), default 0), stable or not, by Newton's method with the exact\n"
    "tangent map: from the guess (iL, vC) or, without one, from the sample among N\n"
    "(default 100) after K transient periods (default 200) that returns closest to itself\n"
    "after P periods. It stops when the residual |P^P(x) - x| is at most 2^-50 times\n"
    "max(1, |x|) and a further step no longer halves it; otherwise it fails with the last\n"
    "residual (status 1). Prints the period (and the least period of the orbit found), the\n"
    "residuals, the two multipliers (real and imaginary parts, modulus, argument), det D\n"
    "against exp of the integral of trace A, the itinerary (pieces L, C, U in one cycle),\n"
    "the crossings and stability, then each point:\n"
    "  period P\n  least-period Q\n  residual R\n  newton-steps S\n  residuals R0 R1 ...\n"
    "  multiplier1 RE IM\n  modulus1 V\n  argument1 V\n  (the same for 2)\n"
    "  multipliers real|complex\n  determinant V\n  trace-exp V\n  determinant-mismatch V\n"
    "  itinerary WORD\n  crossings C\n  crossings-per-period V\n  stable yes|no\n"
    "  point k t iL vC\n";

// `required` only drops the brackets in the usage line; ParseCommandLine does not enforce it.
// ContinuePreamble and OrbitCheck test that the four options were given, so a new required option
// needs a test there too.
constexpr Accepted kContinueOptions[] = {{"--period", {}, Accepted::required},
                                         {"--param", {}, Accepted::required},
                                         {"--from", {}, Accepted::required},
                                         {"--to", {}, Accepted::required},
                                         {"--guess"},
                                         {"\n"},
                                         {"--max-step"},
                                         {"--phase"},
                                         {"--transient"},
                                         {"--periods"},
                                         {"\n"},
                                         {"--method", "analysis", Accepted::optional, "exact"},
                                         {"--circuit"},
                                         {"--set"},
                                         {"\n"},
                                         {"--output"},
                                         {"--png"},
                                         {"--svg"},
                                         {"--size", "analysis"},
                                         {"--quiet"},
                                         {"--threads", {}, Accepted::hidden}};

constexpr char kContinueHelp[] =
    "The branch of period-P orbits through the one `orbit` finds at NAME = A (L C R m1 m2\n"
    "E1 F w), followed to NAME = B by pseudo-arclength continuation in (iL, vC, NAME):\n"
    "steps of at most H (default 0.01), shortened where Newton's method struggles or the\n"
    "branch turns, so that folds are passed. Prints CSV\n"
    "value,iL,vC,multiplier1_re,multiplier1_im,multiplier2_re,multiplier2_im,stable,itinerary\n"
    "(the orbit's first point), the last row exactly at B; after the row it follows, each\n"
    "fold (a multiplier 1), period doubling (-1), Neimark-Sacker (a complex pair on the unit\n"
    "circle) and grazing (the itinerary changes) on the way, located to the rounding level:\n"
    "  # bifurcation fold|period-doubling|neimark-sacker|grazing NAME=VALUE\n"
    "(or `# bifurcation KIND before NAME=VALUE (not located)`, VALUE the next row's, when\n"
    "a point between fails to solve). A branch that cannot be followed to B ends with its\n"
    "rows so far and status 1. --png and --svg draw the branch (vC of each of the orbit's P\n"
    "points against NAME, stable solid, unstable dashed, each bifurcation marked with its\n"
    "kind and value), 800x500 unless --size says otherwise.\n";

// Checks shared by the periodic-orbit commands; the message, or empty.
std::string OrbitCheck(const AnalysisOptions& o, const char* command) {
  // The period itself cannot show whether it was typed, since orbitPeriod starts at 1; the list of
  // given options can.
  if (!Given(o, "--period")) return std::string(command) + " needs --period";
  if (o.method != Method::exact)
    return std::string(command) + " solves the exact flow's map only: --method exact";
  // A continued w is checked at both ends of its range, as a swept one is.
  if (std::string problem = FrequencyCheck(o.params, {&o.sweep}); !problem.empty())
    return problem;
  return SectionProblem(o.params, o.method, o.section);
}

// --periods changes its meaning here: it becomes `returns`, the number of samples after the
// transient among which the starting point is sought when there is no --guess.
OrbitSettings OrbitSettingsOf(const AnalysisOptions& o) {
  OrbitSettings settings;
  settings.period = o.orbitPeriod;
  settings.phase = o.section.phase;
  settings.transient = o.section.transient;
  settings.returns = o.section.periods;
  return settings;
}

}  // namespace

// A CommandLine holds only a span of its options, so the arrays above have to last as long as
// these two objects, as they do at namespace scope.
const CommandLine kOrbitLine = AnalysisLine("orbit", kOrbitOptions);
const CommandLine kContinueLine = AnalysisLine("continue", kContinueOptions);

std::optional<int> OrbitPreamble(const std::vector<std::string>& args, std::FILE* out,
                                 std::FILE* err, AnalysisOptions& o) {
  if (auto done = StartAnalysis(kOrbitLine, kOrbitHelp, args, out, err, o)) return done;
  if (std::string problem = OrbitCheck(o, "orbit"); !problem.empty()) return Fail(err, problem, 2);
  return std::nullopt;
}

int OrbitCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  AnalysisOptions o;
  if (auto done = OrbitPreamble(args, out, err, o)) return *done;

  const OrbitSettings settings = OrbitSettingsOf(o);
  CommandRun work;
  // Only the search for a starting sample has a length known beforehand: with the defaults and P =
  // 3 it is 200 + 100 + 3 = 303 periods. A guess skips that search, so no total is set and the
  // progress display is turned off below.
  if (!o.guess)
    work.SetTotal(settings.transient + settings.returns +
                  static_cast<std::uint64_t>(settings.period));
  std::optional<PeriodicOrbit> orbit;
  std::string failure;
  // The exception is caught inside the callback, so it does not pass through Run; `failure`
  // carries its text out.
  work.Run(err, !o.quiet && !o.guess, "periods", [&](const RunControl& control) {
    try {
      orbit = FindPeriodicOrbit(o.params, o.guess, settings, control);
    } catch (const std::runtime_error& e) {  // no convergence, a fault or a refused circuit
      failure = e.what();
    }
  });
  // The failure is tested first because it leaves `orbit` empty as well; an empty orbit without a
  // message means the run was cancelled.
  if (!failure.empty()) return Fail(err, failure, 1);
  if (!orbit) return Cancelled(err);
  // The output is opened only once there is an orbit, so a failed or cancelled search does not
  // reach it.
  CsvOutput text;
  std::string message;
  if (!text.Open(o.output, out, message)) return Fail(err, message, 1);
  text.Write(OrbitLines(*orbit));
  if (!text.Commit(message)) return Fail(err, message, 1);
  return 0;
}

std::optional<int> ContinuePreamble(const std::vector<std::string>& args, std::FILE* out,
                                    std::FILE* err, AnalysisOptions& o) {
  if (auto done = StartAnalysis(kContinueLine, kContinueHelp, args, out, err, o)) return done;
  // `sweep` has members for all three whether they were typed or not, so their presence is tested
  // by name.
  for (const char* needed : {"--param", "--from", "--to"})
    if (!Given(o, needed)) return Fail(err, std::string("continue needs ") + needed, 2);
  // Swept lets these two through as sweepable values, but the orbit is solved for its own state,
  // which the initial state does not enter.
  if (o.paramName == "iL0" || o.paramName == "vC0")
    return Fail(err, "the orbits do not depend on " + o.paramName + ": continue over another value",
                2);
  if (std::string problem = OrbitCheck(o, "continue"); !problem.empty())
    return Fail(err, problem, 2);
  if (!Given(o, "--png") && !Given(o, "--svg") && Given(o, "--size"))
    return Fail(err, "--size goes with --png or --svg", 2);
  return std::nullopt;
}

int ContinueCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  AnalysisOptions o;
  if (auto done = ContinuePreamble(args, out, err, o)) return *done;

  ContinuationSettings settings;
  settings.orbit = OrbitSettingsOf(o);
  settings.from = o.sweep.from;
  settings.to = o.sweep.to;
  settings.maxStep = o.maxStep;
  std::string message;
  CheckedTargets pictures;  // written after the work, checked before it
  if (!pictures.Check({&o.png, &o.svg}, message)) return Fail(err, message, 1);
  CommandRun work;
  Branch branch;
  std::string failure;
  // No total is set: how many points lead to B depends on the step lengths chosen on the way.
  work.Run(err, !o.quiet, "points", [&](const RunControl& control) {
    try {
      branch = ContinueBranch(o.params, o.sweep.param, o.guess, settings, control);
    } catch (const std::runtime_error& e) {  // no first orbit, a fault or a refused circuit
      failure = e.what();
    }
  });
  if (!failure.empty()) return Fail(err, failure, 1);
  CsvOutput csv;
  if (!csv.Open(o.output, out, message)) return Fail(err, message, 1);
  csv.Write(kBranchColumns);
  // `next` moves through the bifurcations once while the points go by, so they must be sorted by
  // `after`; one out of order would hold back those behind it. With three points and `after`
  // values 0, 1, 1, the output is row 0, one bifurcation, row 1, two bifurcations, row 2.
  std::size_t next = 0;
  for (std::size_t i = 0; i < branch.points.size(); ++i) {
    csv.Write(BranchRow(branch.points[i]));
    for (; next < branch.bifurcations.size() && branch.bifurcations[next].after == i; ++next)
      csv.Write(BifurcationLine(branch.bifurcations[next], o.paramName));
  }
  if (!csv.Commit(message)) return Fail(err, message, 1);
  // Tested only after the commit, so a cancelled run still keeps the rows computed so far; its
  // pictures are not drawn.
  if (branch.end == RunEnd::stopped) return Cancelled(err);
  // A branch that ends early is drawn as far as it goes.
  if ((!o.png.empty() || !o.svg.empty()) && !WriteBranchPictures(o, branch, message))
    return Fail(err, message, 1);
  // The rows and pictures are already written here; the early end only changes the status and adds
  // a message. A stop reason has to come with at least one point, since back() needs one.
  if (!branch.stop.empty()) {
    std::string value;
    AppendNumber(value, branch.points.back().value);
    return Fail(err, "the branch ends at " + o.paramName + "=" + value + ": " + branch.stop, 1);
  }
  return 0;
}

}  // namespace chua::cli
