#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/PeriodicOrbit.h"
#include "cli/AnalysisCommands.h"
#include "cli/AnalysisOptions.h"
#include "cli/AnalysisOutput.h"
#include "cli/CommandSupport.h"
#include "cli/Interrupt.h"
#include "cli/TerminalProgress.h"
#include "io/OrbitText.h"

namespace chua::cli {
namespace {

constexpr char kOrbitHelp[] =
    "usage: chua-sim orbit --period P [--guess IL VC] [--phase PHI] [--transient K]\n"
    "                      [--periods N] [--method exact] [--circuit FILE]\n"
    "                      [--set NAME=VALUE]... [--output FILE] [--quiet]\n"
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

}  // namespace

std::optional<int> OrbitPreamble(const std::vector<std::string>& args, std::FILE* out,
                                 std::FILE* err, AnalysisOptions& o) {
  if (auto done = StartAnalysis(args, {"--period", "--guess", "--phase", "--transient", "--periods"},
                                kOrbitHelp, out, err, o))
    return done;
  if (!Given(o, "--period")) return Fail(err, "orbit needs --period", 2);
  if (o.method != Method::exact)
    return Fail(err, "orbit solves the exact flow's map only: --method exact", 2);
  if (std::string problem = SectionProblem(o.params, o.method, o.section); !problem.empty())
    return Fail(err, problem, 2);
  return std::nullopt;
}

int OrbitCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  AnalysisOptions o;
  if (auto done = OrbitPreamble(args, out, err, o)) return *done;

  OrbitSettings settings;
  settings.period = o.orbitPeriod;
  settings.phase = o.section.phase;
  settings.transient = o.section.transient;
  settings.returns = o.section.periods;
  StopFlag stop;
  Progress progress;
  if (!o.guess)
    progress.SetTotal(settings.transient + settings.returns +
                      static_cast<std::uint64_t>(settings.period));
  const InterruptScope interrupt(stop);
  std::optional<PeriodicOrbit> orbit;
  {
    const TerminalProgress bar(progress, err, !o.quiet && !o.guess, "periods");
    try {
      orbit = FindPeriodicOrbit(o.params, o.guess, settings, {&stop, &progress});
    } catch (const std::runtime_error& e) {  // no convergence, a fault or a refused circuit
      return Fail(err, e.what(), 1);
    }
  }
  if (!orbit) return Cancelled(err);
  CsvOutput text;
  std::string message;
  if (!text.Open(o.output, out, message)) return Fail(err, message, 1);
  text.Write(OrbitLines(*orbit));
  if (!text.Commit(message)) return Fail(err, message, 1);
  return 0;
}

}  // namespace chua::cli
