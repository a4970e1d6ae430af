#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Options.h"

namespace chua::cli {

// Prints `chua-sim: <message>` on `err` and returns `status`.
int Fail(std::FILE* err, std::string_view message, int status);

// The preamble every command shares: parses `args` as `line` says and expects exactly
// `positionals` plain arguments (`missing` is the message when they are not given); --help
// prints the usage lines and `about`. Returns the exit status when the command is already over:
// 0 after --help, 2 for a usage error, 1 when a --circuit file cannot be read; otherwise
// nothing, and `options` holds the result.
std::optional<int> StartCommand(const CommandLine& line, const char* about,
                                const std::vector<std::string>& args, std::FILE* out,
                                std::FILE* err, Options& options, std::size_t positionals = 0,
                                const char* missing = "");

// The whole --help text of `line`: its usage lines, then `about`.
std::string HelpText(const CommandLine& line, const char* about);

}  // namespace chua::cli
