/*
 * Checks the text form of a circuit's ten numbers and its passage to and from disk. The first
 * tests work on values and strings alone: the order of the ten, the fixed-width line each becomes,
 * and a table of byte strings that either parse or throw. The later ones use a scratch folder and
 * look at what a read or write leaves there: contents, mode bits, entry names, open descriptors.
 * Failures are compared as message texts caught by ErrorOf. Tests that lower process limits do it
 * in a child process, so the rest of the run keeps its own limits.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "io/CircuitFile.h"
#include "model/CircuitParams.h"
#include "tests/support/DefaultCircuitFile.h"
#include "tests/support/FolderFixture.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

const std::string kDefaultFile = test::kDefaultCircuitFile;

const CircuitFileValues kDefaults = CircuitFileValuesOf(CircuitParams{});
// Each position holds a different number, so two fields exchanged in reading or writing show up as
// a mismatch.
const CircuitFileValues kOneToTen = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// The ending follows the last line too: {"1", "2"} with "\n" gives "1\n2\n". Cases that need an
// unterminated last line append that token themselves.
std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

std::vector<std::string> OneToTenLines() {
  return {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
}

using test::ReadBytes;
using test::WriteBytes;

// The walk over /proc/self/fd holds a descriptor of its own, which is counted as well. Only the
// difference between two calls means anything.
int OpenDescriptors() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
}

// An empty result means that no FileError was thrown. Exceptions of other types pass through and
// fail the test.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FileError& e) {
    return e.what();
  }
  return "";
}

TEST(CircuitFileLinesTest, OrderPutsFBeforeTheInitialStateAndWLast) {
  CircuitParams p;
  p.L = 1;
  p.C = 2;
  p.R = 3;
  p.m1 = 4;
  p.m2 = 5;
  p.E1 = 6;
  p.F = 7;
  p.iL0 = 8;
  p.vC0 = 9;
  p.w = 10;
  // The run settings get a value outside 1 to 10, so one of them slipping into the ten would break
  // the comparison below.
  p.vmax = p.imax = p.ciclos = p.pontos = p.pct = -1;
  EXPECT_EQ(CircuitFileValuesOf(p), kOneToTen);
  CircuitParams q;
  SetCircuitFileValues(q, kOneToTen);
  EXPECT_EQ(CircuitFileValuesOf(q), kOneToTen);
  // The run settings are not part of the file.
  const CircuitParams defaults;
  // q began with the default settings, so these still match only if setting the ten values left
  // them alone.
  EXPECT_EQ(q.vmax, defaults.vmax);
  EXPECT_EQ(q.pct, defaults.pct);
}

struct TextCase {
  const char* name;
  long double value;
  const char* line;
};

void PrintTo(const TextCase& row, std::ostream* os) { *os << row.name; }

// Each text has 23 characters: a blank or a minus, one digit, the point, 14 decimals, then E, a
// sign and four exponent digits. The last row has more nines than 14 decimals can show, so
// rounding carries to 10 and the exponent must go from 0 to 1.
const TextCase kTexts[] = {
    {"one", 1.0L, " 1.00000000000000E+0000"},
    {"fraction", 0.37L, " 3.70000000000000E-0001"},
    {"resistance", 1.85L, " 1.85000000000000E+0000"},
    {"zero", 0.0L, " 0.00000000000000E+0000"},
    {"negativeZero", -0.0L, "-0.00000000000000E+0000"},
    {"negative", -0.025L, "-2.50000000000000E-0002"},
    {"tenThousand", 10000.0L, " 1.00000000000000E+0004"},
    {"carryOutOfFirstDigit", 9.999999999999999L, " 1.00000000000000E+0001"},
};

class CircuitFileTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(CircuitFileTextTest, EachLineIsTheNumberTextAndCrLf) {
  const TextCase& c = GetParam();
  CircuitFileValues values = kDefaults;
  // Index 3 is the fourth line, which starts at byte 75. The size check below (ten lines of 23
  // characters plus CR LF) must pass before that offset can be relied on.
  values[3] = c.value;
  const std::string text = CircuitFileText(values);
  ASSERT_EQ(text.size(), 250u);
  EXPECT_EQ(text.substr(3 * 25, 25), std::string(c.line) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Table, CircuitFileTextTest, testing::ValuesIn(kTexts), test::RowName);

struct ParseCase {
  const char* name;
  std::string bytes;
  std::optional<CircuitFileValues> values;  // nothing: the error below
  // Left null in rows that have values, where it isn't looked at. A row without values must set
  // it.
  const char* error;
};

void PrintTo(const ParseCase& row, std::ostream* os) { *os << row.name; }

// The other nine lines stay good, so the outcome depends on the first one alone. Rows expecting
// kOneToTen need it to read as 1.
std::string WithFirstLine(const std::string& first, const std::string& end = "\r\n") {
  std::vector<std::string> lines = OneToTenLines();
  lines[0] = first;
  return Joined(lines, end);
}

// The 1 is the 64th character and the 2 the 65th: cut at 64 the token reads as 1, taken whole it
// would read as 12.
const std::string kLongToken = std::string(63, '0') + "1" + "2";  // 65 characters

// Rows with values also fix what is ignored: the rest of a line after its number, and whatever
// follows the tenth number. "e5" and "." read as 0, while "+" and "1e" are errors. The byte 0x1a
// ends the input wherever it stands: harmless after the tenth number, a read beyond the end before
// the third. It is kept in a literal of its own where a hex digit could follow, since the escape
// would swallow the 5 of "\x1a" "5".
const ParseCase kParseCases[] = {
    {"defaultFile", kDefaultFile, kDefaults, nullptr},
    {"crLf", Joined(OneToTenLines(), "\r\n"), kOneToTen, nullptr},
    {"lineFeedAlone", Joined(OneToTenLines(), "\n"), kOneToTen, nullptr},
    {"carriageReturnAlone", Joined(OneToTenLines(), "\r"), kOneToTen, nullptr},
    {"noEndAfterLastLine", Joined(OneToTenLines(), "\n") + "11", kOneToTen, nullptr},
    {"lastLineUnterminated", Joined({"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "\r\n") + "10",
     kOneToTen, nullptr},
    {"textAfterNumber", WithFirstLine("1 henry, more text"), kOneToTen, nullptr},
    {"blankLinesAndControlsBefore", "\r\n\r\n \t\x01\x1f" + Joined(OneToTenLines(), "\r\n"),
     kOneToTen, nullptr},
    {"blankLinesBetween",
     Joined({"1", "", "  ", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, "\n"), kOneToTen,
     nullptr},
    {"moreThanTenLines", Joined(OneToTenLines(), "\r\n") + "abc\r\n12\r\n", kOneToTen, nullptr},
    {"syntaxOfTheField",
     Joined({"1.5e3", "+2", ".5", "5.", "-7E-1", "e5", ".", "8", "9", "10"}, "\r\n"),
     CircuitFileValues{1500, 2, 0.5L, 5, -0.7L, 0, 0, 8, 9, 10}, nullptr},
    {"tokenCutAt64Characters", WithFirstLine(kLongToken), kOneToTen, nullptr},
    {"tokenOf64Characters", WithFirstLine(kLongToken.substr(0, 64)), kOneToTen, nullptr},
    {"endMarkAfterTenthNumber", Joined(OneToTenLines(), "\r\n") + "\x1a" + "garbage", kOneToTen,
     nullptr},
    {"endMarkEndsTheToken",
     Joined({"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "\r\n") + "10\x1a" + "5", kOneToTen,
     nullptr},
    {"decimalComma", WithFirstLine("1,5"), std::nullopt, kInvalidNumericInputMessage},
    {"signAlone", WithFirstLine("+"), std::nullopt, kInvalidNumericInputMessage},
    {"exponentWithoutDigits", WithFirstLine("1e"), std::nullopt, kInvalidNumericInputMessage},
    {"letters", WithFirstLine("abc"), std::nullopt, kInvalidNumericInputMessage},
    {"byteAbove127", WithFirstLine("1\xe9"), std::nullopt, kInvalidNumericInputMessage},
    {"badLastLine", Joined({"1", "2", "3", "4", "5", "6", "7", "8", "9", "1O"}, "\n"), std::nullopt,
     kInvalidNumericInputMessage},
    {"emptyFile", "", std::nullopt, kReadBeyondEndMessage},
    {"blanksOnly", " \r\n\t\r\n", std::nullopt, kReadBeyondEndMessage},
    {"threeNumbers", "1\r\n2\r\n3\r\n", std::nullopt, kReadBeyondEndMessage},
    {"nineNumbers", Joined({"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "\r\n"), std::nullopt,
     kReadBeyondEndMessage},
    {"endMarkBeforeThirdNumber", "1\r\n2\r\n\x1a" + Joined(OneToTenLines(), "\r\n"), std::nullopt,
     kReadBeyondEndMessage},
};

class ParseCircuitFileTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCircuitFileTest, ReadsTenNumbersOrFails) {
  const ParseCase& c = GetParam();
  if (c.values) {
    EXPECT_EQ(ParseCircuitFile(c.bytes), *c.values);
  } else {
    // A parse that wrongly succeeds gives "" here, which matches none of the messages.
    EXPECT_EQ(ErrorOf([&] { ParseCircuitFile(c.bytes); }), c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ParseCircuitFileTest, testing::ValuesIn(kParseCases),
                         test::RowName);

class CircuitFileIoTest : public test::FolderFixture {
 protected:
  // The order is whatever the directory gives, which is enough because callers expect a single
  // name. A leftover temporary file would make the list longer.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    return names;
  }
};

TEST_F(CircuitFileIoTest, DefaultsGiveThe250ByteFileAndReadBackUnchanged) {
  const std::string path = Path("teste.cha");
  WriteCircuitFile(path, kDefaults);
  const std::string bytes = ReadBytes(path);
  EXPECT_EQ(bytes.size(), 250u);
  EXPECT_EQ(bytes, kDefaultFile);
  EXPECT_EQ(ReadCircuitFile(path), kDefaults);
  EXPECT_EQ(Entries(), std::vector<std::string>{"teste.cha"});
}

TEST_F(CircuitFileIoTest, ReadsAFileWithLineFeedsAlone) {
  const std::string path = Path("unix.cha");
  WriteBytes(path, Joined(OneToTenLines(), "\n"));
  EXPECT_EQ(ReadCircuitFile(path), kOneToTen);
}

TEST_F(CircuitFileIoTest, ReadsAFileLongerThanTheReadBuffer) {
  const std::string path = Path("long.cha");
  // The blanks put the first number 10000 bytes into the file, and the tail of x comes after the
  // tenth number, so it must not spoil the result.
  WriteBytes(path,
             std::string(10000, ' ') + Joined(OneToTenLines(), "\n") + std::string(10000, 'x'));
  EXPECT_EQ(ReadCircuitFile(path), kOneToTen);
}

TEST_F(CircuitFileIoTest, ReplacesAnExistingFileKeepingItsPermissionBits) {
  const std::string path = Path("old.cha");
  WriteBytes(path, "old contents");
  // 0640 differs from the 0644 a new file gets under the usual mask, so finding it afterwards
  // shows that the mode was carried over.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  WriteCircuitFile(path, kDefaults);
  EXPECT_EQ(ReadBytes(path), kDefaultFile);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"old.cha"});
}

TEST_F(CircuitFileIoTest, NewFileTakesTheUsualPermissions) {
  // With mask 022 a file created as 0666 ends as 0644. The mask belongs to the whole process, so
  // the old one is put back right after the write.
  const mode_t mask = ::umask(022);
  const std::string path = Path("new.cha");
  WriteCircuitFile(path, kDefaults);
  ::umask(mask);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(CircuitFileIoTest, WritesThroughASymbolicLink) {
  const std::string real = Path("real.cha");
  const std::string link = Path("link.cha");
  WriteBytes(real, "old");
  std::filesystem::create_symlink(real, link);
  WriteCircuitFile(link, kOneToTen);
  // Replacing the link's own name would turn it into a regular file and leave real.cha with its
  // old text.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadCircuitFile(real), kOneToTen);
}

TEST_F(CircuitFileIoTest, ReadOnlyTargetIsRefusedAndKept) {
  // 0444 refuses also a user to whom permission bits do not apply.
  const std::string path = Path("locked.cha");
  WriteBytes(path, "keep me");
  // Replacing a name needs rights on the folder, not on the file, so the mode of the old file has
  // to be checked on purpose.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(ErrorOf([&] { WriteCircuitFile(path, kDefaults); }), "File access denied");
  EXPECT_EQ(ReadBytes(path), "keep me");
  EXPECT_EQ(Entries(), std::vector<std::string>{"locked.cha"});
}

TEST_F(CircuitFileIoTest, MissingFileAndMissingFolder) {
  EXPECT_EQ(ErrorOf([&] { ReadCircuitFile(Path("absent.cha")); }), "File not found");
  // A missing last part of the path and a missing folder before it give different messages. Below,
  // a plain file standing where a folder should be counts as the second kind.
  EXPECT_EQ(ErrorOf([&] { ReadCircuitFile(Path("absent/teste.cha")); }), "Invalid filename");
  EXPECT_EQ(ErrorOf([&] { WriteCircuitFile(Path("absent/teste.cha"), kDefaults); }),
            "Invalid filename");
  WriteBytes(Path("plain"), "x");
  EXPECT_EQ(ErrorOf([&] { ReadCircuitFile(Path("plain/teste.cha")); }), "Invalid filename");
}

TEST_F(CircuitFileIoTest, AFolderIsNamedAsSuch) {
  std::filesystem::create_directory(Path("folder.cha"));
  EXPECT_EQ(ErrorOf([&] { ReadCircuitFile(Path("folder.cha")); }), "Is a directory");
  EXPECT_EQ(ErrorOf([&] { WriteCircuitFile(Path("folder.cha"), kDefaults); }), "Is a directory");
  EXPECT_EQ(Entries(), std::vector<std::string>{"folder.cha"});
}

TEST_F(CircuitFileIoTest, FileIsClosedOnEveryPath) {
  const std::string good = Path("good.cha");
  const std::string bad = Path("bad.cha");
  WriteBytes(good, kDefaultFile);
  WriteBytes(bad, WithFirstLine("1,5"));
  // Counted once the fixtures are written, so that only the reads and writes under test can change
  // the number.
  const int before = OpenDescriptors();
  ReadCircuitFile(good);
  EXPECT_EQ(ErrorOf([&] { ReadCircuitFile(bad); }), kInvalidNumericInputMessage);
  EXPECT_EQ(ErrorOf([&] { ReadCircuitFile(Path("short.cha")); }), "File not found");
  WriteCircuitFile(good, kOneToTen);
  EXPECT_EQ(ErrorOf([&] { WriteCircuitFile(Path("folder/x.cha"), kDefaults); }),
            "Invalid filename");
  // Covers a good read, a parse error, a failed open, a good write and a refused one. A descriptor
  // leaked on one of these paths raises the count.
  EXPECT_EQ(OpenDescriptors(), before);
  // A failed read leaves the file free to be replaced.
  WriteCircuitFile(bad, kDefaults);
  EXPECT_EQ(ReadCircuitFile(bad), kDefaults);
}

// Runs `setUp`, then `action`, in a child process (so that limits set there stay there) and
// returns the message of the FileError it threw, or "" when it threw none.
std::string ErrorInChild(const std::function<void()>& setUp, const std::function<void()>& action) {
  // The exception can't cross the process boundary, so ErrorOf turns it into text inside the
  // child. setUp stays outside ErrorOf, so a FileError it let out would not pass for the action's.
  return test::InChild([&] {
    setUp();
    return ErrorOf(action);
  });
}

TEST_F(CircuitFileIoTest, WriteFailingPartWayLeavesTheOldFileIntact) {
  const std::string path = Path("teste.cha");
  WriteBytes(path, "the user's good file");
  // SIGXFSZ must be ignored: by default it kills a process that writes past its size limit, and no
  // error would be returned.
  const std::string error = ErrorInChild(
      [] {
        ::signal(SIGXFSZ, SIG_IGN);
        // 100 bytes is less than the 250 to be written, so the write can't complete and fails with
        // EFBIG.
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      },
      [&] { WriteCircuitFile(path, kDefaults); });
  EXPECT_EQ(error, "I/O error " + std::to_string(EFBIG));
  EXPECT_EQ(ReadBytes(path), "the user's good file");
  EXPECT_EQ(Entries(), std::vector<std::string>{"teste.cha"});
}

TEST_F(CircuitFileIoTest, TooManyOpenFiles) {
  const std::string path = Path("teste.cha");
  WriteBytes(path, kDefaultFile);
  // The limit is the lowest free descriptor, so the next open finds none.
  auto exhaust = [&] {
    // A failed read and write while descriptors are left: the undefined-behaviour sanitizer
    // checks the error's type once and remembers it, where it would otherwise need a pipe.
    ErrorOf([&] { ReadCircuitFile(Path("missing.cha")); });
    ErrorOf([&] { WriteCircuitFile(Path("missing/teste.cha"), kOneToTen); });
    // dup returns the smallest unused number, and closing it leaves it free again. Descriptor 0
    // must be open for this.
    const int lowest = ::dup(0);
    ::close(lowest);
    // The limit is one more than the highest number allowed. If the lowest free one is 5, then 0
    // to 4 are all taken and a limit of 5 forbids the rest.
    const rlimit limit{static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
    ::setrlimit(RLIMIT_NOFILE, &limit);
  };
  // Each call lowers the limit in a child of its own, so this process can still open the file for
  // the last check.
  EXPECT_EQ(ErrorInChild(exhaust, [&] { ReadCircuitFile(path); }), "Too many open files");
  EXPECT_EQ(ErrorInChild(exhaust, [&] { WriteCircuitFile(path, kOneToTen); }),
            "Too many open files");
  EXPECT_EQ(ReadBytes(path), kDefaultFile);
}

}  // namespace
}  // namespace chua
