#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "cli/AnalysisOptions.h"
#include "cli/CommandOutput.h"
#include "model/CircuitParams.h"

namespace chua::cli {

// Appends `v` with 21 significant digits (enough to recover the 80-bit value), as "%.21Lg"
// writes it in the C locale, whatever the locale.
void AppendNumber(std::string& text, long double v);
void AppendNumber(std::string& text, std::uint64_t v);

// Every setting that shapes the result of `command`'s output `part` ("rows" or "summary"):
// the circuit's fifteen values, the method and the analysis settings. Two shards merge only
// when their descriptions are the same.
std::string RunDescription(std::string_view command, std::string_view part,
                           const AnalysisOptions& o);

// Where a command's CSV goes: standard output, or a file that takes its name only once all of
// it is written.
class CsvOutput {
 public:
  // Opens `path` (empty: `standardOutput`); false with a message when it cannot.
  bool Open(const std::string& path, std::FILE* standardOutput, std::string& message);
  void Write(std::string_view text) { output_->Write(text); }
  // Finishes the output; false with a message when a write failed.
  bool Commit(std::string& message);
  // Whether the rows go to a terminal.
  bool IsTerminal() const;

 private:
  std::optional<CommandOutput> output_;
  std::FILE* standardOutput_ = nullptr;
  bool toFile_ = false;
};

}  // namespace chua::cli
