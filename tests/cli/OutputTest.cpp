#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// Every name of a folder with a regular file's bytes (other kinds by name only).
std::map<std::string, std::string> Listing(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const bool regular = entry.symlink_status().type() == std::filesystem::file_type::regular;
    entries[entry.path().filename().string()] = regular ? ReadFile(entry.path()) : "(other)";
  }
  return entries;
}

struct Launch {
  std::vector<std::string> args;
  std::string out = "/dev/null";  // standard output
  rlim_t fileSizeLimit = RLIM_INFINITY;
};

// A started chua-sim, its standard error on a pipe (which no file-size limit cuts).
struct Process {
  pid_t pid = -1;
  int errors = -1;
};

Process Start(const Launch& launch) {
  int channel[2];
  if (pipe(channel) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    close(channel[0]);
    dup2(channel[1], 2);
    dup2(open(launch.out.c_str(), O_WRONLY), 1);
    const rlimit limit{launch.fileSizeLimit, launch.fileSizeLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<char*> argv{const_cast<char*>(CHUA_SIM_PATH)};
    for (const std::string& a : launch.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(CHUA_SIM_PATH, argv.data());
    _exit(127);
  }
  close(channel[1]);
  return {pid, channel[0]};
}

// Collects the standard error and returns the exit status, or 128 + the signal that ended
// the process.
int Wait(const Process& process, std::string* errors = nullptr) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(process.errors, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(process.errors);
  if (errors) *errors = text;
  int status = 0;
  waitpid(process.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A folder per test with an old output file in it; standard error goes beside the folder.
class OutputTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "chua-sim-output-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // `args` with "@" standing for the test's folder.
  std::vector<std::string> Args(std::vector<std::string> args) const {
    for (std::string& a : args)
      if (const auto at = a.find('@'); at != std::string::npos) a.replace(at, 1, folder_);
    return args;
  }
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

void PrintTo(const FullDiskCase& row, std::ostream* os) { *os << row.name; }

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
  WriteFile(Path(c.target), "the old file\n");
  const auto before = Listing(folder_);
  EXPECT_EQ(Run({c.args, "/dev/null", c.limit}), 1);
  std::string message = c.message;
  if (const auto at = message.find('@'); at != std::string::npos) message.replace(at, 1, folder_);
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
  EXPECT_EQ(Run({GetParam().args, "/dev/full"}), 1);
  EXPECT_EQ(Errors(), "chua-sim: cannot write standard output: I/O error 28\n");
}

INSTANTIATE_TEST_SUITE_P(Commands, FullStandardOutputTest, testing::ValuesIn(kFullStandardOutputs),
                         chua::test::RowName);

struct TargetCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

void PrintTo(const TargetCase& row, std::ostream* os) { *os << row.name; }

const TargetCase kTargets[] = {
    {"runToAFolder", {"run", "--output", "@/folder"}, "cannot write '@/folder': Is a directory"},
    {"runToAPipe", {"run", "--output", "@/pipe"}, "cannot write '@/pipe': Is a named pipe"},
    {"plotThroughABrokenLink",
     {"plot", "--png", "@/dangling"},
     "cannot write '@/dangling': Broken symbolic link"},
    {"diodeToADevice", {"diode", "--png", "@/zero"}, "cannot write '@/zero': Is a device"},
    {"saveToALinkLoop", {"save", "@/loop"}, "Too many levels of symbolic links"},
};

class OutputTargetTest : public OutputTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(OutputTargetTest, RefusesAtOnceAndTouchesNothing) {
  CHUA_SKIP_WITHOUT_PICTURES(GetParam().args);
  std::filesystem::create_directory(Path("folder"));
  mkfifo(Path("pipe").c_str(), 0666);
  std::filesystem::create_symlink("missing", Path("dangling"));
  std::filesystem::create_symlink("/dev/zero", Path("zero"));
  std::filesystem::create_symlink("loop", Path("loop"));
  const auto before = Listing(folder_);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run({GetParam().args}), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
  EXPECT_EQ(Errors(), "chua-sim: " + Args({GetParam().message})[0] + "\n");
  EXPECT_EQ(Listing(folder_), before);
}

INSTANTIATE_TEST_SUITE_P(Commands, OutputTargetTest, testing::ValuesIn(kTargets),
                         chua::test::RowName);

// The size of the file that process `pid` holds open in `folder`: its output, unnamed so far
// (files it inherited elsewhere do not count).
long OpenOutputSize(pid_t pid, const std::string& folder) {
  long size = -1;
  std::error_code gone;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", gone)) {
    std::error_code closed;
    const std::string name = std::filesystem::read_symlink(entry.path(), closed).string();
    struct stat st {};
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
  while (OpenOutputSize(pid, folder) < 200000 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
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
  EXPECT_EQ(status, 130);
  const auto after = Listing(folder_);
  ASSERT_EQ(after.size(), 1u);
  const std::string rows = after.at("out.csv");
  EXPECT_EQ(rows.rfind("step,t,iL,vC,vin\n0,0,0,1,", 0), 0u);
  EXPECT_GT(rows.size(), 200000u);
  EXPECT_EQ(rows.back(), '\n');
}

TEST_F(OutputTest, TwoRunsOntoOneFileLeaveOneWholeResult) {
  const Launch launch{Args({"run", "--every", "1000", "--output", "@/out.csv"})};
  const Process first = Start(launch);
  const Process second = Start(launch);
  EXPECT_EQ(Wait(first), 0);
  EXPECT_EQ(Wait(second), 0);
  const auto after = Listing(folder_);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after.at("out.csv"),
            ReadFile(std::string(CHUA_TEST_DATA_DIR) + "/euler-default-every-1000.csv"));
}

}  // namespace
