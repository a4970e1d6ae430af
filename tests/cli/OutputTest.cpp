/*
 * Runs the chua-sim program as a child process and checks its exit status, its standard error and
 * the files it leaves behind when outputs fail, are refused, go to pipes or devices, or are cut
 * short by a signal. Start forks the program and hands back a Process; Wait, directly or through
 * WaitAtMost, must then be called once on it to drain the pipe and reap the child. Tests compare a
 * Listing of their folder from before and after the run, so a stray temporary file fails them as
 * surely as a changed one. In the tables "@" stands for that folder, whose name is known only at
 * run time.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/RowName.h"
#include "tests/support/RunSim.h"

namespace {

using namespace std::chrono_literals;

// Gives an empty string when the file cannot be opened.
std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream empties an existing file, and is flushed and closed at the end of the
// statement, so a child started next sees all the bytes.
void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// Every name of a folder with a regular file's bytes (other kinds by name only).
std::map<std::string, std::string> Listing(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // symlink_status does not follow links, so a link to a device counts as "(other)". Named pipes
    // must not be read here either: opening one without a writer would block the test.
    const bool regular = entry.symlink_status().type() == std::filesystem::file_type::regular;
    entries[entry.path().filename().string()] = regular ? ReadFile(entry.path()) : "(other)";
  }
  return entries;
}

struct Launch {
  std::vector<std::string> args;
  std::string out = "/dev/null";  // standard output
  // Start sets this as both the soft and the hard limit, in the child only.
  rlim_t fileSizeLimit = RLIM_INFINITY;
};

// A started chua-sim, its standard error on a pipe (which no file-size limit cuts).
struct Process {
  pid_t pid = -1;
  // The read end of the pipe, which Wait closes.
  int errors = -1;
};

// Returns as soon as the child is forked, without waiting for the program to start. A failed exec
// therefore shows up only later, as status 127 from Wait.
Process Start(const Launch& launch) {
  int channel[2];
  if (pipe(channel) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    close(channel[0]);
    dup2(channel[1], 2);
    // Opened without O_CREAT or O_TRUNC, so the file named by `out` must exist already and starts
    // out with whatever it held.
    dup2(open(launch.out.c_str(), O_WRONLY), 1);
    const rlimit limit{launch.fileSizeLimit, launch.fileSizeLimit};
    // The limit is set after the fork, so the test process can still write freely, and it survives
    // execv. A write past it raises SIGXFSZ, which ends a process by default; only if that signal
    // is ignored or handled does the write fail with EFBIG, 27 on Linux, as the expected messages
    // require.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<char*> argv{const_cast<char*>(CHUA_SIM_PATH)};
    // The pointers refer to strings owned by `launch`, which stay valid until execv replaces the
    // process image.
    for (const std::string& a : launch.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(CHUA_SIM_PATH, argv.data());
    // _exit skips the exit handlers and the buffered output that the child copied from the test
    // process, which would otherwise run or appear twice.
    _exit(127);
  }
  // The parent has to drop its copy of the write end, or the read loop in Wait would never see the
  // end of the stream.
  close(channel[1]);
  return {pid, channel[0]};
}

// Collects the standard error and returns the exit status, or 128 + the signal that ended
// the process.
int Wait(const Process& process, std::string* errors = nullptr) {
  std::string text;
  char buffer[4096];
  // Reads to the end before waitpid: a child with more messages than the pipe can hold would block
  // on writing while the parent blocked on waiting.
  for (ssize_t n; (n = read(process.errors, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(process.errors);
  if (errors) *errors = text;
  int status = 0;
  waitpid(process.pid, &status, 0);
  // A child ended by SIGTERM (15) gives 143, the same number as one that calls exit(143).
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A folder per test with an old output file in it; standard error goes beside the folder.
class OutputTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "chua-sim-output-XXXXXX";
    // mkdtemp writes the final name over the X's in place, hence the modifiable string. folder_ is
    // set only once the folder exists.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  // remove_all deletes symbolic links themselves, not what they point to, so a link to /dev/null
  // is harmless here.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // `args` with "@" standing for the test's folder.
  std::vector<std::string> Args(std::vector<std::string> args) const {
    // Replaces only the first "@" of each argument, so a row may use it once per argument. The
    // vector is a copy, which leaves the shared tables unchanged.
    for (std::string& a : args)
      if (const auto at = a.find('@'); at != std::string::npos) a.replace(at, 1, folder_);
    return args;
  }
  // Keeps the whole standard error for Errors(), replacing that of an earlier run.
  int Run(Launch launch) {
    launch.args = Args(launch.args);
    return Wait(Start(launch), &errors_);
  }
  const std::string& Errors() const { return errors_; }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  std::string folder_;
  std::string errors_;
};

struct FullDiskCase {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the test's folder
  const char* target;             // in the folder, holding old bytes before the command
  rlim_t limit;                   // bytes a file may have
  const char* message;            // "@" as above
};

// Makes GoogleTest show the row's name in its messages instead of a dump of the struct's bytes.
void PrintTo(const FullDiskCase& row, std::ostream* os) { *os << row.name; }

// Each limit must be smaller than the complete output, or the command would succeed. The header
// that other tests expect from a run, "step,t,iL,vC,vin" with its newline, has 17 bytes, so a
// limit of 20 falls inside the first row after such a header.
const FullDiskCase kFullDisks[] = {
    {"runRows",
     {"run", "--output", "@/out.csv"},
     "out.csv",
     100000,
     "chua-sim: cannot write '@/out.csv': I/O error 27\n"},
    {"runWithFewRows",
     {"run", "--method", "trapezoid", "--every", "1000000", "--output", "@/out.csv"},
     "out.csv",
     20,
     "chua-sim: cannot write '@/out.csv': I/O error 27\n"},
    {"plotPicture",
     {"plot", "--png", "@/out.png"},
     "out.png",
     1000,
     "chua-sim: cannot write '@/out.png': I/O error 27\n"},
    {"diodePicture",
     {"diode", "--png", "@/out.png"},
     "out.png",
     1000,
     "chua-sim: cannot write '@/out.png': I/O error 27\n"},
    {"saveCircuit", {"save", "@/out.cha"}, "out.cha", 100, "chua-sim: I/O error 27\n"},
};

class FullDiskTest : public OutputTest, public testing::WithParamInterface<FullDiskCase> {};

// The file-size limit stands for a full disk: the write fails part-way.
TEST_P(FullDiskTest, FailsWithAMessageAndKeepsTheOldFile) {
  const FullDiskCase& c = GetParam();
  CHUA_SKIP_WITHOUT_PICTURES(c.args);
  // Gives the command something to lose: the listing taken next holds these bytes, and must be the
  // same after the failure.
  WriteFile(Path(c.target), "the old file\n");
  const auto before = Listing(folder_);
  EXPECT_EQ(Run({c.args, "/dev/null", c.limit}), 1);
  std::string message = c.message;
  if (const auto at = message.find('@'); at != std::string::npos) message.replace(at, 1, folder_);
  // Compares from the last "chua-sim:" to the end, so anything printed before the final message
  // does not matter.
  EXPECT_EQ(Errors().substr(Errors().rfind("chua-sim:")), message);
  EXPECT_EQ(Listing(folder_), before);
}

INSTANTIATE_TEST_SUITE_P(Commands, FullDiskTest, testing::ValuesIn(kFullDisks),
                         chua::test::RowName);

struct StandardOutputCase {
  const char* name;
  std::vector<std::string> args;
};

void PrintTo(const StandardOutputCase& row, std::ostream* os) { *os << row.name; }

const StandardOutputCase kFullStandardOutputs[] = {
    {"runRows", {"run", "--every", "1000"}},
    {"runAllRows", {"run"}},
    {"info", {"info"}},
    {"help", {"--help"}},
};

class FullStandardOutputTest : public OutputTest,
                               public testing::WithParamInterface<StandardOutputCase> {};

TEST_P(FullStandardOutputTest, FailsWithAMessage) {
  // /dev/full can be opened like any device, but every write to it fails with ENOSPC, 28 on Linux.
  // The program can notice this only by checking its writes.
  EXPECT_EQ(Run({GetParam().args, "/dev/full"}), 1);
  // The whole of standard error is compared, so the message must be the only one.
  EXPECT_EQ(Errors(), "chua-sim: cannot write standard output: I/O error 28\n");
}

INSTANTIATE_TEST_SUITE_P(Commands, FullStandardOutputTest, testing::ValuesIn(kFullStandardOutputs),
                         chua::test::RowName);

// Where a row's output goes, besides the names made in the test's folder.
enum class Reader {
  none,            // nothing reads: a refusal, or a device
  pipe,            // a program reads the named pipe @/reading
  standardOutput,  // "-": the bytes reach standard output
};

struct TargetCase {
  const char* name;
  std::vector<std::string> args;  // "@" stands for the test's folder
  // The expected exit status: 0 for success, 1 for a target that is refused or fails, 2 for a
  // mistake in the command line.
  int status;
  const char* message;  // the last line on standard error ("@" as above); "" for none
  Reader reader = Reader::none;
  const char* received = "";  // how the bytes the reader got begin
  bool planted = false;       // needs @/planted, a link another user made in a sticky folder
};

void PrintTo(const TargetCase& row, std::ostream* os) { *os << row.name; }

// A second of work at least before the outputs would be written, without holding memory.
#define LONG_DIAGRAM "bifurcation", "--param", "F", "--from", "0.5", "--to", "0.6", "--count", \
    "2", "--transient", "1000000000", "--periods", "1"
#define LONG_PLANE "plane", "--x", "F", "0.5", "0.6", "2", "--y", "w", "2000", "2100", "2", \
    "--transient", "1000000000", "--periods", "1"
// These macros expand to several comma-separated strings, so a row can add its own options after
// them inside the braces.
#define LONG_LYAPUNOV "lyapunov", "--transient", "1000000000"
#define QUICK_DIAGRAM "bifurcation", "--param", "F", "--from", "0.5", "--to", "0.6", "--count", \
    "2", "--transient", "2", "--periods", "3"
#define QUICK_PLANE "plane", "--x", "F", "0.5", "0.6", "2", "--y", "w", "1", "1.1", "2", \
    "--transient", "2", "--periods", "4"

// Rows are filled by position, so one that sets `planted` has to spell out `reader` and `received`
// too. In "\x89PNG" the hex escape ends at the P, which is no hex digit. The long rows send their
// CSV to "@/../rows.csv", outside the folder, where it cannot disturb the comparison of listings.
const TargetCase kTargets[] = {
    // Refused targets, found before any work: a second of work would outlast the limit.
    {"runToAFolder", {"run", "--output", "@/folder"}, 1, "cannot write '@/folder': Is a directory"},
    {"lyapunovToAFolder",
     {LONG_LYAPUNOV, "--output", "@/folder"},
     1,
     "cannot write '@/folder': Is a directory"},
    {"diagramPngToAFolder",
     {LONG_DIAGRAM, "--output", "@/../rows.csv", "--png", "@/folder"},
     1,
     "cannot write '@/folder': Is a directory"},
    {"diagramSvgToAPipeNobodyReads",
     {LONG_DIAGRAM, "--output", "@/../rows.csv", "--svg", "@/pipe"},
     1,
     "cannot write '@/pipe': Named pipe without a reader"},
    {"planePngThroughABrokenLink",
     {LONG_PLANE, "--output", "@/../rows.csv", "--png", "@/dangling"},
     1,
     "cannot write '@/dangling': Broken symbolic link"},
    {"planeSvgToASocket",
     {LONG_PLANE, "--output", "@/../rows.csv", "--svg", "@/socket"},
     1,
     "cannot write '@/socket': Is a socket"},
    {"diagramSummaryToALinkLoop",
     {LONG_DIAGRAM, "--output", "@/../rows.csv", "--summary", "@/loop"},
     1,
     "cannot write '@/loop': Too many levels of symbolic links"},
    {"mergeToAFolderBeforeReading",
     {"merge", "@/missing.csv", "--output", "@/folder"},
     1,
     "cannot write '@/folder': Is a directory"},
    {"runToAPipeNobodyReads",
     {"run", "--output", "@/pipe"},
     1,
     "cannot write '@/pipe': Named pipe without a reader"},
    {"plotThroughABrokenLink",
     {"plot", "--png", "@/dangling"},
     1,
     "cannot write '@/dangling': Broken symbolic link"},
    {"saveToALinkLoop", {"save", "@/loop"}, 1, "Too many levels of symbolic links"},
    // Empty names are mistakes, not "no output".
    {"runEmptyOutput", {"run", "--output", ""}, 2, "--output needs a file name"},
    {"plotEmptyPng", {"plot", "--png", ""}, 2, "--png needs a file name"},
    {"diagramEmptyPng", {QUICK_DIAGRAM, "--png", ""}, 2, "--png needs a file name"},
    {"diagramEmptySvg", {QUICK_DIAGRAM, "--svg", ""}, 2, "--svg needs a file name"},
    {"diagramEmptySummary", {QUICK_DIAGRAM, "--summary", ""}, 2, "--summary needs a file name"},
    {"sectionEmptyOutput", {"section", "--output", ""}, 2, "--output needs a file name"},
    {"mergeEmptyOutput", {"merge", "@/a.csv", "--output", ""}, 2, "--output needs a file name"},
    {"saveEmptyName", {"save", ""}, 2, "save needs a file name"},
    // Pipes and character devices are written through.
    {"runToDevNull", {"run", "--every", "1000", "--output", "/dev/null"}, 0, ""},
    {"diodeThroughALinkToDevNull", {"diode", "--png", "@/null"}, 0, ""},
    {"saveToDevNull", {"save", "/dev/null"}, 0, ""},
    {"runToDevFull",
     {"run", "--every", "1000", "--output", "/dev/full"},
     1,
     "cannot write '/dev/full': I/O error 28"},
    {"plotToDevFull", {"plot", "--png", "/dev/full"}, 1, "cannot write '/dev/full': I/O error 28"},
    {"runToAReadPipe",
     {"run", "--every", "1000", "--output", "@/reading"},
     0,
     "",
     Reader::pipe,
     "step,t,iL,vC,vin\n0,0,0,1,"},
    {"plotToAReadPipe",
     {"plot", "--set", "ciclos=1", "--png", "@/reading"},
     0,
     "",
     Reader::pipe,
     "\x89PNG"},
    {"diagramSvgToAReadPipe",
     {QUICK_DIAGRAM, "--output", "/dev/null", "--svg", "@/reading"},
     0,
     "",
     Reader::pipe,
     "<?xml"},
    {"saveToAReadPipe", {"save", "@/reading"}, 0, "", Reader::pipe,  " 1.00000000000000E+0000\r\n"},
    // "-" is standard output.
    {"runRowsToDash",
     {"run", "--every", "1000", "--output", "-"},
     0,
     "",
     Reader::standardOutput,
     "step,t,iL,vC,vin\n0,0,0,1,"},
    {"plotPngToDash",
     {"plot", "--set", "ciclos=1", "--png", "-"},
     0,
     "",
     Reader::standardOutput,
     "\x89PNG"},
    {"diagramSummaryToDash",
     {QUICK_DIAGRAM, "--output", "/dev/null", "--summary", "-"},
     0,
     "",
     Reader::standardOutput,
     "value,period,lambda1,lambda2\n"},
    {"planeSvgToDash",
     {QUICK_PLANE, "--output", "/dev/null", "--svg", "-"},
     0,
     "",
     Reader::standardOutput,
     "<?xml"},
    {"saveToDash", {"save", "-"}, 0, "", Reader::standardOutput,  " 1.00000000000000E+0000\r\n"},
    {"twoOutputsOnDash",
     {QUICK_DIAGRAM, "--png", "-"},
     2,
     "only one output can go to standard output: name files for the others"},
    // A link another user planted in a sticky folder anyone may write is not followed.
    {"runThroughAPlantedLink",
     {"run", "--output", "@/planted"},
     1,
     "cannot write '@/planted': Another user's link in a shared folder",
     Reader::none,
     "",
     true},
    {"diagramPngThroughAPlantedLink",
     {LONG_DIAGRAM, "--output", "@/../rows.csv", "--png", "@/planted"},
     1,
     "cannot write '@/planted': Another user's link in a shared folder",
     Reader::none,
     "",
     true},
    {"saveThroughAPlantedLink",
     {"save", "@/planted"},
     1,
     "Another user's link in a shared folder",
     Reader::none,
     "",
     true},
};

// Whether `pid` has ended (it is left to be waited for).
bool Ended(pid_t pid) {
  siginfo_t info{};
  // WNOWAIT leaves the child to be reaped by Wait later. With WNOHANG the call also returns 0 when
  // nothing has ended, so the zeroed si_pid tells the two cases apart.
  return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Waits at most `limit` for `process` and kills it after that (status 128 + SIGKILL).
int WaitAtMost(const Process& process, std::chrono::seconds limit, std::string* errors) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!Ended(process.pid) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  if (!Ended(process.pid)) kill(process.pid, SIGKILL);
  return Wait(process, errors);
}

// All that the pipe `fd` (opened without waiting) receives until its writers are done, or
// `pid` has ended, or a minute has passed.
std::string ReadWhileRunning(int fd, pid_t pid) {
  std::string bytes;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // Waits 50 ms at most, so that the loop still notices the deadline or the end of the process
    // when no bytes arrive.
    poll(&p, 1, 50);
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, n);
      // Goes back for more before looking at the reasons to stop, so bytes still in the pipe are
      // taken before a hang-up ends the loop.
      continue;
    }
    // A hang-up comes only once a writer has been and gone.
    if (n == 0 && (p.revents & POLLHUP)) break;
    // Covers a program that ends without ever opening the pipe, for which no hang-up would come.
    if (Ended(pid)) break;
  }
  return bytes;
}

class OutputTargetTest : public OutputTest, public testing::WithParamInterface<TargetCase> {
 protected:
  void TearDown() override {
    // Both files lie outside folder_, where the base class would not remove them. This one is
    // reached through folder_ itself, so it must go before the folder does.
    std::filesystem::remove(folder_ + "/../rows.csv");
    std::filesystem::remove(StandardOutputFile());
    OutputTest::TearDown();
  }
  // Beside the folder rather than in it, so that the captured output does not change the listing.
  std::string StandardOutputFile() const { return folder_ + ".out"; }
};

TEST_P(OutputTargetTest, WritesThroughPipesAndDevicesAndRefusesTheRestBeforeAnyWork) {
  const TargetCase& c = GetParam();
  // Only root may give the link to another user with lchown below.
  if (c.planted && geteuid() != 0) GTEST_SKIP() << "the planted link needs another owner";
  CHUA_SKIP_WITHOUT_PICTURES(c.args);
  std::filesystem::create_directory(Path("folder"));
  // "pipe" never gets a reader, while "reading" gets one only in the rows with Reader::pipe.
  mkfifo(Path("pipe").c_str(), 0666);
  mkfifo(Path("reading").c_str(), 0666);
  std::filesystem::create_symlink("missing", Path("dangling"));
  std::filesystem::create_symlink("/dev/null", Path("null"));
  // A link to its own name, so resolving it never ends and fails with ELOOP.
  std::filesystem::create_symlink("loop", Path("loop"));
  {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", Path("socket").c_str());
    // Binding creates the socket's name in the folder, and the name stays after the descriptor is
    // closed.
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  if (c.planted) {
    // The kernel may refuse to follow it too (fs.protected_symlinks); the program does anyway.
    ASSERT_EQ(chmod(folder_.c_str(), 01777), 0);
    // If the program followed the link, these bytes would change and the listings would differ.
    WriteFile(Path("victim"), "not yours");
    std::filesystem::create_symlink("victim", Path("planted"));
    // lchown changes the owner of the link itself; chown would follow it and change the victim
    // instead.
    ASSERT_EQ(lchown(Path("planted").c_str(), 65534, 65534), 0);
  }
  // Start does not create the file for standard output, so it has to exist before the launch.
  WriteFile(StandardOutputFile(), "");
  // Taken after everything above is in place, so any later difference comes from the program.
  const auto before = Listing(folder_);

  Launch launch{Args(c.args), c.reader == Reader::standardOutput ? StandardOutputFile() : "/dev/null"};
  // The reader must be there before the program starts, or the pipe would be refused as one
  // without a reader. O_NONBLOCK lets this open return at once although no writer exists yet.
  const int reading =
      c.reader == Reader::pipe ? open(Path("reading").c_str(), O_RDONLY | O_NONBLOCK) : -1;
  const auto start = std::chrono::steady_clock::now();
  const Process process = Start(launch);
  std::string received;
  // The pipe is emptied while the program runs, since a picture or table larger than the pipe's
  // buffer would otherwise block it until the time limit.
  if (reading >= 0) received = ReadWhileRunning(reading, process.pid);
  const int status = WaitAtMost(process, 20s, &errors_);
  if (reading >= 0) close(reading);
  EXPECT_EQ(status, c.status) << Errors();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
  const std::string message = c.message;
  const std::string last =
      Errors().empty() ? "" : Errors().substr(Errors().rfind("chua-sim:"));
  // With the folder /tmp/x, "cannot write '@/folder': Is a directory" becomes "chua-sim: cannot
  // write '/tmp/x/folder': Is a directory" and a newline. An empty message demands an empty
  // standard error.
  EXPECT_EQ(last, message.empty() ? "" : "chua-sim: " + Args({message})[0] + "\n");
  if (c.reader == Reader::standardOutput) received = ReadFile(StandardOutputFile());
  EXPECT_EQ(received.substr(0, std::strlen(c.received)), c.received);
  if (c.reader != Reader::none) {
    // More than the expected beginning must arrive, so a header or signature alone does not pass.
    EXPECT_GT(received.size(), std::strlen(c.received));
  }
  // Nothing is made, replaced or removed beside the target, and no pipe is replaced.
  EXPECT_EQ(Listing(folder_), before);
}

INSTANTIATE_TEST_SUITE_P(Commands, OutputTargetTest, testing::ValuesIn(kTargets),
                         chua::test::RowName);

// The size of the file that process `pid` holds open in `folder`: its output, unnamed so far
// (files it inherited elsewhere do not count).
long OpenOutputSize(pid_t pid, const std::string& folder) {
  // Stays -1 when no matching file is open, also when the process has already gone; the caller's
  // size comparison then simply keeps waiting.
  long size = -1;
  std::error_code gone;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", gone)) {
    // A descriptor may be closed between listing it and reading its link. The error code turns
    // that into an empty name, which the folder check below rejects.
    std::error_code closed;
    const std::string name = std::filesystem::read_symlink(entry.path(), closed).string();
    struct stat st {};
    // The link text of an unnamed file still begins with its folder, and stat through the /proc
    // entry reaches the open file although no name leads to it.
    if (name.rfind(folder + "/", 0) == 0 && stat(entry.path().c_str(), &st) == 0 &&
        S_ISREG(st.st_mode))
      size = std::max(size, static_cast<long>(st.st_size));
  }
  return size;
}

// Starts a run that only a signal can end, and sends `signal` once rows are being written.
int SignalledRun(const std::vector<std::string>& args, const std::string& folder, int signal) {
  const Process process = Start({args});
  const pid_t pid = process.pid;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  // Waiting for 200000 bytes on the file makes sure the signal arrives in the middle of writing.
  // After 30 seconds it is sent regardless, so a run that writes nothing cannot hang here.
  while (OpenOutputSize(pid, folder) < 200000 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  // Even if the child has ended by now, its pid cannot be reused before Wait reaps it.
  kill(pid, signal);
  return Wait(process);
}

struct KillCase {
  const char* name;
  int signal;
};

void PrintTo(const KillCase& row, std::ostream* os) { *os << row.name; }

const KillCase kKills[] = {{"kill", SIGKILL}, {"terminate", SIGTERM}};

class KilledOutputTest : public OutputTest, public testing::WithParamInterface<KillCase> {};

// SIGKILL cannot be caught, so no cleanup code gets to run: the unfinished output has to vanish by
// itself, as an unnamed file does when its last descriptor closes.
TEST_P(KilledOutputTest, LeavesTheOldFileAndNothingElse) {
  WriteFile(Path("out.csv"), "the old rows\n");
  const auto before = Listing(folder_);
  const int status = SignalledRun(Args({"run", "--set", "ciclos=1e7", "--output", "@/out.csv"}),
                                  folder_, GetParam().signal);
  EXPECT_EQ(status, 128 + GetParam().signal);
  EXPECT_EQ(Listing(folder_), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledOutputTest, testing::ValuesIn(kKills), chua::test::RowName);

TEST_F(OutputTest, CtrlCReplacesTheOldFileWithTheWholeRowsComputed) {
  WriteFile(Path("out.csv"), "the old rows\n");
  const int status =
      SignalledRun(Args({"run", "--set", "ciclos=1e7", "--output", "@/out.csv"}), folder_, SIGINT);
  // This is 128 + SIGINT (2). Wait gives the same number for an exit with 130 and for death by the
  // signal, so the file checks below have to show that the rows were kept.
  EXPECT_EQ(status, 130);
  const auto after = Listing(folder_);
  // One entry means that the new rows took the old file's name and left no temporary file beside
  // it.
  ASSERT_EQ(after.size(), 1u);
  const std::string rows = after.at("out.csv");
  EXPECT_EQ(rows.rfind("step,t,iL,vC,vin\n0,0,0,1,", 0), 0u);
  EXPECT_GT(rows.size(), 200000u);
  // A final newline shows that the last row was not cut in the middle.
  EXPECT_EQ(rows.back(), '\n');
}

TEST_F(OutputTest, TwoRunsOntoOneFileLeaveOneWholeResult) {
  const Launch launch{Args({"run", "--every", "1000", "--output", "@/out.csv"})};
  const Process first = Start(launch);
  // Started before the first is waited for, so that the two can overlap.
  const Process second = Start(launch);
  EXPECT_EQ(Wait(first), 0);
  EXPECT_EQ(Wait(second), 0);
  const auto after = Listing(folder_);
  ASSERT_EQ(after.size(), 1u);
  // Both runs compute the same rows, so whichever finishes last, the file must equal the reference
  // byte for byte; mixed or doubled output would not.
  EXPECT_EQ(after.at("out.csv"),
            ReadFile(std::string(CHUA_TEST_DATA_DIR) + "/euler-default-every-1000.csv"));
}

}  // namespace
