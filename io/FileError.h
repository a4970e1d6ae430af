#pragma once

#include <stdexcept>
#include <string>

namespace chua {

// A file that cannot be read or written, carrying the exact text the user sees
// ("File not found", "Is a directory", "I/O error 28", ...).
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What stands at a name when it is not a regular file; reading and saving refuse it.
inline constexpr char kIsFolderMessage[] = "Is a directory";
inline constexpr char kIsPipeMessage[] = "Is a named pipe";
inline constexpr char kIsDeviceMessage[] = "Is a device";
inline constexpr char kIsSocketMessage[] = "Is a socket";
inline constexpr char kNotRegularMessage[] = "Not a regular file";
// A save to a named pipe that no program reads.
inline constexpr char kNoReaderMessage[] = "Named pipe without a reader";
// A link in a sticky folder anyone may write, owned neither by the user nor by the folder's
// owner: the kernel's rule for such folders forbids following it.
inline constexpr char kSharedFolderLinkMessage[] = "Another user's link in a shared folder";
// A save through a symbolic link whose target does not exist.
inline constexpr char kBrokenLinkMessage[] = "Broken symbolic link";

// The user's message for the operating system's error `error` met on `path`: the program's
// own texts for the common cases, "I/O error n" with the error number for the rest.
std::string FileErrorMessage(int error, const std::string& path);

// The message for a file of kind `mode` (st_mode) that is not a regular file; nullptr for a
// regular file.
const char* NotRegularFileMessage(unsigned mode);

[[noreturn]] void ThrowFileError(int error, const std::string& path);

}  // namespace chua
