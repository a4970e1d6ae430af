/*
 * Runs the section and lyapunov commands and holds the checks and messages that the analysis
 * commands share. A command's preamble parses the line into AnalysisOptions and refuses a bad
 * circuit or section; only then is the output opened and the computation started under CommandRun.
 * The section command writes its rows while the orbit runs, so a fault or a cancel still leaves
 * those already computed. The lyapunov command has nothing to write until its result is complete.
 * Refusals travel as text, empty meaning no objection, and become an exit status at the call to
 * Fail.
 */
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/OrbitDiagram.h"
#include "analysis/Period.h"
#include "cli/AnalysisCommands.h"
#include "cli/AnalysisOptions.h"
#include "cli/AnalysisOutput.h"
#include "cli/CommandRun.h"
#include "cli/CommandSupport.h"
#include "cli/Interrupt.h"
#include "io/AnalysisCsv.h"
#include "io/CircuitFile.h"
#include "io/OutputFile.h"
#include "model/FloatError.h"
#include "model/NumberText.h"
#include "model/TimeBase.h"

namespace chua::cli {
namespace {

constexpr Accepted kSectionOptions[] = {{"--method", "analysis"},
                                        {"--circuit"},
                                        {"\n"},
                                        {"--set"},
                                        {"--transient"},
                                        {"--periods"},
                                        {"\n"},
                                        {"--phase"},
                                        {"--output"},
                                        {"--quiet"},
                                        {"--threads", {}, Accepted::hidden}};

// The defaults are plain text here, not read from the option values, so both must change together.
// With w = 1.1, T is about 5.712: the default first row falls at t = 200·T, about 1142.4, and the
// last, k = 99, at 299·T, about 1707.9.
constexpr char kSectionHelp[] =
    "The stroboscopic section: after K transient source periods (default 200), the states\n"
    "at t = PHI/w + (K + k)·T for k = 0..N−1 (default 100), T = 2π/w, PHI in [0, 2π)\n"
    "(default 0). Prints CSV k,t,iL,vC. The exact method (the default) samples at these\n"
    "times exactly; with euler and trapezoid the samples are the grid\n"
    "states every (points − 1) steps (pontos, pct), t their accumulated time, and PHI is\n"
    "rounded to the nearest step. NAME and --circuit are as for `run`.\n";

// --precision and --max-periods take effect only when --periods is absent, since LyapunovPreamble
// copies the stopping rule into the section only then.
constexpr Accepted kLyapunovOptions[] = {
    {"--method", "analysis"}, {"--circuit"},     {"\n"},          {"--set"},
    {"--transient"},          {"--periods"},     {"\n"},          {"--precision"},
    {"--max-periods"},        {"--max-period"},  {"\n"},          {"--tolerance"},
    {"--output"},             {"--quiet"},       {"--threads", {}, Accepted::hidden}};

constexpr char kLyapunovHelp[] =
    "The two Lyapunov exponents of the driven circuit, per unit time, from the method's\n"
    "tangent map (default: the exact flow's)\n"
    "re-orthonormalised once per source period after K transient periods (default 200),\n"
    "the 95% half-width of lambda1 from batch means, and the section's period (the\n"
    "smallest p <= P, default 32, that every one of the last half of the samples (at most\n"
    "100000) returns to within X, default 1e-6, times the section's size), or none.\n"
    "The run stops once the half-width is at most R times |lambda1| (default 0.02),\n"
    "checked whenever one of its 20 to 40 batches is full (at least 100 periods), or\n"
    "after M periods (default 1000000), and says how many periods it took and whether\n"
    "R was met; --periods N runs exactly N periods instead, in 20 batches:\n"
    "  lambda1 V\n  lambda2 V\n  error V\n  period P|none\n"
    "  periods N\n  precision R met|not met   (these two without --periods)\n";

// Checks shared by the commands that compute sections; the message, or empty.
std::string SectionCheck(const AnalysisOptions& o) {
  // The frequency goes first because the section's times are multiples of 2π/w, which mean nothing
  // unless w is above 0.
  if (std::string problem = FrequencyCheck(o.params, {}); !problem.empty()) return problem;
  return SectionProblem(o.params, o.method, o.section);
}

}  // namespace

// The extern declaration in the header gives these constants external linkage; a namespace-scope
// const would otherwise be visible in this source alone.
const CommandLine kSectionLine = AnalysisLine("section", kSectionOptions);
const CommandLine kLyapunovLine = AnalysisLine("lyapunov", kLyapunovOptions);

// Refuses by throwing UsageError, which StartAnalysis turns into status 2 when it comes out of the
// parse.
void OneStandardOutput(const Options& o) {
  // One stream cannot carry two outputs: the rows go there unless --output names a file.
  const int onStandardOutput = int(o.output.empty()) + int(o.summary == kStandardOutputName) +
                               int(o.png == kStandardOutputName) +
                               int(o.svg == kStandardOutputName);
  // An empty --output counts as one use of the stream. So --png to standard output without
  // --output makes two and is refused, while the same line with rows sent to a named file makes
  // one and passes.
  if (onStandardOutput > 1)
    throw UsageError("only one output can go to standard output: name files for the others");
}

// Every value but shortRun gets the second text, Unresolved::no included, so callers test for no
// beforehand. 2^-40 is about 9.1e-13.
std::string UnresolvedReason(Exponents::Unresolved why) {
  return why == Exponents::Unresolved::shortRun
             ? "the periods cover less than the circuit's fastest time constant 1/|A|, in which "
               "the frame has not turned"
             : "the frame's growth stays below the 80-bit rounding (2^-40 a period)";
}

// The reason given is that of the first value alone; the others counted may have a different one.
std::string UnresolvedNote(std::uint64_t unresolved, std::uint64_t count, const std::string& first,
                           Exponents::Unresolved why) {
  return "lambda1 and lambda2 are nan for " + std::to_string(unresolved) + " of " +
         std::to_string(count) + " values, the first at " + first + ": " + UnresolvedReason(why);
}

std::string FrequencyCheck(const CircuitParams& p, std::initializer_list<const Sweep*> sweeps) {
  const long double w = SmallestValue(p, &CircuitParams::w, sweeps);
  // Testing the smallest w covers the circuit and all the sweeps at once. Written this way round,
  // the test also refuses a NaN, which compares false.
  if (w > 0.0L) return {};
  return "w must be above 0 for an analysis, not " + GeneralText(w);
}

std::optional<int> StartAnalysis(const CommandLine& line, const char* about,
                                 const std::vector<std::string>& args, std::FILE* out,
                                 std::FILE* err, AnalysisOptions& o) {
  try {
    // A parse that throws leaves o unassigned, so callers must not read it once a status comes
    // back.
    o = ParseCommandLine(line, args);
  } catch (const UsageError& e) {
    return Fail(err, e.what(), 2);
  } catch (const FileError& e) {
    return Fail(err, e.what(), 1);
  }
  if (o.help) {
    std::fputs(HelpText(line, about).c_str(), out);
    return 0;
  }
  return std::nullopt;
}

std::optional<int> SectionPreamble(const std::vector<std::string>& args, std::FILE* out,
                                   std::FILE* err, AnalysisOptions& o) {
  // The test is whether a status is present, not its value: the 0 returned after --help also ends
  // the command.
  if (auto done = StartAnalysis(kSectionLine, kSectionHelp, args, out, err, o)) return done;
  if (std::string problem = SectionCheck(o); !problem.empty()) return Fail(err, problem, 2);
  return std::nullopt;
}

int SectionCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  AnalysisOptions o;
  if (auto done = SectionPreamble(args, out, err, o)) return *done;

