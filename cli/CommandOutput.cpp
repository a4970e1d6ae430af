/*
 * Sends a command's text either to a stdio stream or to an OutputFile, and turns the first failure
 * into one kept text. Write and Finish both look at that text first, so after a failure nothing
 * more goes out and the file is dropped without a commit. The picture targets checked ahead of the
 * work use the same failure wording.
 */
#include "cli/CommandOutput.h"

#include <cerrno>

#include "io/FileError.h"

namespace chua::cli {

// "-" is turned into an empty path here, so file_ stays unset, and an unset file_ is what sends
// later writes to the stream.
CommandOutput::CommandOutput(std::FILE* out, const std::string& path)
    : out_(out), path_(path == kStandardOutputName ? std::string() : path) {
  if (!path_.empty()) file_.emplace(path_);
}

std::string CommandOutput::FailureText(const std::string& path, const std::string& reason) {
  return OutputFailureText(path, reason);
}

bool CheckedTargets::Check(std::initializer_list<const std::string*> paths, std::string& message) {
  for (const std::string* path : paths) {
    if (path->empty() || *path == kStandardOutputName) continue;
    try {
      held_.push_back(std::make_unique<OutputFile>(*path));
    } catch (const FileError& e) {
      message = OutputFailureText(*path, e.what());
      return false;
    }
  }
  return true;
}

void CommandOutput::Failed(const std::string& reason) {
  if (failure_.empty()) failure_ = FailureText(path_, reason);
  file_.reset();
}

bool CommandOutput::WriteStandard(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), out_) == text.size()) return true;
  Failed(FileErrorMessage(errno, ""));
  // Reported here, so not once more when the program ends.
  std::clearerr(out_);
  return false;
}

bool CommandOutput::Write(std::string_view text) {
  if (!failure_.empty()) return false;
  if (!file_) return WriteStandard(text);
  try {
    file_->Write(text);
    return true;
  } catch (const FileError& e) {
    Failed(e.what());
    return false;
  }
}

bool CommandOutput::Finish() {
  if (!failure_.empty()) return false;
  if (!file_) {
    // A flush can succeed although an earlier write to the stream failed, so the error flag is
    // tested too.
    if (std::fflush(out_) == 0 && !std::ferror(out_)) return true;
    Failed(FileErrorMessage(errno, ""));
    std::clearerr(out_);
    return false;
  }
  try {
    file_->Commit();
    return true;
  } catch (const FileError& e) {
    Failed(e.what());
    return false;
  }
}

}  // namespace chua::cli
