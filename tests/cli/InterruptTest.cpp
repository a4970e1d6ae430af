#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/RowName.h"
#include "tests/support/RunSim.h"

namespace {

using namespace std::chrono_literals;

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string TempName(const char* stem) {
  std::string name = testing::TempDir() + stem + "-XXXXXX";
  close(mkstemp(name.data()));
  return name;
}

// Starts chua-sim with `args`, its standard error going to `errFile`.
pid_t Start(const std::vector<std::string>& args, const std::string& errFile) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int err = open(errFile.c_str(), O_WRONLY | O_TRUNC);
    dup2(err, 2);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    std::vector<char*> argv{const_cast<char*>(CHUA_SIM_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(CHUA_SIM_PATH, argv.data());
    _exit(127);
  }
  return pid;
}

// The bytes written so far to the output that process `pid` holds open beside `output`: a
// file without a name yet ("#inode (deleted)"), which takes the name only when complete.
long OpenOutputSize(pid_t pid, const std::string& output) {
  const std::string unnamed = std::filesystem::path(output).parent_path().string() + "/#";
  long largest = -1;
  std::error_code gone;  // the process may have ended
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", gone)) {
    std::error_code closed;
    const std::string name = std::filesystem::read_symlink(entry.path(), closed).string();
    struct stat st {};
    if (name.rfind(unnamed, 0) == 0 && stat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
      largest = std::max(largest, static_cast<long>(st.st_size));
  }
  return largest;
}

// Whether process `pid` catches SIGINT now (its handler is installed).
bool CatchesInterrupt(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0)
      return (std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1)) & 1;
  return false;
}

int ExitStatus(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct InterruptCase {
  const char* name;
  friend void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }
  std::vector<std::string> args;  // the output file's name is appended
  long startedAt;  // bytes of output that show the run is under way; -1: none before the end
};

// Runs long enough (hours) that only the interrupt can end them.
const InterruptCase kInterruptCases[] = {
    {"EulerRows", {"run", "--set", "ciclos=1e7", "--output"}, 100000},
    {"TrapezoidRows", {"run", "--method", "trapezoid", "--set", "ciclos=1e8", "--output"}, 100000},
    {"Picture", {"plot", "--set", "ciclos=1e7", "--png"}, -1},
};

class InterruptTest : public testing::TestWithParam<InterruptCase> {
 protected:
  void SetUp() override {
    CHUA_SKIP_WITHOUT_PICTURES(GetParam().args);
    output_ = TempName("chua-sim-interrupted");
    unlink(output_.c_str());
    errFile_ = TempName("chua-sim-interrupted-stderr");
    std::vector<std::string> args = GetParam().args;
    args.push_back(output_);
    pid_ = Start(args, errFile_);
    ASSERT_GT(pid_, 0);
    // Until the run is under way: the handler is in place and the output has begun.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while ((!CatchesInterrupt(pid_) || OpenOutputSize(pid_, output_) < GetParam().startedAt) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(50ms);
    kill(pid_, SIGINT);
    status_ = ExitStatus(pid_);
  }
  void TearDown() override {
    std::remove(output_.c_str());
    std::remove(errFile_.c_str());
  }

  std::string output_, errFile_;
  pid_t pid_ = 0;
  int status_ = -1;
};

TEST_P(InterruptTest, StopsCleanlyWithStatus130) {
  EXPECT_EQ(status_, 130);
  EXPECT_EQ(ReadFile(errFile_), "chua-sim: cancelled\n");
  const std::string out = ReadFile(output_);
  if (GetParam().args[0] == "plot") {
    // A whole PNG: the signature, then chunks up to the closing IEND.
    ASSERT_GT(out.size(), 20u);
    EXPECT_EQ(out.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(out.substr(out.size() - 8, 4), "IEND");
    return;
  }
  // Whole rows only: the header, then consecutive steps of five fields, the last one whole.
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\n');
  std::istringstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "step,t,iL,vC,vin");
  long expected = 0;
  while (std::getline(in, line)) {
    ASSERT_EQ(std::count(line.begin(), line.end(), ','), 4) << line;
    ASSERT_EQ(std::stol(line), expected) << line;
    ++expected;
  }
  EXPECT_GT(expected, 1000);
}

INSTANTIATE_TEST_SUITE_P(Commands, InterruptTest, testing::ValuesIn(kInterruptCases),
                         chua::test::RowName);

// The exit status of process `pid` if it ends before `limit`; otherwise it is killed and -2
// comes back.
int ExitStatusWithin(pid_t pid, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -2;
    }
    std::this_thread::sleep_for(10ms);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct PeriodInterruptCase {
  const char* name;
  friend void PrintTo(const PeriodInterruptCase& c, std::ostream* os) { *os << c.name; }
  std::vector<std::string> args;  // the output file's name is appended
};

