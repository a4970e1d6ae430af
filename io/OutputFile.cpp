#include "io/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <deque>
#include <optional>
#include <random>
#include <utility>

#include "io/Quoted.h"

namespace chua {
namespace {

constexpr std::size_t kNameMax = 255;  // bytes of one name in a folder (NAME_MAX)
constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kNameAttempts = 100;
constexpr char kProcessDescriptors[] = "/proc/self/fd/";
// The name the kernel gave for the linked file no longer leads to it.
constexpr char kTargetMovedMessage[] = "File moved while being saved";

struct SplitPath {
  std::string folder;
  std::string name;
};

// The folder part and the last name of `path` as written; nothing is resolved here.
SplitPath Split(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

std::string DescriptorName(int fd) { return kProcessDescriptors + std::to_string(fd); }

// The path under which the kernel opened `fd`.
std::optional<std::string> OpenedPath(int fd) {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink(DescriptorName(fd).c_str(), buffer, sizeof buffer);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return std::nullopt;
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::string RandomSuffix() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string suffix = ".";
  for (int i = 0; i < 6; ++i) suffix += kLetters[pick(generator)];
  return suffix;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Written through rather than replaced: a pipe and a character device have no bytes to keep.
bool WrittenThrough(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode); }

constexpr int kMaxLinks = 40;  // as the kernel's own limit on links in one resolution

void PushParts(const std::string& path, std::deque<std::string>& parts) {
  std::deque<std::string> mine;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (slash > start) mine.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  parts.insert(parts.begin(), mine.begin(), mine.end());
}

Descriptor OpenFolder(const char* name) {
  return Descriptor(::open(name, O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Refuses `path` when resolving it would follow a link that the kernel's rule for shared
// folders forbids: one in a sticky, world-writable folder (as /tmp), owned neither by the user
// nor by the folder's owner. The kernel applies that rule only where fs.protected_symlinks is
// on; this walk applies it always. It only looks, one name at a time from a descriptor of the
// folder it stands in, reading each link's text from a descriptor of the link itself; the name
// that is then opened is still resolved by the kernel, and a name the walk cannot see is left
// for that open to report.
void RefusePlantedLinks(const std::string& path) {
  Descriptor folder = OpenFolder(path.front() == '/' ? "/" : ".");
  std::deque<std::string> parts;
  PushParts(path, parts);
  int links = 0;
  while (folder.valid() && !parts.empty()) {
    const std::string part = parts.front();
    parts.pop_front();
    if (part == ".") continue;
    Descriptor next(::openat(folder.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (!next.valid() || ::fstat(next.get(), &st) != 0) return;
    if (!S_ISLNK(st.st_mode)) {
      if (!S_ISDIR(st.st_mode)) return;  // the last name, or one the open refuses
      folder = std::move(next);
      continue;
    }
    if (++links > kMaxLinks) return;  // the kernel reports the loop
    struct stat holder;
    if (::fstat(folder.get(), &holder) == 0 && (holder.st_mode & S_ISVTX) &&
        (holder.st_mode & S_IWOTH) && st.st_uid != ::geteuid() && st.st_uid != holder.st_uid)
      throw FileError(kSharedFolderLinkMessage);
    char buffer[PATH_MAX];
    const ssize_t n = ::readlinkat(next.get(), "", buffer, sizeof buffer);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return;
    const std::string to(buffer, static_cast<std::size_t>(n));
    if (to.front() == '/') folder = OpenFolder("/");
    PushParts(to, parts);
  }
}

// Writes all of `bytes` to `fd`; 0 or the error. A reader that went away gives EPIPE, not a
// SIGPIPE that would end the whole program (the desktop one too): the signal is held back in
// this thread for the write and taken away if the write raised it.
int WriteAll(int fd, std::string_view bytes, bool holdPipeSignal) {
  sigset_t pipeSignal, before;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  if (holdPipeSignal) ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
  int error = 0;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (holdPipeSignal) {
    if (error == EPIPE) {
      // Only a signal pending from before this write is left for whoever waits for it.
      sigset_t pending;
      if (!sigismember(&before, SIGPIPE) && ::sigpending(&pending) == 0 &&
          sigismember(&pending, SIGPIPE)) {
        const timespec now{0, 0};
        ::sigtimedwait(&pipeSignal, nullptr, &now);
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  return error;
}

}  // namespace

std::string TemporaryNameFor(std::string_view name, std::string_view suffix) {
  const std::size_t room = kNameMax - 1 - suffix.size();
  std::size_t keep = std::min(name.size(), room);
  // Never cut a multi-byte character in two.
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
    --keep;
  std::string temporary = ".";
  temporary += name.substr(0, keep);
  temporary += suffix;
  return temporary;
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  try {
    ResolveTarget();
  } catch (...) {
    Discard();
    throw;
  }
}

OutputFile::~OutputFile() {
  if (!committed_) Discard();
}

void OutputFile::Fail(int error) const { ThrowFileError(error, path_); }

void OutputFile::ResolveTarget() {
  if (path_.empty()) Fail(ENOENT);
  if (path_ == kStandardOutputName) {
    // A descriptor of its own, so that closing it leaves standard output open.
    file_ = Descriptor(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
    if (!file_.valid()) Fail(errno);
    through_ = true;
    return;
  }
  RefusePlantedLinks(path_);
  const SplitPath split = Split(path_);
  if (split.name.empty() || split.name == "." || split.name == "..") {
    // A name that can only be a folder.
    struct stat st;
    if (::stat(path_.c_str(), &st) != 0) Fail(errno);
    throw FileError(kIsFolderMessage);
  }
  // The kernel resolves every link of the folder part, with its own protections.
  folder_ = Descriptor(::open(split.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder_.valid()) Fail(errno);

  struct stat st;
  if (::fstatat(folder_.get(), split.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) Fail(errno);
    name_ = split.name;
    CheckFolderWritable();
    return;
  }
  if (S_ISLNK(st.st_mode)) {
    FollowLink(split.name);
    if (through_) return;
  } else if (WrittenThrough(st.st_mode)) {
    OpenThrough(split.name, st.st_mode, st.st_dev, st.st_ino);
    return;
  } else {
    if (const char* message = NotRegularFileMessage(st.st_mode)) throw FileError(message);
    name_ = split.name;
  }
  CheckReplaceable();
}

// Opened without waiting: a pipe nobody reads is refused rather than waited on. The file
// opened must be the one looked at, or a regular file put in its place would be overwritten.
void OutputFile::OpenThrough(const std::string& name, unsigned kind, dev_t device, ino_t inode) {
  file_ = Descriptor(
      ::openat(folder_.get(), name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file_.valid()) {
    if (errno == ENXIO && S_ISFIFO(kind)) throw FileError(kNoReaderMessage);
    Fail(errno);
  }
  struct stat st;
  if (::fstat(file_.get(), &st) != 0) Fail(errno);
  if (st.st_dev != device || st.st_ino != inode || (st.st_mode & S_IFMT) != (kind & S_IFMT))
    throw FileError(kTargetMovedMessage);
  // From now on a write waits for a slow reader, as any program's write would.
  const int flags = ::fcntl(file_.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file_.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) Fail(errno);
  through_ = true;
}

// A link is followed by the kernel alone (so a link it refuses to follow is refused), and the
// file it reaches is replaced in its own folder, which the kernel names for the opened file.
void OutputFile::FollowLink(const std::string& name) {
  const Descriptor target(::openat(folder_.get(), name.c_str(), O_PATH | O_CLOEXEC));
  if (!target.valid()) {
    if (errno == ENOENT) throw FileError(kBrokenLinkMessage);
    Fail(errno);
  }
  struct stat st;
  if (::fstat(target.get(), &st) != 0) Fail(errno);
  if (WrittenThrough(st.st_mode)) {
    OpenThrough(name, st.st_mode, st.st_dev, st.st_ino);
    return;
  }
  if (const char* message = NotRegularFileMessage(st.st_mode)) throw FileError(message);

  const std::optional<std::string> opened = OpenedPath(target.get());
  if (!opened || opened->empty() || opened->front() != '/') throw FileError(kTargetMovedMessage);
  const SplitPath real = Split(*opened);
  Descriptor realFolder(::open(real.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat check;
  // The name is trusted only while it still leads to the file that was opened.
  if (!realFolder.valid() ||
      ::fstatat(realFolder.get(), real.name.c_str(), &check, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(check.st_mode) || !SameFile(check, st))
    throw FileError(kTargetMovedMessage);
  folder_ = std::move(realFolder);
  name_ = real.name;
}

// The new file is made in the folder, so a folder that refuses it is found now, not at the end.
void OutputFile::CheckFolderWritable() {
  if (::faccessat(folder_.get(), ".", W_OK | X_OK, 0) != 0) Fail(errno);
}

void OutputFile::CheckReplaceable() {
  CheckFolderWritable();
  struct stat st;
  if (::fstatat(folder_.get(), name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) Fail(errno);
  if (::faccessat(folder_.get(), name_.c_str(), W_OK, 0) != 0) Fail(errno);
  // A user to whom permissions do not apply is still refused a file nobody may write.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) Fail(EACCES);
  // In a sticky folder (as /tmp) only the owner of the file or of the folder may replace the
  // file; found now, not by the rename after all the work.
  struct stat folder;
  const uid_t user = ::geteuid();
  if (::fstat(folder_.get(), &folder) == 0 && (folder.st_mode & S_ISVTX) && user != 0 &&
      st.st_uid != user && folder.st_uid != user)
    Fail(EACCES);
  replacing_ = true;
  // Set-id bits are never carried over to the new file.
  mode_ = st.st_mode & 0777;
  owner_ = st.st_uid;
  group_ = st.st_gid;
}

void OutputFile::OpenTemporary() {
  started_ = true;
  // A new file takes its bits from the kernel (0666 less the umask, or the folder's default
  // ACL), never from reading the umask, which would change it for every thread a moment.
  const mode_t createMode = replacing_ ? 0600 : 0666;
  // An unnamed file needs the process's descriptor folder to be given a name at the end.
  if (::access(kProcessDescriptors, X_OK) == 0) {
    file_ = Descriptor(::openat(folder_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode));
    if (file_.valid())
      unnamed_ = true;
    else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
      Fail(errno);
  }
  for (int attempt = 0; !file_.valid() && attempt < kNameAttempts; ++attempt) {
    const std::string name = TemporaryNameFor(name_, RandomSuffix());
    file_ = Descriptor(::openat(folder_.get(), name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode));
    if (file_.valid())
      temporaryName_ = name;
    else if (errno != EEXIST)
      Fail(errno);
  }
  if (!file_.valid()) Fail(EEXIST);
  if (!replacing_) return;
  // The owner is kept where the user may give the file to them; the bits in any case.
  if (owner_ != ::geteuid() || group_ != ::getegid()) {
    [[maybe_unused]] const int refused = ::fchown(file_.get(), owner_, group_);
  }
  if (::fchmod(file_.get(), mode_) != 0) Fail(errno);
}

void OutputFile::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) Flush();
}

void OutputFile::Flush() {
  if (!through_ && !started_) OpenTemporary();
  if (!file_.valid()) Fail(EBADF);
  const int error = WriteAll(file_.get(), buffer_, through_);
  buffer_.clear();
  if (error != 0) Fail(error);
}

void OutputFile::NameTemporary() {
  const std::string self = DescriptorName(file_.get());
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = TemporaryNameFor(name_, RandomSuffix());
    if (::linkat(AT_FDCWD, self.c_str(), folder_.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporaryName_ = name;
      return;
    }
    if (errno != EEXIST) Fail(errno);
  }
  Fail(EEXIST);
}

void OutputFile::Commit() {
  if (committed_) return;
  Flush();
  if (through_) {
    // Nothing to sync or rename: the bytes are where they were sent.
    if (const int error = file_.Close()) Fail(error);
    committed_ = true;
    return;
  }
  if (::fsync(file_.get()) != 0) Fail(errno);
  if (unnamed_) NameTemporary();
  if (const int error = file_.Close()) Fail(error);
  if (::renameat(folder_.get(), temporaryName_.c_str(), folder_.get(), name_.c_str()) != 0)
    Fail(errno);
  committed_ = true;
  // The rename is durable once the folder's entry is on disk too; a folder that cannot be
  // synced leaves the file itself complete, so that is no failure of the save.
  const Descriptor folder(::openat(folder_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.valid()) ::fsync(folder.get());
}

void OutputFile::Discard() noexcept {
  file_ = Descriptor();
  if (!temporaryName_.empty() && folder_.valid())
    ::unlinkat(folder_.get(), temporaryName_.c_str(), 0);
  temporaryName_.clear();
}

std::string OutputFailureText(const std::string& path, const std::string& reason) {
  return (path.empty() || path == kStandardOutputName ? std::string("cannot write standard output")
                                                      : "cannot write " + Quoted(path)) +
         ": " + reason;
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  OutputFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace chua
