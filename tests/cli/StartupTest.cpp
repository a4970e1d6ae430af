// Which commands load Qt: only those that draw open the picture plug-in, so that the others
// start with the few libraries chua-sim itself links.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/FolderFixture.h"
#include "tests/support/RowName.h"
#include "tests/support/RunSim.h"

namespace chua::test {
namespace {

struct StartupRow {
  const char* name;
  std::vector<std::string> args;  // "@" is replaced by a file in the test's folder
  bool loadsQt;
  int status = 0;
  friend void PrintTo(const StartupRow& r, std::ostream* os) { *os << r.name; }
};

const StartupRow kStartups[] = {
    {"Version", {"--version"}, false},
    {"Run", {"run", "--set", "ciclos=1", "--every", "1000"}, false},
    {"Info", {"info"}, false},
    {"Section", {"section", "--transient", "0", "--periods", "3"}, false},
    {"Lyapunov", {"lyapunov", "--transient", "0", "--periods", "40"}, false},
    {"BifurcationCsv",
     {"bifurcation", "--param", "F", "--from", "0.5", "--to", "0.6", "--count", "2",
      "--transient", "2", "--periods", "2"},
     false},
    {"PlaneCsv",
     {"plane", "--x", "F", "0.5", "0.6", "2", "--y", "w", "1", "1.1", "2", "--transient", "2",
      "--periods", "2"},
     false},
    {"Save", {"save", "@"}, false},
    {"PlotHelp", {"plot", "--help"}, false},
    {"PlotWithoutPng", {"plot"}, false, 2},
    {"MergeHelp", {"merge", "--help"}, false},
    {"Plot", {"plot", "--set", "ciclos=1", "--png", "@"}, true},
    {"Diode", {"diode", "--png", "@"}, true},
    {"BifurcationPng",
     {"bifurcation", "--param", "F", "--from", "0.5", "--to", "0.6", "--count", "2",
      "--transient", "2", "--periods", "2", "--png", "@"},
     true},
    {"PlaneSvg",
     {"plane", "--x", "F", "0.5", "0.6", "2", "--y", "w", "1", "1.1", "2", "--transient", "2",
      "--periods", "2", "--svg", "@"},
     true},
};

class Startup : public FolderFixture, public testing::WithParamInterface<StartupRow> {};

TEST_P(Startup, LoadsQtOnlyToDraw) {
  const StartupRow& row = GetParam();
  CHUA_SKIP_WITHOUT_PICTURES(row.args);
  std::vector<std::string> args = row.args;
  for (std::string& a : args)
    if (a == "@") a = Path("out");
  // The dynamic loader names every library it loads, in a file of its own per process.
  const std::string log = Path("ld");
  ::setenv("LD_DEBUG", "libs", 1);
  ::setenv("LD_DEBUG_OUTPUT", log.c_str(), 1);
  const SimResult r = RunSim(args);
  ::unsetenv("LD_DEBUG");
  ::unsetenv("LD_DEBUG_OUTPUT");
  EXPECT_EQ(r.status, row.status) << r.err;
  std::string loaded;
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    if (entry.path().filename().string().starts_with("ld.")) loaded += ReadBytes(entry.path());
  ASSERT_NE(loaded.find("libstdc++"), std::string::npos);
  EXPECT_EQ(loaded.find("libQt6Gui") != std::string::npos, row.loadsQt);
  if (row.loadsQt) {
    EXPECT_GT(std::filesystem::file_size(Path("out")), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Startup, testing::ValuesIn(kStartups), RowName);

}  // namespace
}  // namespace chua::test
