/*
 * Runs the circuit for `run` and reports its set-up for `info`. Each command first calls its
 * preamble, which fills the options or ends the command with a status. RunCommand then opens the
 * output, lets CommandRun drive WriteRunCsv, finishes the output and only then settles the exit
 * status. InfoCommand computes and prints step by step, so an error midway leaves the earlier
 * items on `out`.
 */
#include "cli/Commands.h"

#include <unistd.h>

#include <cinttypes>
#include <optional>

#include "cli/CommandOutput.h"
#include "cli/CommandRun.h"
#include "cli/CommandSupport.h"
#include "cli/Interrupt.h"
#include "cli/Options.h"
#include "io/RunCsv.h"
#include "model/Cosine.h"
#include "model/Exact.h"
#include "model/Method.h"
#include "model/Params.h"
#include "model/Trapezoid.h"

namespace chua::cli {
namespace {

constexpr Accepted kRunOptions[] = {{"--method"}, {"--circuit"}, {"\n"}, {"--set"},  {"--every"},
                                    {"--output"}, {"--header"},  {"\n"}, {"--quiet"}};

constexpr char kRunHelp[] =
    "Runs the circuit from its initial state to the end time and prints CSV\n"
    "(step,t,iL,vC,vin): step 0, every N-th step (default 1) and the final step, each\n"
    "value with 21 significant digits. The exact method solves the circuit in closed\n"
    "form piece by piece and gives its states on the Euler grid, t = k·dt (k·dt rounded\n"
    "once). NAME is one of L C R m1 m2 E1 F w iL0 vC0 vmax imax ciclos pontos pct;\n"
    "unset values take the program's start-up values, or those of the circuit file given\n"
    "with --circuit (every --set applies on top of it).\n"
    "--header first writes one `# NAME VALUE` line for each of the fifteen values, then\n"
    "`# method M` and `# every N`: all that the run needs to be repeated.\n"
    "A long run shows its progress on standard error when that is a terminal and the\n"
    "rows go elsewhere (--quiet: never). Ctrl-C stops the run after a whole row, prints\n"
    "the last state computed and exits with status 130.\n";

constexpr Accepted kInfoOptions[] = {{"--circuit"}, {"--set"}};

constexpr char kInfoHelp[] =
    "Prints the parameters, the time base, the step counts of both runs and the three\n"
    "prepared trapezoid systems, one item per line; then each diode piece's eigenvalues\n"
    "and the unforced circuit's equilibrium when it lies in that piece.\n";

}  // namespace

const CommandLine kRunLine{.command = "run", .options = kRunOptions};
const CommandLine kInfoLine{.command = "info", .options = kInfoOptions};

namespace {

// One value with enough digits to recover it exactly, whatever the C locale.
void PutValue(std::FILE* out, long double v) { std::fputs(ValueText(v).c_str(), out); }

}  // namespace

std::optional<int> RunPreamble(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                               Options& options) {
  return StartCommand(kRunLine, kRunHelp, args, out, err, options);
}

int RunCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  Options options;
  if (auto done = RunPreamble(args, out, err, options)) return *done;

  // Opened before the run, so that a target that cannot be written is refused before a long
  // computation starts. The optional lets the object be built inside the try and live on after it.
  std::optional<CommandOutput> output;
  try {
    output.emplace(out, options.output);
  } catch (const FileError& e) {
    return Fail(err, CommandOutput::FailureText(options.output, e.what()), 1);
  }
  // The stream goes on using this buffer after setvbuf returns, so it must not live on the stack.
  // It holds 65536 bytes.
  static char buffer[1 << 16];
  if (options.output.empty()) std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
  // The result can be ignored: a failure is kept in the output, so the first row's Write returns
  // false and requests the stop.
  if (options.header) output->Write(RunCsvHeader(options.params, options.method, options.every));

  CommandRun work;
  int status = 0;
  std::string failure;
  // Rows on the terminal would tear the bar apart.
  const bool rowsOnTerminal = options.output.empty() && isatty(fileno(out));
  // Errors are caught inside the callback and kept in `failure`, so that the rows already written
  // are still finished and the message is printed once the bar is gone.
  work.Run(err, !options.quiet && !rowsOnTerminal, "steps", [&](const RunControl& control) {
    try {
      // A failed write ends the run: nothing more could be kept.
      const RunEnd end = WriteRunCsv(options.params, options.method, options.every, control,
                                     [&](std::string_view line) {
                                       if (!output->Write(line)) work.RequestStop();
                                     });
      // A failed write uses the same stop flag as Ctrl-C, so it can end here with 130 as well. The
      // test of `written` further down comes before the one for 130 and turns that case into
      // status 1.
      if (end == RunEnd::stopped) status = 130;
    } catch (const std::runtime_error& e) {
      failure = e.what();
      status = 1;
    }
  });
  // A stopped or failed run is still a whole file.
  const bool written = output->Finish();
  if (options.output.empty()) std::setvbuf(out, nullptr, _IOFBF, BUFSIZ);
  // The order decides what is reported. A run error is printed first, and a write failure after
  // it, so both can appear; a cancelled run is announced only when the output was written. With a
  // run error and a good output, the last line returns the 1.
  if (status == 1) Fail(err, failure, 1);
  if (!written) return Fail(err, output->failure(), 1);
  if (status == 130) return Cancelled(err);
  return status;
}

