#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "CircuitFile.h"
#include "Commands.h"
#include "model/Version.h"

namespace {

constexpr char kDescription[] = "Headless companion of the Chua circuit simulator.";

constexpr char kSynopsis[] =
    "usage: chua-sim COMMAND [OPTIONS]\n"
    "       chua-sim --version\n";

constexpr char kCommands[] =
    "commands:\n"
    "  run    run the circuit and print its states as CSV\n"
    "  info   print the parameters, time base and prepared trapezoid systems\n"
    "  plot   draw a plot window's picture of a run into a PNG file\n"
    "  save   write the circuit values to a circuit file (.cha)\n"
    "  diode  draw the diode characteristic preview into a PNG file\n"
    "run, info, plot and diode take --circuit FILE: start from a circuit file's values.\n"
    "Each command takes --help.\n";

void PrintUsage(std::FILE* out) {
  std::fprintf(out, "%s%s\n%s", kSynopsis, kDescription, kCommands);
}

void PrintVersion() {
  std::printf(
      "chua-sim %s\n%s\n"
      "License %s: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl-3.0.html>.\n"
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n",
      chua::kVersion, kDescription, chua::kLicence);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  const std::string_view command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "--help" || command == "-h" || command == "help") {
    PrintUsage(stdout);
    return 0;
  }
  if (command == "--version") {
    PrintVersion();
    return 0;
  }
  // A circuit file named by --circuit that cannot be read ends any command this way.
  try {
    if (command == "run") return chua::cli::RunCommand(args, stdout, stderr);
    if (command == "info") return chua::cli::InfoCommand(args, stdout, stderr);
#ifdef CHUA_SIM_PLOT
    if (command == "save") return chua::cli::SaveCommand(args, stdout, stderr);
    if (command == "plot") return chua::cli::PlotCommand(args, stdout, stderr);
    if (command == "diode") return chua::cli::DiodeCommand(args, stdout, stderr);
#endif
  } catch (const chua::FileError& e) {
    std::fprintf(stderr, "chua-sim: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "chua-sim: unknown command '%s'\n", argv[1]);
  return 2;
}