// A source period of a billion steps (many seconds each): only a stop looked for within a
// period ends these soon.
const PeriodInterruptCase kPeriodInterruptCases[] = {
    {"SectionEuler", {"section", "--method", "euler", "--set", "pontos=1e9", "--output"}},
    {"SectionTrapezoid", {"section", "--method", "trapezoid", "--set", "pct=1e9", "--output"}},
    {"LyapunovEuler", {"lyapunov", "--method", "euler", "--set", "pontos=1e9", "--output"}},
    {"LyapunovTrapezoid", {"lyapunov", "--method", "trapezoid", "--set", "pct=1e9", "--output"}},
    {"PlaneEuler",
     {"plane", "--x", "F", "0.5", "0.6", "2", "--y", "w", "1", "1.1", "2", "--method", "euler",
      "--threads", "2", "--set", "pontos=1e9", "--output"}},
    {"BifurcationTrapezoid",
     {"bifurcation", "--param", "F", "--from", "0.5", "--to", "0.6", "--count", "2", "--method",
      "trapezoid", "--threads", "2", "--set", "pct=1e9", "--output"}},
};

class PeriodInterruptTest : public testing::TestWithParam<PeriodInterruptCase> {};

TEST_P(PeriodInterruptTest, StopsWithinAPeriodWithStatus130) {
  const std::string output = TempName("chua-sim-interrupted");
  unlink(output.c_str());
  const std::string errFile = TempName("chua-sim-interrupted-stderr");
  std::vector<std::string> args = GetParam().args;
  args.push_back(output);
  const pid_t pid = Start(args, errFile);
  ASSERT_GT(pid, 0);
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!CatchesInterrupt(pid) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  // Well into the first period.
  std::this_thread::sleep_for(300ms);
  kill(pid, SIGINT);
  // A generous bound: the period itself takes far longer.
  EXPECT_EQ(ExitStatusWithin(pid, 20s), 130);
  EXPECT_EQ(ReadFile(errFile), "chua-sim: cancelled\n");
  std::remove(output.c_str());
  std::remove(errFile.c_str());
}

INSTANTIATE_TEST_SUITE_P(Commands, PeriodInterruptTest, testing::ValuesIn(kPeriodInterruptCases),
                         chua::test::RowName);

// Why no pseudo-terminal can be had here (a machine without /dev/pts, say); empty when one can.
std::string NoPseudoTerminal() {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
    return std::string("no pseudo-terminal can be had here: ") + std::strerror(errno);
  close(master);
  close(slave);
  return {};
}

// What chua-sim writes on a terminal that is its standard error, with its rows in a file.
std::string TerminalErrors(const std::vector<std::string>& args, int& status) {
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) {
    ADD_FAILURE() << "forkpty: " << std::strerror(errno);
    return {};
  }
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(CHUA_SIM_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(CHUA_SIM_PATH, argv.data());
    _exit(127);
  }
  std::string seen;
  char buffer[4096];
  // Reading fails with EIO once the child has closed the terminal.
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) seen.append(buffer, n);
  close(master);
  status = ExitStatus(pid);
  return seen;
}

TEST(TerminalProgressBar, ShownOnATerminalForALongRunAndClearedAtTheEnd) {
  if (const std::string why = NoPseudoTerminal(); !why.empty()) GTEST_SKIP() << why;
  const std::string rows = TempName("chua-sim-progress");
  int status = -1;
  // About a second of Euler steps: long enough for the bar to appear.
  const std::string seen = TerminalErrors(
      {"run", "--set", "ciclos=1500", "--every", "100000000", "--output", rows}, status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(seen.find("%"), std::string::npos) << seen;
  EXPECT_NE(seen.find(" steps/s"), std::string::npos) << seen;
  EXPECT_NE(seen.find(" left"), std::string::npos) << seen;
  // The last thing written erases the bar's line.
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen.substr(seen.size() - 4), "\r\x1b[K");
  std::remove(rows.c_str());
}

TEST(TerminalProgressBar, QuietAndShortRunsWriteNothing) {
  if (const std::string why = NoPseudoTerminal(); !why.empty()) GTEST_SKIP() << why;
  const std::string rows = TempName("chua-sim-progress");
  int status = -1;
  EXPECT_EQ(TerminalErrors({"run", "--quiet", "--set", "ciclos=1500", "--every", "100000000",
                            "--output", rows},
                           status),
            "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(TerminalErrors({"run", "--every", "1000", "--output", rows}, status), "");
  EXPECT_EQ(status, 0);
  std::remove(rows.c_str());
}

}  // namespace
