#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Options.h"

namespace chua::cli {

using CommandArgs = std::vector<std::string>;

// One chua-sim command: its name, its line in the usage text, the options it takes (which the
// completion and the option fuzzer read too), the whole command, and its preamble alone, which
// reads the arguments without doing any work (see Commands.h).
struct CommandInfo {
  std::string_view name;
  std::string_view summary;
  const CommandLine& line;
  int (*run)(const CommandArgs& args, std::FILE* out, std::FILE* err);
  std::optional<int> (*preamble)(const CommandArgs& args, std::FILE* out, std::FILE* err);
};

// Every command of this chua-sim, in the order of the usage text; the picture commands only
// where the pictures are built.
std::span<const CommandInfo> Commands();

// The command called `name`, or null.
const CommandInfo* CommandNamed(std::string_view name);

// The bash completion of these commands and their options (packaging/chua-sim.bash).
std::string BashCompletion();

// A command's preamble with the options it fills kept to itself.
template <class CommandOptions, std::optional<int> (*Preamble)(const CommandArgs&, std::FILE*,
                                                               std::FILE*, CommandOptions&)>
std::optional<int> PreambleAlone(const CommandArgs& args, std::FILE* out, std::FILE* err) {
  CommandOptions options;
  return Preamble(args, out, err, options);
}

}  // namespace chua::cli
