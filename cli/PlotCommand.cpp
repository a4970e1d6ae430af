#include <QColor>
#include <QImage>
#include <QString>

#include <exception>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/OffscreenGui.h"
#include "cli/Options.h"
#include "render/Png.h"
#include "render/TraceInputs.h"
#include "render/TracePicture.h"

namespace chua::cli {
namespace {

constexpr char kPlotHelp[] =
    "usage: chua-sim plot [--method euler|trapezoid] [--circuit FILE] [--set NAME=VALUE]...\n"
    "                     [--x Q] [--y Q] [--size WxH] [--listing on|off] [--color RRGGBB]\n"
    "                     --png FILE\n"
    "Draws the picture that the Euler or the trapezoid window shows after a run, and\n"
    "writes it as PNG. Q is one of tempo iL vC vin (defaults iL and vC); the size defaults\n"
    "to the window's plot area (358x326 for euler, 359x327 for trapezoid); the listing is\n"
    "on and the trace white unless told. On an arithmetic error the picture drawn up to\n"
    "it is written all the same and the status is 1. NAME and --circuit are as for `run`.\n";

}  // namespace

int PlotCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  Options options;
  if (auto done = StartCommand(
          args, {"--method", "--set", "--x", "--y", "--size", "--listing", "--color", "--png"},
          kPlotHelp, out, err, options))
    return *done;
  if (options.png.empty()) return Fail(err, "plot needs --png FILE", 2);

  StartOffscreenGui();
  // The window's designed plot area.
  QSize size = options.method == Integrator::euler ? QSize(358, 326) : QSize(359, 327);
  if (options.width > 0) size = QSize(options.width, options.height);

  TraceInputs inputs = ProgramTraceInputs(options.params, options.x, options.y);
  inputs.color = QColor::fromRgb(options.color);
  inputs.listing = options.listing;

  QImage picture = NewTracePicture(size);
  int status = 0;
  std::string failure;
  try {
    DrawTracePicture(picture, inputs, options.method);
  } catch (const std::exception& e) {
    failure = e.what();
    status = 1;
  }
  if (!SavePng(picture, options.png)) return Fail(err, "cannot write '" + options.png + "'", 1);
  if (status != 0) return Fail(err, failure, status);
  return 0;
}

}  // namespace chua::cli
