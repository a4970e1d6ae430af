#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/AnalysisCommands.h"
#include "cli/CommandOutput.h"
#include "cli/Commands.h"
#include "io/CircuitFile.h"

namespace {

constexpr char kUsage[] =
    "usage: chua-sim COMMAND [OPTIONS]\n"
    "Headless companion of the Chua circuit simulator.\n"
    "commands:\n"
    "  run    run the circuit and print its states as CSV\n"
    "  info   print the parameters, time base and prepared trapezoid systems\n"
    "  plot   draw a plot window's picture of a run into a PNG file\n"
    "  save   write the circuit values to a circuit file (.cha)\n"
    "  diode  draw the diode characteristic preview into a PNG file\n"
    "  section      the stroboscopic section of the circuit, as CSV\n"
    "  lyapunov     the two Lyapunov exponents and the period of the section\n"
    "  bifurcation  the orbit diagram over one circuit value (CSV, PNG, SVG)\n"
    "  plane        period and largest exponent over two circuit values (CSV, PNG, SVG)\n"
    "  merge        put the outputs of the shards of a bifurcation or plane run together\n"
    "run, info, plot and diode take --circuit FILE: start from a circuit file's values.\n"
    "Each command takes --help.\n";

// The command's status, made 1 with a message when its standard output could not be written
// out in full (a full disk, /dev/full): a script must not take a cut result for a whole one.
int CheckStandardOutput(int status) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::fprintf(
      stderr, "chua-sim: %s\n",
      chua::cli::CommandOutput::FailureText("", chua::FileErrorMessage(errno, "")).c_str());
  return 1;
}

int RunNamedCommand(std::string_view command, const std::vector<std::string>& args) {
  // A circuit file named by --circuit that cannot be read ends any command this way.
  try {
    if (command == "run") return chua::cli::RunCommand(args, stdout, stderr);
    if (command == "section") return chua::cli::SectionCommand(args, stdout, stderr);
    if (command == "lyapunov") return chua::cli::LyapunovCommand(args, stdout, stderr);
    if (command == "bifurcation") return chua::cli::BifurcationCommand(args, stdout, stderr);
    if (command == "plane") return chua::cli::PlaneCommand(args, stdout, stderr);
    if (command == "merge") return chua::cli::MergeCommand(args, stdout, stderr);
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
  std::fprintf(stderr, "chua-sim: unknown command '%.*s'\n", static_cast<int>(command.size()),
               command.data());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A limit on file sizes then fails a write, which is reported, instead of killing.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string_view command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return CheckStandardOutput(0);
  }
  return CheckStandardOutput(RunNamedCommand(command, args));
}