std::optional<int> InfoPreamble(const std::vector<std::string>& args, std::FILE* out,
                                std::FILE* err, Options& options) {
  return StartCommand(kInfoLine, kInfoHelp, args, out, err, options);
}

int InfoCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  Options options;
  if (auto done = InfoPreamble(args, out, err, options)) return *done;

  CircuitParams p = options.params;
  auto item = [&](std::string_view name, long double v) {
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(out, "%.*s ", static_cast<int>(name.size()), name.data());
    PutValue(out, v);
    std::fputc('\n', out);
  };
  auto steps = [&](const std::string& name, const TimeBase& tb) {
    const std::optional<std::uint64_t> n = StepCount(tb);
    if (n)
      std::fprintf(out, "%s %" PRIu64 "\n", name.c_str(), *n);
    else
      std::fprintf(out, "%s never\n", name.c_str());
  };
  try {
    for (const ParamInfo& param : kParams) item(param.name, p.*param.member);
    TimeBase base;
    // The period comes first because both the end time and each method's step are computed from
    // it. Printing each item as soon as it is known keeps it on `out` if a later call throws.
    base.period = SourcePeriod(p);
    item("period", base.period);
    base.tmax = EndTime(base.period, p);
    item("tmax", base.tmax);
    // Each method's step and step count, in the methods' order.
    TimeBase trapezoid;
    for (const MethodInfo& method : kMethods) {
      if (!method.fixedStep) continue;  // the exact solution runs on the Euler grid
      // A copy for each method: period and end time are shared, while dt comes from that method's
      // own number of points.
      TimeBase tb = base;
      tb.dt = TimeStep(base.period, p.*method.points);
      item("dt_" + std::string(method.name), tb.dt);
      steps("steps_" + std::string(method.name), tb);
      // PrepareTrapezoid needs the trapezoid's own dt after the loop, and `base` is never given
      // one.
      if (method.id == Method::trapezoid) trapezoid = tb;
    }
    std::fprintf(out, "cosine %s\n", CosineKind());

    const TrapezoidSolver solver = PrepareTrapezoid(p, trapezoid);
    // The index s picks the name, the prepared system and the spectrum alike, so this order has to
    // match theirs.
    const char* pieces[] = {"Lower", "Central", "Upper"};
    for (int s = 0; s < 3; ++s) {
      const SegmentSystem& sys = solver.systems[s];
      auto element = [&](const char* name, const Float48& f) {
        std::fprintf(out, "%s %s", pieces[s], name);
        for (std::uint8_t byte : f.bytes) std::fprintf(out, " %02X", byte);
        std::fputc(' ', out);
        PutValue(out, FromFloat48(f));
        std::fputc('\n', out);
      };
      element("A11", sys.A[0][0]);
      element("A12", sys.A[0][1]);
      element("A21", sys.A[1][0]);
      element("A22", sys.A[1][1]);
      element("b1", sys.b[0]);
      element("b2", sys.b[1]);
      element("M11", sys.M[0][0]);
      element("M12", sys.M[0][1]);
      element("M21", sys.M[1][0]);
      element("M22", sys.M[1][1]);
    }
    // The exact solution's pieces: eigenvalues of A_r as (real, imaginary) parts, and the
    // equilibrium of the circuit without its source when it lies in that piece.
    for (int s = 0; s < 3; ++s) {
      const PieceSpectrum spectrum = SpectrumOf(p, s);
      auto piece = [&](const char* name, long double v) {
        std::fprintf(out, "%s %s ", pieces[s], name);
        PutValue(out, v);
        std::fputc('\n', out);
      };
      piece("eigenvalue1_re", spectrum.re[0]);
      piece("eigenvalue1_im", spectrum.im[0]);
      piece("eigenvalue2_re", spectrum.re[1]);
      piece("eigenvalue2_im", spectrum.im[1]);
      // A piece without an equilibrium has four lines here, one with it has six.
      if (spectrum.hasEquilibrium) {
        piece("equilibrium_iL", spectrum.iL);
        piece("equilibrium_vC", spectrum.vC);
      }
    }
  } catch (const std::runtime_error& e) {
    // Pushes out the items already printed before the message, so that they come first when both
    // streams go to the same terminal.
    std::fflush(out);
    return Fail(err, e.what(), 1);
  }
  return 0;
}

}  // namespace chua::cli
