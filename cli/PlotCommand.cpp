/*
 * Draws one run into an image in memory and writes it as a PNG. The run's outcome waits in
 * `status` and `failure` until the picture is written, so a stopped or failed run still leaves
 * what it had drawn.
 */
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

int PlotCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  Options options;
  if (auto done = PlotPreamble(args, out, err, options)) return *done;

  std::optional<OutputFile> png;
  if (auto done = StartPicture(options.png, err, png)) return *done;
  QSize size = PlotArea(options.method);
  // The method's own size holds unless a width was given.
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
      // Caught inside the callback, so that the code below still writes the picture.
      failure = e.what();
      status = 1;
    }
  });
  try {
    WritePng(picture, *png);
  } catch (const FileError& e) {
    // Both failures are reported, the run's first. A failed write gives status 1 even after a
    // stopped run.
    if (!failure.empty()) Fail(err, failure, 1);
    return Fail(err, CommandOutput::FailureText(options.png, e.what()), 1);
  }
  // 130 is the shell's status for Ctrl-C: 128 plus signal 2.
  if (status == 130) return Cancelled(err);
  if (status != 0) return Fail(err, failure, status);
  return 0;
}

}  // namespace chua::cli
