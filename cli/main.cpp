#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Commands.h"

namespace {

constexpr char kUsage[] =
    "usage: chua-sim COMMAND [OPTIONS]\n"
    "Headless companion of the Chua circuit simulator.\n"
    "commands:\n"
    "  run    run the circuit and print its states as CSV\n"
    "  info   print the parameters, time base and prepared trapezoid systems\n"
    "Each command takes --help.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string_view command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "run") return chua::cli::RunCommand(args, stdout, stderr);
  if (command == "info") return chua::cli::InfoCommand(args, stdout, stderr);
  std::fprintf(stderr, "chua-sim: unknown command '%s'\n", argv[1]);
  return 2;
}
