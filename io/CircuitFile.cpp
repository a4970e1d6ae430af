#include "io/CircuitFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include "model/NumberText.h"

namespace chua {
namespace {

constexpr int kEnd = -1;
constexpr unsigned char kEndOfFileMark = 26;
constexpr std::size_t kMaxTokenLength = 64;

// The folder that holds `path`, "." for a bare name.
std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? std::string(".") : folder;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

[[noreturn]] void ThrowFileError(int error, const std::string& path) {
  throw FileError(FileErrorMessage(error, path));
}

// The bytes of a file in memory, seen through the byte-26 end mark.
class MemorySource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}

  int Peek() {
    if (position_ >= bytes_.size()) return kEnd;
    const auto byte = static_cast<unsigned char>(bytes_[position_]);
    if (byte == kEndOfFileMark) {
      position_ = bytes_.size();
      return kEnd;
    }
    return byte;
  }
  void Drop() { ++position_; }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

// An open file read through a small buffer; a failed read throws FileError.
class FileSource {
 public:
  FileSource(int fd, const std::string& path) : fd_(fd), path_(path) {}

  int Peek() {
    if (ended_) return kEnd;
    if (position_ == length_ && !Fill()) return kEnd;
    const auto byte = static_cast<unsigned char>(buffer_[position_]);
    if (byte == kEndOfFileMark) {
      ended_ = true;
      return kEnd;
    }
    return byte;
  }
  void Drop() { ++position_; }

 private:
  bool Fill() {
    ssize_t n;
    do n = ::read(fd_, buffer_, sizeof buffer_);
    while (n < 0 && errno == EINTR);
    if (n < 0) ThrowFileError(errno, path_);
    position_ = 0;
    length_ = static_cast<std::size_t>(n);
    ended_ = n == 0;
    return !ended_;
  }

  int fd_;
  const std::string& path_;
  char buffer_[4096];
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  bool ended_ = false;
};

template <class Source>
long double ReadNumber(Source& in) {
  int c = in.Peek();
  while (c != kEnd && c <= ' ') {
    in.Drop();
    c = in.Peek();
  }
  if (c == kEnd) throw FileError(kReadBeyondEndMessage);
  // A longer token is cut: the rest is dropped with its line.
  std::string token;
  while (c != kEnd && c > ' ' && token.size() < kMaxTokenLength) {
    token.push_back(static_cast<char>(c));
    in.Drop();
    c = in.Peek();
  }
  const std::optional<long double> value = ParseReal(token, '.');
  if (!value) throw FileError(kInvalidNumericInputMessage);
  return *value;
}

// Drops the rest of the line and its end: LF, CR LF or CR alone.
template <class Source>
void SkipLine(Source& in) {
  for (int c = in.Peek(); c != kEnd; c = in.Peek()) {
    in.Drop();
    if (c == '\n') return;
    if (c == '\r') {
      if (in.Peek() == '\n') in.Drop();
      return;
    }
  }
}

template <class Source>
CircuitFileValues ReadValues(Source& in) {
  CircuitFileValues values{};
  for (long double& value : values) {
    value = ReadNumber(in);
    SkipLine(in);
  }
  return values;
}

// A descriptor that is closed however the command ends; Close() reports a failed close.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  // Returns 0 or the error of the close; the descriptor is gone either way.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// The temporary file of a save, removed unless it was renamed over its target.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string name) : name_(std::move(name)) {}
  ~TemporaryFile() {
    if (!kept_) ::unlink(name_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& name() const { return name_; }
  void Keep() { kept_ = true; }

 private:
  std::string name_;
  bool kept_ = false;
};

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, path);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The rename is durable only once the folder's entry is on disk too; a folder that cannot
// be synced leaves the file itself complete, so this is not a failure of the save.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

CircuitFileValues CircuitFileValuesOf(const CircuitParams& params) {
  CircuitFileValues values{};
  for (std::size_t i = 0; i < kCircuitFileLineCount; ++i)
    values[i] = params.*kCircuitFileMembers[i];
  return values;
}

void SetCircuitFileValues(CircuitParams& params, const CircuitFileValues& values) {
  for (std::size_t i = 0; i < kCircuitFileLineCount; ++i)
    params.*kCircuitFileMembers[i] = values[i];
}

std::string CircuitFileText(const CircuitFileValues& values) {
  std::string text;
  for (long double value : values) {
    text += CircuitFileNumberText(value);
    text += "\r\n";
  }
  return text;
}

CircuitFileValues ParseCircuitFile(std::string_view bytes) {
  MemorySource in(bytes);
  return ReadValues(in);
}

CircuitFileValues ReadCircuitFile(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) ThrowFileError(errno, path);
  FileSource in(file.get(), path);
  const CircuitFileValues values = ReadValues(in);
  if (const int error = file.Close()) ThrowFileError(error, path);
  return values;
}

void WriteCircuitFile(const std::string& path, const CircuitFileValues& values) {
  const std::string text = CircuitFileText(values);

  // A symbolic link is written through, as replacing the file in place would.
  std::string target = path;
  if (char resolved[PATH_MAX]; ::realpath(path.c_str(), resolved)) target = resolved;

  struct stat old;
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  if (replacing) {
    if (::access(target.c_str(), W_OK) != 0) ThrowFileError(errno, path);
    // A user to whom permissions do not apply is still refused a file nobody may write.
    if (S_ISREG(old.st_mode) && (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
      ThrowFileError(EACCES, path);
  }

  const std::string folder = FolderOf(target);
  std::string pattern =
      folder + "/." + std::filesystem::path(target).filename().string() + ".XXXXXX";
  Descriptor file(::mkostemp(pattern.data(), O_CLOEXEC));
  if (file.get() < 0) ThrowFileError(errno, path);
  TemporaryFile temporary(pattern);

  const mode_t mode = replacing ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
  if (::fchmod(file.get(), mode) != 0) ThrowFileError(errno, path);
  WriteAll(file.get(), text, path);
  if (::fsync(file.get()) != 0) ThrowFileError(errno, path);
  if (const int error = file.Close()) ThrowFileError(error, path);
  if (::rename(temporary.name().c_str(), target.c_str()) != 0) ThrowFileError(errno, path);
  temporary.Keep();
  SyncFolder(folder);
}

std::string FileErrorMessage(int error, const std::string& path) {
  switch (error) {
    case ENOENT: return IsFolder(FolderOf(path)) ? "File not found" : "Invalid filename";
    case ENOTDIR: return "Invalid filename";
    case EMFILE:
    case ENFILE: return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS: return "File access denied";
    default: return "I/O error " + std::to_string(error);
  }
}

}  // namespace chua
