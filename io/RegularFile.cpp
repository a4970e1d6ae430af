/*
 * Opens a file for reading only if it is a regular one, and reads a descriptor's bytes up to a
 * given limit.
 */
#include "io/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "io/FileError.h"

namespace chua {
namespace {

void RequireRegularFile(const struct stat& st) {
  if (const char* message = NotRegularFileMessage(st.st_mode)) throw FileError(message);
}

constexpr std::size_t kFirstChunk = 64 * 1024;

}  // namespace

Descriptor OpenRegularFile(const std::string& path) {
  // What is not a regular file is refused before it is opened: a pipe would block the open,
  // a device never end.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) ThrowFileError(errno, path);
  RequireRegularFile(st);
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.valid()) ThrowFileError(errno, path);
  // The name may have come to lead elsewhere since the first look, so the opened file itself is
  // checked; O_NONBLOCK keeps the open from waiting on a pipe.
  if (::fstat(file.get(), &st) != 0) ThrowFileError(errno, path);
  RequireRegularFile(st);
  return file;
}

std::string ReadAtMost(int fd, std::size_t limit, const std::string& path) {
  std::string bytes;
  std::size_t length = 0;
  while (length < limit) {
    // Grown whenever full, so read never gets a zero count, whose 0 would pass for the end. For
    // 100000 bytes the buffer goes from 65536 to 131072, if the limit allows.
    if (length == bytes.size())
      bytes.resize(std::min(limit, std::max(kFirstChunk, 2 * bytes.size())));
    const ssize_t n = ::read(fd, bytes.data() + length, bytes.size() - length);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, path);
    }
    if (n == 0) break;
    length += static_cast<std::size_t>(n);
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace chua
