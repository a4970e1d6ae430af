// The command lines of `plot`, `save` and `diode`, read without Qt: the program checks them
// before it opens the picture plug-in, and the plug-in's commands read them the same way.
#include <optional>
#include <string>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/Options.h"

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

// The circuit file to read is called IN, as in the help text, to keep it apart from FILE, the file
// to write.
constexpr Accepted kSaveOptions[] = {{"--circuit", {}, Accepted::optional, "IN"}, {"--set"}};

constexpr char kSaveHelp[] =
    "Writes the ten circuit values (L C R m1 m2 E1 F iL0 vC0 w) to FILE as the program's\n"
    "\"Salvar\" does: the start-up values, or those of the circuit file IN, with every\n"
    "--set applied on top. An existing FILE is replaced only once the new one is complete.\n";

constexpr Accepted kDiodeOptions[] = {
    {"--set"}, {"--circuit"}, {"--size"}, {"--png", {}, Accepted::required}};

constexpr char kDiodeHelp[] =
    "Draws the main window's diode characteristic preview (233x233 unless told) from\n"
    "vmax, imax, R, m1, m2 and E1, and writes it as PNG. On an arithmetic error the\n"
    "picture drawn up to it is written all the same and the status is 1.\n";

}  // namespace

const CommandLine kPlotLine{.command = "plot", .options = kPlotOptions};

std::optional<int> PlotPreamble(const std::vector<std::string>& args, std::FILE* out,
                                std::FILE* err, Options& options) {
  // The test asks whether there is a status, not whether it is nonzero: --help gives an optional
  // holding 0, which also ends the command here.
  if (auto done = StartCommand(kPlotLine, kPlotHelp, args, out, err, options)) return done;
  // Tested after StartCommand, so that `plot --help` works without a PNG name.
  if (options.png.empty()) return Fail(err, "plot needs --png FILE", 2);
  return std::nullopt;
}

// The word fields serve the usage text and the shell completion. They do not restrict the name in
// SavePreamble, which tests only that it is not empty.
const CommandLine kSaveLine{.command = "save",
                            .words = "FILE",
                            .options = kSaveOptions,
                            .wordCompletion = Completion::files,
                            .wordExtension = "cha"};
const CommandLine kDiodeLine{.command = "diode", .options = kDiodeOptions};

std::optional<int> SavePreamble(const std::vector<std::string>& args, std::FILE* out,
                                std::FILE* err, Options& options) {
  // The 1 asks for exactly one plain argument: `save` alone gets "save needs FILE", and `save a b`
  // is refused at b.
  if (auto done = StartCommand(kSaveLine, kSaveHelp, args, out, err, options, 1, "save needs FILE"))
    return done;
  // front() is valid because StartCommand goes on only with exactly one plain argument. An empty
  // string counts as one, as in `save ""`, so it needs this test of its own.
  if (options.positional.front().empty()) return Fail(err, "save needs a file name", 2);
  return std::nullopt;
}

std::optional<int> DiodePreamble(const std::vector<std::string>& args, std::FILE* out,
                                 std::FILE* err, Options& options) {
  if (auto done = StartCommand(kDiodeLine, kDiodeHelp, args, out, err, options)) return done;
  // The size has no such test, since DiodeCommand falls back on kDiodePreviewSize, but there is no
  // default name for the picture.
  if (options.png.empty()) return Fail(err, "diode needs --png FILE", 2);
  return std::nullopt;
}

}  // namespace chua::cli
