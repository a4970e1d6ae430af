#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandOutput.h"
#include "cli/CommandTable.h"
#include "io/CircuitFile.h"
#include "io/Quoted.h"
#include "model/Version.h"

namespace {

constexpr char kDescription[] = "Headless companion of the Chua circuit simulator.";

// The usage text, with one line for each command of the table.
std::string Usage() {
  std::size_t width = 0;
  for (const chua::cli::CommandInfo& c : chua::cli::Commands())
    width = std::max(width, c.name.size());
  std::string text =
      "usage: chua-sim COMMAND [OPTIONS]\n"
      "       chua-sim --version\n";
  text += kDescription;
  text += "\ncommands:\n";
  for (const chua::cli::CommandInfo& c : chua::cli::Commands()) {
    text += "  ";
    text += c.name;
    text.append(width + 2 - c.name.size(), ' ');
    text += c.summary;
    text += '\n';
  }
  text +=
      "run, info, plot and diode take --circuit FILE: start from a circuit file's values.\n"
      "Each command takes --help.\n";
  return text;
}

void PrintVersion() {
  std::printf(
      "chua-sim %s\n%s\n"
      "License %s: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl-3.0.html>.\n"
      "This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n",
      chua::kVersion, kDescription, chua::kLicence);
}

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
    if (const chua::cli::CommandInfo* c = chua::cli::CommandNamed(command))
      return c->run(args, stdout, stderr);
  } catch (const chua::FileError& e) {
    std::fprintf(stderr, "chua-sim: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "chua-sim: unknown command %s\n", chua::Quoted(command).c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A limit on file sizes then fails a write, which is reported, instead of killing.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc < 2) {
    std::fputs(Usage().c_str(), stderr);
    return 2;
  }
  const std::string_view command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(Usage().c_str(), stdout);
    return CheckStandardOutput(0);
  }
  if (command == "--version") {
    PrintVersion();
    return CheckStandardOutput(0);
  }
  return CheckStandardOutput(RunNamedCommand(command, args));
}
