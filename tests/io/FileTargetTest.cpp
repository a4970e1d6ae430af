/*
 * Checks what reading, saving and streamed output do to a name that may stand for a regular file,
 * a link, a folder, a pipe, a device or a socket. For each table row, SetUp builds the target and
 * takes a snapshot of two folders, the test acts in a child process, and the snapshot is compared
 * again, allowing one change where a saved file is expected. The OutputFile tests cover writers
 * that commit, are dropped, are killed or run out of space, then ownership and sticky folders,
 * which need root. A last table fixes how a temporary name is cut to fit.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "io/CircuitFile.h"
#include "io/OutputFile.h"
#include "model/CircuitParams.h"
#include "tests/support/FolderFixture.h"
#include "tests/support/DefaultCircuitFile.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

using test::InChild;
using test::Listing;
using test::ReadBytes;
using test::WriteBytes;

const CircuitFileValues kDefaults = CircuitFileValuesOf(CircuitParams{});
const CircuitFileValues kOneToTen = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// Reads as kOneToTen while saves write kDefaults, so old and new contents can't be mistaken for
// each other.
const std::string kOldText = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";

// 255 bytes is the longest name that the usual Linux file systems accept, so these two stand on
// either side of the limit.
const std::string kLongestName = std::string(251, 'n') + ".cha";  // 255 bytes
const std::string kTooLongName = std::string(252, 'n') + ".cha";  // 256 bytes

// The two folders of a test: the target's and the one links point into.
struct Place {
  std::string folder;
  std::string other;
  std::string Path(const std::string& name) const { return folder + "/" + name; }
  std::string Other(const std::string& name) const { return other + "/" + name; }
};

// A relative `to` is resolved from the link's own folder, not the working directory. It need not
// exist, which the dangling and looping rows depend on.
void Link(const std::string& to, const std::string& at) { std::filesystem::create_symlink(to, at); }

// bind creates the name on disk, and it stays there after the descriptor is closed.
void BindSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies one byte less than the field holds. The zeroed address keeps the last byte as
  // terminator.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  // Without the socket the row would be testing a missing name, so the run stops instead.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) std::abort();
  ::close(fd);
}

// The mode is set after writing: it is then exact whatever the umask, and a 0444 file can still be
// filled first.
void OldFile(const std::string& path, mode_t mode) {
  WriteBytes(path, kOldText);
  ::chmod(path.c_str(), mode);
}

struct TargetCase {
  const char* name;
  std::string target;  // in the test's folder, unless a full path
  // Called from SetUp with both folders ready. A plain function pointer is enough because the
  // rows' lambdas capture nothing.
  void (*make)(const Place&);
  const char* readMessage;  // "": the ten values are read
  const char* saveMessage;  // "": saved, as below
  // Null when the folders must stay as they were, which includes saves that succeed through a
  // device. savedName and savedMode are then not looked at.
  const char* savedIn;      // "folder" or "other": where the new file is, under savedName
  std::string savedName;
  // Permission bits only. The test adds the regular-file type.
  mode_t savedMode;
  rlim_t fileSizeLimit = RLIM_INFINITY;  // a small one stands for a full disk
};

void PrintTo(const TargetCase& row, std::ostream* os) { *os << row.name; }

// Some expected values follow from the set-up. newName gets 0644 because the child's mask is 022.
// setIdFile goes from 06777 to 0777: the set-id bits are not carried over. fullDisk allows 100
// bytes of the 250, and error 27 is EFBIG, while /dev/full itself answers with 28, ENOSPC.
// sparseGigabyte is too large to read but may still be replaced.
const TargetCase kTargets[] = {
    {"regularFile", "target.cha", [](const Place& p) { OldFile(p.Path("target.cha"), 0640); }, "",
     "", "folder", "target.cha", 0640},
    {"linkToAFile", "target.cha",
     [](const Place& p) {
       OldFile(p.Path("real.cha"), 0600);
       Link("real.cha", p.Path("target.cha"));
     },
     "", "", "folder", "real.cha", 0600},
    {"linkToAFileInAnotherFolder", "target.cha",
     [](const Place& p) {
       // Mask 022 would cut 0664 down to 0644, so finding 0664 after the save shows that the mode
       // was set explicitly.
       OldFile(p.Other("real.cha"), 0664);
       Link(p.Other("real.cha"), p.Path("target.cha"));
     },
     "", "", "other", "real.cha", 0664},
    {"linkToALink", "target.cha",
     [](const Place& p) {
       OldFile(p.Other("real.cha"), 0644);
       // target.cha leads to middle.cha and that to real.cha. Only the end of the chain may
       // change, so both links must survive the save.
       Link(p.Other("real.cha"), p.Other("middle.cha"));
       Link(p.Other("middle.cha"), p.Path("target.cha"));
     },
     "", "", "other", "real.cha", 0644},
    {"throughALinkedFolder", "linked/target.cha",
     [](const Place& p) {
       OldFile(p.Other("target.cha"), 0644);
       // Here the link is a folder within the path, not its last part, and the file beyond it is a
       // regular one.
       Link(p.other, p.Path("linked"));
     },
     "", "", "other", "target.cha", 0644},
    {"newName", "target.cha", [](const Place&) {}, "File not found", "", "folder", "target.cha",
     0644},
    {"danglingLink", "target.cha",
     [](const Place& p) { Link("missing.cha", p.Path("target.cha")); }, "File not found",
     "Broken symbolic link", nullptr, "", 0},
    {"linkLoop", "target.cha",
     [](const Place& p) {
       // The two links point at each other, so following them never reaches a file.
       Link("loop.cha", p.Path("target.cha"));
       Link("target.cha", p.Path("loop.cha"));
     },
     "Too many levels of symbolic links", "Too many levels of symbolic links", nullptr, "", 0},
    {"folder", "target.cha",
     [](const Place& p) { std::filesystem::create_directory(p.Path("target.cha")); },
     "Is a directory", "Is a directory", nullptr, "", 0},
    {"linkToAFolder", "target.cha", [](const Place& p) { Link(p.other, p.Path("target.cha")); },
     "Is a directory", "Is a directory", nullptr, "", 0},
    // A pipe is written through, never replaced; nobody reading it, it is refused, not waited on.
    {"namedPipe", "target.cha",
     [](const Place& p) { ::mkfifo(p.Path("target.cha").c_str(), 0666); }, "Is a named pipe",
     "Named pipe without a reader", nullptr, "", 0},
    // A character device is written through: the link and the folder stay as they were.
    {"devZeroThroughALink", "target.cha",
     [](const Place& p) { Link("/dev/zero", p.Path("target.cha")); }, "Is a device", "", nullptr,
     "", 0},
    {"devNull", "/dev/null", [](const Place&) {}, "Is a device", "", nullptr, "", 0},
    {"devFull", "/dev/full", [](const Place&) {}, "Is a device", "I/O error 28", nullptr, "", 0},
    {"socket", "target.cha", [](const Place& p) { BindSocket(p.Path("target.cha")); },
     "Is a socket", "Is a socket", nullptr, "", 0},
    {"longestName", kLongestName, [](const Place& p) { OldFile(p.Path(kLongestName), 0644); }, "",
     "", "folder", kLongestName, 0644},
    {"newLongestName", kLongestName, [](const Place&) {}, "File not found", "", "folder",
     kLongestName, 0644},
    {"nameTooLong", kTooLongName, [](const Place&) {}, "File name too long", "File name too long",
     nullptr, "", 0},
    {"setIdFile", "target.cha", [](const Place& p) { OldFile(p.Path("target.cha"), 06777); }, "",
     "", "folder", "target.cha", 0777},
    {"fullDisk", "target.cha", [](const Place& p) { OldFile(p.Path("target.cha"), 0644); }, "",
     "I/O error 27", nullptr, "", 0, 100},
    {"readOnlyFile", "target.cha", [](const Place& p) { OldFile(p.Path("target.cha"), 0444); }, "",
     "File access denied", nullptr, "", 0},
    {"sparseGigabyte", "target.cha",
     [](const Place& p) {
       // Extending an empty file to 1 << 30 bytes leaves a hole: the size is 1073741824 with next
       // to no disk space used.
       const int fd = ::open(p.Path("target.cha").c_str(), O_WRONLY | O_CREAT, 0644);
       if (::ftruncate(fd, 1L << 30) != 0) std::abort();
       ::close(fd);
     },
     "File too large", "", "folder", "target.cha", 0644},
};

// The folder fixture is a test class already, so only the parameter interface is added.
// TestWithParam would bring in a second testing::Test base.
class FileTargetTest : public test::FolderFixture, public testing::WithParamInterface<TargetCase> {
 protected:
  void SetUp() override {
    // Comes first, so that the base's preparation is done before folder_ and other_ are used.
    FolderFixture::SetUp();
    place_ = {folder_, other_};
    GetParam().make(place_);
    // Taken after make, so it includes the row's links and old files.
    before_ = Both();
  }

  // The prefix keeps equal names apart: "folder:target.cha" and "other:target.cha" are separate
  // entries.
  std::map<std::string, std::string> Both() const {
    std::map<std::string, std::string> both;
    for (const auto& [name, seen] : Listing(folder_)) both["folder:" + name] = seen;
    for (const auto& [name, seen] : Listing(other_)) both["other:" + name] = seen;
    return both;
  }

  std::string Target(const TargetCase& c) const {
    // A leading slash marks the device rows, which are used as they stand. The target must not be
    // empty, since front() is read unchecked.
    return c.target.front() == '/' ? c.target : place_.Path(c.target);
  }

  Place place_;
  std::map<std::string, std::string> before_;
};

TEST_P(FileTargetTest, ReadingReadsARegularFileAndRefusesTheRestAtOnce) {
  const TargetCase& c = GetParam();
  const std::string target = Target(c);
  const auto start = std::chrono::steady_clock::now();
  const std::string message = InChild([&]() -> std::string {
    try {
      // "other values" is no row's expected message, so wrongly read numbers fail just as an
      // unexpected error does.
      return ReadCircuitFile(target) == kOneToTen ? "" : "other values";
    } catch (const FileError& e) {
      return e.what();
    }
  });
  EXPECT_EQ(message, c.readMessage);
  // Never a wait on a pipe nor a long read of a big file.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // Reading must leave both folders as they were, whether it succeeded or was refused.
  EXPECT_EQ(Both(), before_);
}

TEST_P(FileTargetTest, SavingReplacesOnlyARegularFileAndTouchesNothingElse) {
  const TargetCase& c = GetParam();
  const std::string target = Target(c);
  // The mask, the signal setting and the size limit belong to the process, so they are changed in
  // the child only. SIGXFSZ is ignored so that a write past the limit returns an error instead of
  // killing the child.
  const std::string message = InChild([&]() -> std::string {
    ::umask(022);
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      WriteCircuitFile(target, kDefaults);
      return "";
    } catch (const FileError& e) {
      return e.what();
    }
  });
  EXPECT_EQ(message, c.saveMessage);
  std::map<std::string, std::string> expected = before_;
  if (c.savedIn) {
    // The one change: the new bytes at the file's own name, nothing beside them.
    expected[std::string(c.savedIn) + ":" + c.savedName] = std::to_string(S_IFREG | c.savedMode) +
                                                           " " + std::to_string(::geteuid()) +
                                                           " 250 " + test::kDefaultCircuitFile;
  }
  EXPECT_EQ(Both(), expected);
}

INSTANTIATE_TEST_SUITE_P(Targets, FileTargetTest, testing::ValuesIn(kTargets), test::RowName);

class OutputFileTest : public test::FolderFixture {
 protected:
  std::string Target() const { return Path("out.csv"); }
  void SetUp() override {
    FolderFixture::SetUp();
    WriteBytes(Target(), "the old rows\n");
  }
};

TEST_F(OutputFileTest, TakesItsNameOnlyWhenCommitted) {
  {
    // The inner block makes the destructor run before the last checks, so they see what remains
    // once the writer is gone.
    OutputFile file(Target());
    file.Write("new ");
    file.Write(std::string(200000, 'x'));
    EXPECT_EQ(ReadBytes(Target()), "the old rows\n");
    // Even halfway through the writing, the folder lists no second name.
    EXPECT_EQ(Listing(folder_).size(), 1u);
    file.Commit();
  }
  EXPECT_EQ(ReadBytes(Target()), "new " + std::string(200000, 'x'));
  EXPECT_EQ(Listing(folder_).size(), 1u);
}

TEST_F(OutputFileTest, DestroyedUncommittedLeavesTheOldFileAndNothingElse) {
  const auto before = Listing(folder_);
  {
    OutputFile file(Target());
    file.Write(std::string(200000, 'x'));  // more than its buffer: some bytes are on disk
  }
  EXPECT_EQ(Listing(folder_), before);
}

TEST_F(OutputFileTest, AKilledWriterLeavesTheOldFileAndNothingElse) {
  const auto before = Listing(folder_);
  const std::string outcome = InChild([&]() -> std::string {
    OutputFile file(Target());
    // SIGKILL lets no destructor or handler run, so leaving nothing behind can't depend on cleanup
    // code.
    file.Write(std::string(1 << 20, 'x'));
    ::kill(::getpid(), SIGKILL);
    return "not killed";
  });
  // InChild reports death by a signal as text, which tells it apart from the child's own "not
  // killed".
  EXPECT_EQ(outcome, "killed by signal " + std::to_string(SIGKILL));
  EXPECT_EQ(Listing(folder_), before);
}

TEST_F(OutputFileTest, AFullDiskFailsTheWriteAndKeepsTheOldFile) {
  const auto before = Listing(folder_);
  // The file-size limit stands for a full disk: writes beyond it fail with EFBIG.
  const std::string message = InChild([&]() -> std::string {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100000, 100000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      OutputFile file(Target());
      // A hundred blocks of 10000 bytes make 1000000, ten times the limit. Whether the error comes
      // from a Write or from Commit doesn't matter, as both are inside the try.
      for (int i = 0; i < 100; ++i) file.Write(std::string(10000, 'x'));
      file.Commit();
      return "";
    } catch (const FileError& e) {
      return e.what();
    }
  });
  EXPECT_EQ(message, "I/O error " + std::to_string(EFBIG));
  EXPECT_EQ(Listing(folder_), before);
}

TEST_F(OutputFileTest, KeepsTheOwnerOfAReplacedFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only an administrator may give a file to another user";
  // A file newly made by root would belong to user 0, so finding 65534 afterwards shows that owner
  // and group were carried over.
  ASSERT_EQ(::chown(Target().c_str(), 65534, 65534), 0);
  WriteWholeFile(Target(), "new");
  struct stat st;
  ASSERT_EQ(::stat(Target().c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(ReadBytes(Target()), "new");
}

// In a sticky folder only the owner of a file (or of the folder) may replace it: refused at
// once, before any work, not by the rename at the end.
TEST_F(OutputFileTest, AnotherUsersFileInAStickyFolderIsRefusedAtOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "the test becomes another user";
  ASSERT_EQ(::chmod(folder_.c_str(), 01777), 0);
  // With 0666 the file's own bits would let the other user write, so the sticky rule is left as
  // the reason for the refusal.
  ASSERT_EQ(::chmod(Target().c_str(), 0666), 0);
  const auto before = Listing(folder_);
  EXPECT_EQ(InChild([&]() -> std::string {
              // The group goes first, because a process that has given up root may no longer
              // change it. Both results are checked, as root would not be refused.
              if (::setgid(65534) != 0 || ::setuid(65534) != 0) return "still root";
              try {
                // Nothing is written or committed here: the refusal has to come from the
                // constructor.
                OutputFile file(Target());
                return "opened";
              } catch (const FileError& e) {
                return e.what();
              }
            }),
            "File access denied");
  EXPECT_EQ(Listing(folder_), before);
}

// In a sticky folder anyone may write (as /tmp), a link is followed only for its owner or the
// folder's, as the kernel does where fs.protected_symlinks is on; here whatever the setting.
TEST_F(OutputFileTest, ALinkAnotherUserPlantedInAStickyFolderIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "the planted link needs another owner";
  ASSERT_EQ(::chmod(folder_.c_str(), 01777), 0);
  WriteBytes(Other("victim"), "not yours");
  Link(Other("victim"), Path("planted"));
  // lchown changes the owner of the link itself. chown would follow it and give away the victim
  // file.
  ASSERT_EQ(::lchown(Path("planted").c_str(), 65534, 65534), 0);
  // Also where it stands for a folder of the path, or is reached through another link.
  std::filesystem::create_directory(Other("inner"));
  Link(Other("inner"), Path("plantedFolder"));
  ASSERT_EQ(::lchown(Path("plantedFolder").c_str(), 65534, 65534), 0);
  // This link is the test's own and lies outside the sticky folder, but it leads to the planted
  // one, so each step of a chain must be judged and not just the first.
  Link(Path("planted"), Other("mine"));
  for (const std::string& target :
       {Path("planted"), Path("plantedFolder/new.csv"), Other("mine")}) {
    EXPECT_EQ(InChild([&]() -> std::string {
                try {
                  WriteWholeFile(target, "new");
                  return "";
                } catch (const FileError& e) {
                  return e.what();
                }
              }),
              kSharedFolderLinkMessage)
        << target;
  }
  EXPECT_EQ(ReadBytes(Other("victim")), "not yours");
  // Shows that the path through the planted folder link was refused before a file was created
  // behind it.
  EXPECT_FALSE(std::filesystem::exists(Other("inner/new.csv")));
  EXPECT_TRUE(std::filesystem::is_symlink(Path("planted")));
}

// The user's own link, or the folder owner's, is followed as anywhere else.
TEST_F(OutputFileTest, ALinkOfTheFoldersOwnerInAStickyFolderIsFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "the folder needs another owner";
  ASSERT_EQ(::chmod(folder_.c_str(), 01777), 0);
  // Folder and link now both belong to 65534 while the test runs as root, so the link is accepted
  // for its match with the folder's owner, not with the user.
  ASSERT_EQ(::chown(folder_.c_str(), 65534, 65534), 0);
  WriteBytes(Other("victim"), "old");
  Link(Other("victim"), Path("owners"));
  ASSERT_EQ(::lchown(Path("owners").c_str(), 65534, 65534), 0);
  WriteWholeFile(Path("owners"), "new");
  EXPECT_EQ(ReadBytes(Other("victim")), "new");
}

// A block device is no stream of bytes to be written through: refused, as before.
TEST_F(OutputFileTest, ABlockDeviceIsRefused) {
  // Making a device node takes a privilege that ordinary users and many containers lack, hence the
  // skip instead of a failure.
  if (::mknod(Path("disk").c_str(), S_IFBLK | 0600, makedev(7, 0)) != 0)
    GTEST_SKIP() << "no block device can be made here";
  EXPECT_EQ(InChild([&]() -> std::string {
              try {
                OutputFile file(Path("disk"));
                return "opened";
              } catch (const FileError& e) {
                return e.what();
              }
            }),
            "Is a device");
}

struct TemporaryNameCase {
  const char* name;
  std::string target;
  std::string temporary;
};

void PrintTo(const TemporaryNameCase& row, std::ostream* os) { *os << row.name; }

const std::string kAccents = [] {
  std::string s;
  for (int i = 0; i < 127; ++i) s += "\xc3\xa9";  // é, two bytes each
  return s + "a";                                 // 255 bytes
}();

// The leading dot and the 7-byte suffix leave 255 - 8 = 247 bytes for the target's name. In
// kAccents byte 247 is the first half of the 124th é, so only 123 whole ones, 246 bytes, are kept
// and the result has 254 bytes.
const TemporaryNameCase kTemporaryNames[] = {
    {"short", "teste.cha", ".teste.cha.ABCDEF"},
    {"fitsExactly", std::string(247, 'n'), "." + std::string(247, 'n') + ".ABCDEF"},
    {"shortened", kLongestName, "." + kLongestName.substr(0, 247) + ".ABCDEF"},
    // The cut falls inside a two-byte character, which goes whole.
    {"characterKeptWhole", kAccents, "." + kAccents.substr(0, 246) + ".ABCDEF"},
};

class TemporaryNameTest : public testing::TestWithParam<TemporaryNameCase> {};

TEST_P(TemporaryNameTest, AlwaysFitsInAName) {
  const std::string temporary = TemporaryNameFor(GetParam().target, ".ABCDEF");
  EXPECT_EQ(temporary, GetParam().temporary);
  // An upper bound and not an equality, because short names and a cut moved back to a character's
  // start give less than 255.
  EXPECT_LE(temporary.size(), 255u);
}

INSTANTIATE_TEST_SUITE_P(Names, TemporaryNameTest, testing::ValuesIn(kTemporaryNames),
                         test::RowName);

}  // namespace
}  // namespace chua
