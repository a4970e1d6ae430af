#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace chua::cli {

// Each command takes the arguments after its own name and returns the exit status:
// 0 done, 1 an arithmetic, set-up or file error (after printing what was computed), 2 usage.
int RunCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
int InfoCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
int PlotCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
// `save FILE`: the ten circuit values as the program's "Salvar" writes them.
int SaveCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
// `diode --png FILE`: the main window's diode characteristic preview.
int DiodeCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace chua::cli
