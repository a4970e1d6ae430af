#include <QColor>
#include <QImage>
#include <QString>

#include <exception>
#include <optional>
#include <string>

#include "cli/CommandOutput.h"
#include "cli/CommandRun.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/Interrupt.h"
#include "cli/OffscreenGui.h"
#include "cli/Options.h"
#include "render/Png.h"
#include "render/TraceInputs.h"
#include "render/TracePicture.h"

namespace chua::cli {
namespace {

constexpr Accepted kPlotOptions[] = {
    {"--method"},  {"--circuit"}, {"\n"},      {"--set"},
    {"--x"},       {"--y"},       {"--size"},  {"\n"},
    {"--listing"}, {"--color"},   {"--quiet"}, {"--png", {}, Accepted::required}};

constexpr char kPlotHelp[] =
    "Draws the picture that the Euler, the trapezoid or the exact solution's window shows\n"
    "after a run, and writes it as PNG. Q is one of tempo iL vC vin (defaults iL and vC);\n"
    "the size defaults to the window's plot area (358x326 for euler and exact, 359x327\n"
    "for trapezoid); the listing is\n"
    "on and the trace white unless told. On an arithmetic error the picture drawn up to\n"
    "it is written all the same and the status is 1. NAME and --circuit are as for `run`.\n"
    "A long run shows its progress on standard error when that is a terminal (--quiet:\n"
    "never); Ctrl-C stops it, writes the picture drawn so far and exits with status 130.\n";

}  // namespace

const CommandLine kPlotLine{.command = "plot", .options = kPlotOptions};

std::optional<int> PlotPreamble(const std::vector<std::string>& args, std::FILE* out,
                                std::FILE* err, Options& options) {
  if (auto done = StartCommand(kPlotLine, kPlotHelp, args, out, err, options)) return done;
  if (options.png.empty()) return Fail(err, "plot needs --png FILE", 2);
  return std::nullopt;
}

int PlotCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  Options options;
  if (auto done = PlotPreamble(args, out, err, options)) return *done;

  // A target that cannot be replaced is refused before any work.
  std::optional<OutputFile> png;
  try {
    png.emplace(options.png);
  } catch (const FileError& e) {
    return Fail(err, CommandOutput::FailureText(options.png, e.what()), 1);
  }
  StartOffscreenGui();
  QSize size = PlotArea(options.method);
  if (options.width > 0) size = QSize(options.width, options.height);

  TraceInputs inputs = ProgramTraceInputs(options.params, options.plotX, options.plotY);
  inputs.colour = QColor::fromRgb(options.colour);
  inputs.listing = options.listing;

  QImage picture = NewTracePicture(size);
  int status = 0;
  std::string failure;
  // Ctrl-C while the picture is being written only stops what is left of the run.
  CommandRun work;
  work.Run(err, !options.quiet, "steps", [&](const RunControl& control) {
    try {
      if (DrawTracePicture(picture, inputs, options.method, control) == RunEnd::stopped)
        status = 130;
    } catch (const std::exception& e) {
      failure = e.what();
      status = 1;
    }
  });
  try {
    WritePng(picture, *png);
  } catch (const FileError& e) {
    if (!failure.empty()) Fail(err, failure, 1);
    return Fail(err, CommandOutput::FailureText(options.png, e.what()), 1);
  }
  if (status == 130) return Cancelled(err);
  if (status != 0) return Fail(err, failure, status);
  return 0;
}

}  // namespace chua::cli
