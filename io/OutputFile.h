#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "io/Descriptor.h"
#include "io/FileError.h"

namespace chua {

// A file written in full before it takes its name. The bytes go to a temporary file in the
// folder that really holds the target (an unnamed one where the file system allows, so that
// even a killed process leaves nothing behind); only Commit(), after every write, flush,
// fsync and close succeeded, renames it over the target. Destroyed uncommitted, it removes the
// temporary file and leaves the old file as it was.
//
// The target must be a regular file, a symbolic link the kernel resolves to one (written
// through in the link target's folder), or a new name; a folder, socket, block device, a
// broken link or a link loop is refused. A named pipe or a character device (/dev/null, a
// terminal, a pipe another program reads) is not replaced but opened for writing as it is,
// at once, and written through; so is standard output, named "-" (a name no file dialog
// gives: it always gives a full path). Links are resolved by the kernel, and the kernel's
// rule for shared folders is applied besides, whatever the system's setting: a link in a
// sticky folder anyone may write is followed only when the user or the folder's owner owns
// it. A replaced file keeps its owner (where the user may give it) and permission bits, less
// the set-user-id and set-group-id bits; a target without any write permission bit is refused
// ("File access denied"), also for a user to whom permissions do not apply, and so is another
// user's file in a sticky folder. A new file takes 0666 less the umask.
//
// The constructor only checks the target (and opens a pipe or device): nothing is created
// before the first bytes are written out, so it serves as the check before any work. Every
// failure throws FileError with the user's message.
class OutputFile {
 public:
  explicit OutputFile(std::string path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Appends bytes; they reach the file through a buffer, so a failure may show on a later
  // call or on Commit().
  void Write(std::string_view bytes);

  // Writes out the rest, syncs, closes and renames the file into place. Once only.
  void Commit();

  const std::string& path() const { return path_; }

  // Whether the bytes go straight to a pipe, a device or standard output.
  bool writesThrough() const { return through_; }

 private:
  void ResolveTarget();
  void FollowLink(const std::string& name);
  void OpenThrough(const std::string& name, unsigned kind, dev_t device, ino_t inode);
  void CheckFolderWritable();
  void CheckReplaceable();
  void OpenTemporary();
  void Flush();
  void NameTemporary();
  void Discard() noexcept;
  [[noreturn]] void Fail(int error) const;

  std::string path_;
  Descriptor folder_;          // the folder that holds the target (O_PATH)
  std::string name_;           // the target's name in that folder
  Descriptor file_;            // the temporary file, open for writing
  bool through_ = false;       // file_ is the target itself
  bool started_ = false;       // the temporary file was made
  bool unnamed_ = false;       // made with O_TMPFILE: it has no name until Commit()
  std::string temporaryName_;  // empty while it has none
  bool replacing_ = false;
  mode_t mode_ = 0;
  uid_t owner_ = 0;
  gid_t group_ = 0;
  std::string buffer_;
  bool committed_ = false;
};

// The whole of `bytes` as the file `path`, through an OutputFile.
void WriteWholeFile(const std::string& path, std::string_view bytes);

// "cannot write 'FILE': <reason>", or "cannot write standard output: <reason>" for "" and "-".
std::string OutputFailureText(const std::string& path, const std::string& reason);

// The name of standard output for a command's output.
inline constexpr char kStandardOutputName[] = "-";

// The temporary name used beside the target `name`: at most 255 bytes whatever the length of
// `name` (which is shortened, at a character boundary of UTF-8, not the user's name),
// hidden, and ending in `suffix`.
std::string TemporaryNameFor(std::string_view name, std::string_view suffix);

}  // namespace chua
