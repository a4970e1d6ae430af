/*
 * Translates system error numbers and file modes into the short messages that FileError carries.
 * ThrowFileError builds its text with FileErrorMessage, which looks at the file system again only
 * for ENOENT. NotRegularFileMessage works from a mode the caller already has and shares the folder
 * message with EISDIR.
 */
#include "io/FileError.h"

#include <sys/stat.h>

#include <cerrno>

namespace chua {
namespace {

// The folder part of `path` as written, "." for a bare name.
std::string WrittenFolderOf(const std::string& path) {
  // "a/b.cha" gives "a", "/b.cha" gives "/" and "b.cha" gives ".".
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Follows symbolic links; a failed stat counts as no folder.
bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string FileErrorMessage(int error, const std::string& path) {
  switch (error) {
    // ENOENT covers both a missing file and a missing folder on the way, so the folder is checked
    // to tell them apart.
    case ENOENT: return IsFolder(WrittenFolderOf(path)) ? "File not found" : "Invalid filename";
    case ENOTDIR: return "Invalid filename";
    case EMFILE:
    case ENFILE: return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS: return "File access denied";
    case EISDIR: return kIsFolderMessage;
    case ELOOP: return "Too many levels of symbolic links";
    case ENAMETOOLONG: return "File name too long";
    default: return "I/O error " + std::to_string(error);
  }
}

// Null means a regular file, so callers can test the pointer itself.
const char* NotRegularFileMessage(unsigned mode) {
  if (S_ISREG(mode)) return nullptr;
  if (S_ISDIR(mode)) return kIsFolderMessage;
  if (S_ISFIFO(mode)) return kIsPipeMessage;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return kIsDeviceMessage;
  if (S_ISSOCK(mode)) return kIsSocketMessage;
  return kNotRegularMessage;
}

// The error arrives by value, so the stat made for ENOENT may change errno without affecting the
// message.
void ThrowFileError(int error, const std::string& path) {
  throw FileError(FileErrorMessage(error, path));
}

}  // namespace chua
