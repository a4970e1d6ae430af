#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/OutputFile.h"

namespace chua::cli {

// Where a command's text goes: standard output (no name, or "-"), or the file of --output,
// which takes its name only when complete. A failed write is kept, not thrown, so that the command can stop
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

// The targets of outputs that are written only after the work (pictures), checked before it
// and held until the command ends: a pipe or a device stays open in the meantime, so that a
// program reading it sees its end only once the output is written.
class CheckedTargets {
 public:
  // Checks every non-empty path but standard output's; false with the failure text of the
  // first that cannot be written.
  bool Check(std::initializer_list<const std::string*> paths, std::string& message);

 private:
  std::vector<std::unique_ptr<OutputFile>> held_;
};

}  // namespace chua::cli
