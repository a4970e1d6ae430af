/*
 * Gives the commands a common start and a common way to refuse. StartCommand parses into the
 * caller's options, answers --help and counts the plain arguments; its refusals go through Fail,
 * whose return value is the exit status.
 */
#include "cli/CommandSupport.h"

#include "io/CircuitFile.h"
#include "io/Quoted.h"
#include "model/FloatError.h"

namespace chua::cli {

int Fail(std::FILE* err, std::string_view message, int status) {
  // The model's set-up refusals carry the windows' Portuguese; the command line speaks English.
  const std::string text = CommandLineText(message);
  std::fprintf(err, "chua-sim: %.*s\n", static_cast<int>(text.size()), text.data());
  return status;
}

std::string HelpText(const CommandLine& line, const char* about) {
  return UsageLines(line) + about;
}

std::optional<int> StartCommand(const CommandLine& line, const char* about,
                                const std::vector<std::string>& args, std::FILE* out,
                                std::FILE* err, Options& options, std::size_t positionals,
                                const char* missing) {
  try {
    options = ParseCommandLine(line, args);
  } catch (const UsageError& e) {
    return Fail(err, e.what(), 2);
  } catch (const FileError& e) {
    return Fail(err, e.what(), 1);
  }
  // Help is answered before the arguments are counted, so `save --help` needs no FILE.
  if (options.help) {
    std::fputs(HelpText(line, about).c_str(), out);
    return 0;
  }
  // With one argument expected and `a b` given, positional[1] is quoted: b, the first one too
  // many.
  if (options.positional.size() > positionals)
    return Fail(err, "unexpected argument " + Quoted(options.positional[positionals]), 2);
  if (options.positional.size() < positionals) return Fail(err, missing, 2);
  return std::nullopt;
}

}  // namespace chua::cli
