#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "io/OutputFile.h"

namespace chua::cli {

// Where a command's text goes: standard output, or the file of --output, which takes its
// name only when complete. A failed write is kept, not thrown, so that the command can stop
// its work and report it; every later write is dropped.
class CommandOutput {
 public:
  // Standard output (`out`) when `path` is empty; otherwise the file, whose target is checked
  // at once (FileError, with the message of failure() when caught by the caller).
  CommandOutput(std::FILE* out, const std::string& path);

  // False once any write has failed.
  bool Write(std::string_view text);

  // Flushes standard output or commits the file; false when this or an earlier write failed,
  // and then an --output file stays as it was.
  bool Finish();

  // "cannot write 'FILE': <reason>" or "cannot write standard output: <reason>".
  const std::string& failure() const { return failure_; }

  // The failure text for `reason` met on `path` ("" for standard output).
  static std::string FailureText(const std::string& path, const std::string& reason);

 private:
  void Failed(const std::string& reason);
  bool WriteStandard(std::string_view text);

  std::FILE* out_;
  std::string path_;
  std::optional<OutputFile> file_;
  std::string failure_;
};

}  // namespace chua::cli
