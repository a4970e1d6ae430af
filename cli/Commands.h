#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/Options.h"

namespace chua::cli {

// Each command's options (see CommandLine), in its usage line's order.
extern const CommandLine kRunLine, kInfoLine, kPlotLine, kSaveLine, kDiodeLine;

// Each command takes the arguments after its own name and returns the exit status:
// 0 done, 1 an arithmetic, set-up or file error (after printing what was computed), 2 usage.
// Its preamble is the part that only reads the arguments (and a --circuit file) and writes
// nothing but --help or a refusal; it returns the status when the command ends there, or
// nothing when the command would go on with `options`.
int RunCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
std::optional<int> RunPreamble(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                               Options& options);
int InfoCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
std::optional<int> InfoPreamble(const std::vector<std::string>& args, std::FILE* out,
                                std::FILE* err, Options& options);
int PlotCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
std::optional<int> PlotPreamble(const std::vector<std::string>& args, std::FILE* out,
                                std::FILE* err, Options& options);
// `save FILE`: the ten circuit values as the program's "Salvar" writes them.
int SaveCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
std::optional<int> SavePreamble(const std::vector<std::string>& args, std::FILE* out,
                                std::FILE* err, Options& options);
// `diode --png FILE`: the main window's diode characteristic preview.
int DiodeCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
std::optional<int> DiodePreamble(const std::vector<std::string>& args, std::FILE* out,
                                 std::FILE* err, Options& options);

}  // namespace chua::cli