  CsvOutput csv;
  std::string message;
  if (!csv.Open(o.output, out, message)) return Fail(err, message, 1);
  csv.Write(kSectionColumns);
  CommandRun work;
  work.SetTotal(OrbitPeriods(o.section));
  RunEnd end = RunEnd::finished;
  std::string failure;
  // Progress is not shown when the rows go to a terminal, where the two would mix.
  work.Run(err, !o.quiet && !csv.IsTerminal(), "periods", [&](const RunControl& control) {
    try {
      end = RunOrbit(o.params, o.method, o.section, false, control,
                     [&](std::uint64_t k, const CircuitState& s) { csv.Write(SectionRow(k, s)); })
                .end;
    } catch (const std::runtime_error& e) {  // an arithmetic fault or a refused set-up
      // Keeping the message instead of letting the exception leave the callback lets the rows
      // written so far reach Commit below.
      failure = e.what();
    }
  });
  // Commit comes before the fault and cancel tests so that both keep their finished rows. If it
  // fails itself, its message is the one reported.
  if (!csv.Commit(message)) return Fail(err, message, 1);
  // Tested before end, which still says finished when RunOrbit has thrown.
  if (!failure.empty()) return Fail(err, failure, 1);
  if (end == RunEnd::stopped) return Cancelled(err);
  return 0;
}

std::optional<int> LyapunovPreamble(const std::vector<std::string>& args, std::FILE* out,
                                    std::FILE* err, AnalysisOptions& o) {
  if (auto done = StartAnalysis(kLyapunovLine, kLyapunovHelp, args, out, err, o)) return done;
  // Set before SectionCheck, so that the section is checked with the rule it will run under. The
  // same field later decides whether the periods and precision lines are printed.
  if (!Given(o, "--periods")) o.section.rule = o.rule;
  if (std::string problem = SectionCheck(o); !problem.empty()) return Fail(err, problem, 2);
  return std::nullopt;
}

int LyapunovCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  AnalysisOptions o;
  if (auto done = LyapunovPreamble(args, out, err, o)) return *done;

  // The target is checked before the work; the text is written after it.
  CsvOutput csv;
  std::string message;
  if (!csv.Open(o.output, out, message)) return Fail(err, message, 1);
  CommandRun work;
  work.SetTotal(OrbitPeriods(o.section));
  const std::optional<CircuitResult> result =
      work.Run(err, !o.quiet, "periods", [&](const RunControl& control) {
        return AnalyseCircuit(o.params, o.method, o.section, o.period, control, nullptr,
                              kPeriodTail);
      });
  // No result means the run was stopped. Nothing has been written by then, so there is nothing to
  // commit.
  if (!result) return Cancelled(err);
  if (!result->fault.empty()) return Fail(err, result->fault, 1);
  // Unresolved exponents are NaN, so the command fails with the reason rather than print them. The
  // message gives the period's length, about 5.71 time units for w = 1.1, to show how little time
  // was covered.
  if (result->exponents.unresolved != Exponents::Unresolved::no)
    return Fail(err,
                "lambda1 and lambda2 cannot be given: " +
                    std::to_string(result->exponents.periods) +
                    " periods of " + GeneralText(kTwoPi / o.params.w) + " time units are too " +
                    "short: " + UnresolvedReason(result->exponents.unresolved),
                1);
  // The precision line added under a rule repeats the target asked for, not the precision reached;
  // missing it still ends with status 0.
  csv.Write(ExponentLines(*result));
  if (o.section.rule)
    csv.Write("periods " + std::to_string(result->exponents.periods) + "\nprecision " +
              GeneralText(o.section.rule->precision) +
              (result->exponents.ruleMet ? " met\n" : " not met\n"));
  if (!csv.Commit(message)) return Fail(err, message, 1);
  return 0;
}

}  // namespace chua::cli
