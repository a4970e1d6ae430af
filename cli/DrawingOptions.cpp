// The options of the commands that draw, read without Qt: the program checks them before it
// opens the picture plug-in, and the plug-in's commands read them the same way.
#include <optional>
#include <string>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/Options.h"

namespace chua::cli {
namespace {

constexpr char kPlotHelp[] =
    "usage: chua-sim plot [--method euler|trapezoid|exact] [--circuit FILE]\n"
    "                     [--set NAME=VALUE]... [--x Q] [--y Q] [--size WxH]\n"
    "                     [--listing on|off] [--color RRGGBB] [--quiet] --png FILE\n"
    "Draws the picture that the Euler, the trapezoid or the exact solution's window shows\n"
    "after a run, and writes it as PNG. Q is one of tempo iL vC vin (defaults iL and vC);\n"
    "the size defaults to the window's plot area (358x326 for euler and exact, 359x327\n"
    "for trapezoid); the listing is\n"
    "on and the trace white unless told. On an arithmetic error the picture drawn up to\n"
    "it is written all the same and the status is 1. NAME and --circuit are as for `run`.\n"
    "A long run shows its progress on standard error when that is a terminal (--quiet:\n"
    "never); Ctrl-C stops it, writes the picture drawn so far and exits with status 130.\n";

constexpr char kDiodeHelp[] =
    "usage: chua-sim diode [--set NAME=VALUE]... [--circuit FILE] [--size WxH] --png FILE\n"
    "Draws the main window's diode characteristic preview (233x233 unless told) from\n"
    "vmax, imax, R, m1, m2 and E1, and writes it as PNG. On an arithmetic error the\n"
    "picture drawn up to it is written all the same and the status is 1.\n";

}  // namespace

std::optional<int> PlotPreamble(const std::vector<std::string>& args, std::FILE* out,
                                std::FILE* err, Options& options) {
  if (auto done = StartCommand(
          args,
          {"--method", "--set", "--x", "--y", "--size", "--listing", "--color", "--png", "--quiet"},
          kPlotHelp, out, err, options))
    return done;
  if (options.png.empty()) return Fail(err, "plot needs --png FILE", 2);
  return std::nullopt;
}

std::optional<int> DiodePreamble(const std::vector<std::string>& args, std::FILE* out,
                                 std::FILE* err, Options& options) {
  if (auto done = StartCommand(args, {"--set", "--size", "--png"}, kDiodeHelp, out, err, options))
    return done;
  if (options.png.empty()) return Fail(err, "diode needs --png FILE", 2);
  return std::nullopt;
}

}  // namespace chua::cli
