// Which commands load Qt: only those that draw open the picture plug-in, so that the others
// start with the few libraries chua-sim itself links.
#include <gtest/gtest.h>
#include <sys/wait.h>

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

class MissingPlugIn : public FolderFixture {};

// A chua-sim without its plug-in beside it (nor in ../lib/chua) still runs what does not draw,
// and names what is missing for what does.
TEST_F(MissingPlugIn, OnlyTheDrawingFailsAndSaysWhy) {
  CHUA_SKIP_WITHOUT_PICTURES(std::vector<std::string>{"plot"});
  const std::string lone = Path("chua-sim");
  std::filesystem::copy_file(CHUA_SIM_PATH, lone);
  const std::string run = "'" + lone + "' info > '" + Path("info") + "' 2>&1";
  EXPECT_EQ(std::system(run.c_str()), 0);
  const std::string plot = "'" + lone + "' plot --png '" + Path("out.png") + "' 2> '" +
                           Path("err") + "'";
  const int status = std::system(plot.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // The install's folder is named after the program's, relative to it ("/../lib/chua").
  const std::string expected = "chua-sim: pictures need the plug-in chua-sim-pictures.so, "
                               "found neither in '" + folder_ + "/' nor in '" + folder_ + "/../";
  EXPECT_EQ(ReadBytes(Path("err")).rfind(expected, 0), 0u) << ReadBytes(Path("err"));
  EXPECT_FALSE(std::filesystem::exists(Path("out.png")));
}

}  // namespace
}  // namespace chua::test
