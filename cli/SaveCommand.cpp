#include <optional>
#include <string>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/Options.h"
#include "io/CircuitFile.h"

namespace chua::cli {
namespace {

constexpr char kSaveHelp[] =
    "usage: chua-sim save FILE [--circuit IN] [--set NAME=VALUE]...\n"
    "Writes the ten circuit values (L C R m1 m2 E1 F iL0 vC0 w) to FILE as the program's\n"
    "\"Salvar\" does: the start-up values, or those of the circuit file IN, with every\n"
    "--set applied on top. An existing FILE is replaced only once the new one is complete.\n";

}  // namespace

std::optional<int> SavePreamble(const std::vector<std::string>& args, std::FILE* out,
                                std::FILE* err, Options& options) {
  if (auto done =
          StartCommand(args, {"--set"}, kSaveHelp, out, err, options, 1, "save needs FILE"))
    return done;
  if (options.positional.front().empty()) return Fail(err, "save needs a file name", 2);
  return std::nullopt;
}

int SaveCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  Options options;
  if (auto done = SavePreamble(args, out, err, options)) return *done;
  try {
    WriteCircuitFile(options.positional.front(), CircuitFileValuesOf(options.params));
  } catch (const FileError& e) {
    return Fail(err, e.what(), 1);
  }
  return 0;
}

}  // namespace chua::cli
