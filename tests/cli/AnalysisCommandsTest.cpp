#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/RunSim.h"

namespace {

using chua::test::RunSim;
using Result = chua::test::SimResult;

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string TempName(const char* stem) {
  std::string name = testing::TempDir() + stem + "-XXXXXX";
  close(mkstemp(name.data()));
  return name;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Small, quick settings: the trapezoid with 200 steps a period.
constexpr char kQuick[] = "--method trapezoid --set pct=201 --transient 40 --periods 30";

struct CommandRow {
  const char* name;
  const char* command;
  friend void PrintTo(const CommandRow& c, std::ostream* os) { *os << c.name; }
};

constexpr CommandRow kCommands[] = {{"Section", "section"},
                                    {"Lyapunov", "lyapunov"},
                                    {"Bifurcation", "bifurcation"},
                                    {"Plane", "plane"},
                                    {"Orbit", "orbit"},
                                    {"Continue", "continue"},
                                    {"Merge", "merge"}};

class AnalysisHelp : public testing::TestWithParam<CommandRow> {};

TEST_P(AnalysisHelp, ShowsTheCommandsUsage) {
  const Result r = RunSim(std::string(GetParam().command) + " --help");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind(std::string("usage: chua-sim ") + GetParam().command, 0), 0u) << r.out;
  EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Commands, AnalysisHelp, testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalRow {
  const char* name;
  const char* args;
  const char* message;
  friend void PrintTo(const RefusalRow& c, std::ostream* os) { *os << c.name; }
};

constexpr RefusalRow kRefusals[] = {
    {"UnknownParam", "bifurcation --param Q --from 0 --to 1 --count 3",
     "chua-sim: --param takes one of L C R m1 m2 E1 F w iL0 vC0, not 'Q'\n"},
    {"RunSettingIsNoSweep", "bifurcation --param pontos --from 0 --to 1 --count 3",
     "chua-sim: --param takes one of L C R m1 m2 E1 F w iL0 vC0, not 'pontos'\n"},
    {"FromAboveTo", "bifurcation --param F --from 1 --to 0.5 --count 3",
     "chua-sim: --from must be at most --to\n"},
    {"NoValues", "bifurcation --param F --from 0 --to 1 --count 0",
     "chua-sim: --count takes a whole number of at least 1, not '0'\n"},
    {"NotANumber", "bifurcation --param F --from 0,1 --to 1 --count 3",
     "chua-sim: --from takes a number, not '0,1'\n"},
    {"MissingCount", "bifurcation --param F --from 0 --to 1",
     "chua-sim: bifurcation needs --count\n"},
    {"ShardBeyond", "bifurcation --param F --from 0 --to 1 --count 3 --shard 3/3",
     "chua-sim: --shard takes K/N with 0 <= K < N, not '3/3'\n"},
    {"ShardNoFraction", "plane --x F 0 1 2 --y w 1 2 2 --shard 1",
     "chua-sim: --shard takes K/N with 0 <= K < N, not '1'\n"},
    {"FollowSharded", "bifurcation --param F --from 0 --to 1 --count 3 --follow --shard 0/2",
     "chua-sim: --follow tracks one attractor value after value: it cannot be sharded\n"},
    {"FollowOverInitialState", "bifurcation --param vC0 --from 0 --to 1 --count 3 --follow",
     "chua-sim: --follow sets iL0 and vC0 itself: sweep another value\n"},
    {"ShardPicture", "plane --x F 0 1 2 --y w 1 2 2 --shard 0/2 --png x.png",
     "chua-sim: a shard draws no picture: draw it from the whole run\n"},
    {"PlaneReversedAxis", "plane --x F 1 0 3 --y w 1 2 3",
     "chua-sim: --x needs its first value at most its second, not 1 > 0\n"},
    {"PlaneSameValue", "plane --x F 0 1 3 --y F 1 2 3",
     "chua-sim: --x and --y must be two different values\n"},
    {"PlaneShortAxis", "plane --x F 0 1", "chua-sim: --x needs NAME FROM TO COUNT\n"},
    {"PlaneBadMeasure", "plane --x F 0 1 2 --y w 1 2 2 --measure colour",
     "chua-sim: --measure takes period or lyapunov, not 'colour'\n"},
    {"PhaseBeyond", "section --phase 7", "chua-sim: the phase must be from 0 to below 2π\n"},
    {"NoPeriods", "lyapunov --periods 0",
     "chua-sim: --periods takes a whole number of at least 1, not '0'\n"},
    {"FractionalPontos", "section --method euler --set pontos=100.5",
     "chua-sim: a section with euler needs pontos − 1 to be a whole number of steps\n"},
    {"UnknownOption", "section --fast", "chua-sim: unknown option '--fast'\n"},
    {"OptionOfAnother", "lyapunov --phase 1", "chua-sim: unknown option '--phase'\n"},
    {"ZeroThreads", "plane --x F 0 1 2 --y w 1 2 2 --threads 0",
     "chua-sim: --threads takes a whole number of at least 1, not '0'\n"},
    {"BadSet", "section --set F=x", "chua-sim: 'x' is not a valid number\n"},
    {"MergeNothing", "merge", "chua-sim: merge needs the shards' files\n"},
    {"OrbitWithoutPeriod", "orbit", "chua-sim: orbit needs --period\n"},
    {"OrbitZeroPeriod", "orbit --period 0",
     "chua-sim: --period takes a whole number of at least 1, not '0'\n"},
    {"OrbitPeriodBeyond", "orbit --period 10001", "chua-sim: --period takes at most 10000, not '10001'\n"},
    {"OrbitHalfAGuess", "orbit --period 1 --guess 1", "chua-sim: --guess needs IL VC\n"},
    {"OrbitOtherMethod", "orbit --period 1 --method trapezoid",
     "chua-sim: orbit solves the exact flow's map only: --method exact\n"},
    {"ContinueWithoutTo", "continue --period 1 --param F --from 0.5",
     "chua-sim: continue needs --to\n"},
    {"ContinueWithoutPeriod", "continue --param F --from 0.5 --to 0.6",
     "chua-sim: continue needs --period\n"},
    {"ContinueOverTheInitialState", "continue --period 1 --param vC0 --from 0 --to 1",
     "chua-sim: the orbits do not depend on vC0: continue over another value\n"},
    {"ContinueZeroStep", "continue --period 1 --param F --from 0.5 --to 0.6 --max-step 0",
     "chua-sim: --max-step takes a number above 0, not '0'\n"},
    {"ContinueOtherMethod", "continue --period 1 --param F --from 0.5 --to 0.6 --method euler",
     "chua-sim: continue solves the exact flow's map only: --method exact\n"},
    {"OrbitPhaseBeyond", "orbit --period 1 --phase -1",
     "chua-sim: the phase must be from 0 to below 2π\n"},
    {"SweepBeyondTheLargestNumber", "bifurcation --param F --from -1e4932 --to 1e4932 --count 3",
     "chua-sim: --from, --to and --count step beyond the largest number\n"},
    {"AxisBeyondTheLargestNumber", "plane --x F -1e4932 1e4932 5 --y w 1 2 3",
     "chua-sim: --x steps beyond the largest number: from -1e4932 to 1e4932 in 5 values\n"},
    {"PeriodsBeyondCounting", "section --transient 18446744073709551615 --periods 5",
     "chua-sim: the transient and the sampled periods are more than can be counted\n"},
    {"PlaneBeyondCounting", "plane --x F 0 1 4294967296 --y w 1 2 4294967296",
     "chua-sim: a plane has at most 2^40 points\n"},
    {"PictureTooLarge", "plane --x F 0 1 10000 --y w 1 2 10000 --png x.png",
     "chua-sim: a picture holds at most 67108864 points (NX times NY)\n"},
    {"DiagramPictureTooLarge",
     "bifurcation --param F --from 0 --to 1 --count 100000 --periods 1000 --svg x.svg",
     "chua-sim: a picture holds at most 67108864 samples (--count times --periods)\n"},
};

class AnalysisRefusal : public testing::TestWithParam<RefusalRow> {};

TEST_P(AnalysisRefusal, SaysWhyWithStatusTwoBeforeAnyWork) {
  const Result r = RunSim(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, GetParam().message);
  EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(Table, AnalysisRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnalysisCommands, SectionWritesOneRowPerSample) {
  const Result r = RunSim(std::string("section ") + kQuick);
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[0], "k,t,iL,vC");
  EXPECT_EQ(lines[1].rfind("0,228.479465", 0), 0u) << lines[1];  // 40 periods of 2π/1.1
  EXPECT_EQ(lines[30].rfind("29,", 0), 0u);
}

TEST(AnalysisCommands, TheExactMethodIsTheDefault) {
  const std::string settings = " --transient 50 --periods 4 --phase 1";
  const Result given = RunSim("section --method exact" + settings);
  EXPECT_EQ(given.status, 0);
  EXPECT_EQ(RunSim("section" + settings).out, given.out);
  EXPECT_NE(RunSim("section --method trapezoid" + settings).out, given.out);
  // The default circuit is chaotic: no period, and a positive largest exponent.
  const std::vector<std::string> lines = Lines(RunSim("lyapunov --periods 400").out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("lambda1 0.0", 0), 0u) << lines[0];
  EXPECT_EQ(lines[3], "period none");
}

TEST(AnalysisCommands, LyapunovWritesItsFourLines) {
  const Result r = RunSim(std::string("lyapunov --set F=0.8 ") + kQuick);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("lambda1 -", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("lambda2 -", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("error ", 0), 0u);
  EXPECT_EQ(lines[3], "period 3");
}

// The default circuit's period-1 saddle, found from the chaotic attractor and again from a
// guess beside it.
TEST(AnalysisCommands, OrbitWritesTheSaddleOfTheDefaultCircuit) {
  const Result r = RunSim("orbit --period 1");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 20u) << r.out;
  EXPECT_EQ(lines[0], "period 1");
  EXPECT_EQ(lines[1], "least-period 1");
  EXPECT_EQ(lines[5].rfind("multiplier1 -1.16", 0), 0u) << lines[5];
  EXPECT_EQ(lines[11], "multipliers real");
  EXPECT_EQ(lines[15], "itinerary LC");
  EXPECT_EQ(lines[16], "crossings 2");
  EXPECT_EQ(lines[18], "stable no");
  EXPECT_EQ(lines[19].rfind("point 0 0 1.929175099615396", 0), 0u) << lines[19];
  const Result again = RunSim("orbit --period 1 --guess 1.9 -2.9");
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(Lines(again.out).at(19).substr(0, 30), lines[19].substr(0, 30));
}

TEST(AnalysisCommands, OrbitWritesEachPointOfAPeriodTwoOrbit) {
  const std::string file = TempName("orbit");
  const Result r = RunSim("orbit --period 2 --set F=0.58 --output " + file);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const Result shown = RunSim("orbit --period 2 --set F=0.58 --quiet");
  EXPECT_EQ(ReadFile(file), shown.out);
  const std::vector<std::string> lines = Lines(shown.out);
  ASSERT_EQ(lines.size(), 21u) << shown.out;
  EXPECT_EQ(lines[18], "stable yes");
  EXPECT_EQ(lines[19].rfind("point 0 0 ", 0), 0u) << lines[19];
  EXPECT_EQ(lines[20].rfind("point 1 5.71198664289053316", 0), 0u) << lines[20];
}

// The start-up circuit's period-1 branch over F: one row per point from the first value to
// the last, and the period doubling after the row it follows.
TEST(AnalysisCommands, ContinueWritesTheBranchAndItsPeriodDoubling) {
  const Result r = RunSim("continue --period 1 --param F --from 0.56 --to 0.58 --quiet");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0],
            "value,iL,vC,multiplier1_re,multiplier1_im,multiplier2_re,multiplier2_im,stable,"
            "itinerary");
  EXPECT_EQ(lines[1].rfind("0.560000000000000000002,", 0), 0u) << lines[1];
  EXPECT_EQ(lines.back().rfind("0.579999999999999999985,", 0), 0u) << lines.back();
  std::vector<std::size_t> marks;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind("#", 0) == 0) marks.push_back(i);
  ASSERT_EQ(marks.size(), 1u) << r.out;
  const std::string& mark = lines[marks[0]];
  EXPECT_EQ(mark.rfind("# bifurcation period-doubling F=0.5734562628481355", 0), 0u) << mark;
  // Stable rows before it, unstable after.
  EXPECT_NE(lines[marks[0] - 1].find(",yes,CU"), std::string::npos) << lines[marks[0] - 1];
  EXPECT_NE(lines[marks[0] + 1].find(",no,CU"), std::string::npos) << lines[marks[0] + 1];
}

// A branch that cannot reach the end of its range (below E1 = 0 the exact flow refuses the
// circuit) keeps its rows and ends with status 1.
TEST(AnalysisCommands, ContinueThatCannotReachTheEndSaysWhere) {
  const Result r = RunSim("continue --period 1 --param E1 --from 0.1 --to -0.1 --set F=0.5 --quiet");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("chua-sim: the branch ends at E1=", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(": the step fell below the least step\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.rfind("value,", 0), 0u);
  EXPECT_GE(Lines(r.out).size(), 3u);
}

// Near the fold that ends the period-2 branch Newton finds nothing from the attractor: it
// says so, with the last residual, and writes no orbit.
TEST(AnalysisCommands, OrbitThatNewtonMissesEndsWithStatusOne) {
  const Result r = RunSim("orbit --period 2 --set F=0.595");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("chua-sim: Newton did not converge: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("; last residual "), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

// A circuit the exact solution refuses (a diode whose characteristic jumps) ends the command
// with the refusal's message and status 1, whichever command it is.
struct RefusedCircuitRow {
  const char* name;
  const char* args;
  const char* out;
  friend void PrintTo(const RefusedCircuitRow& c, std::ostream* os) { *os << c.name; }
};

constexpr RefusedCircuitRow kRefusedCircuits[] = {
    {"Section", "section --set E1=-1", "k,t,iL,vC\n"},
    {"Lyapunov", "lyapunov --set E1=-1", ""},
    {"Orbit", "orbit --period 1 --set E1=-1", ""},
    {"Plane", "plane --set E1=-1 --x F 0.5 0.5 1 --y w 1 1 1",
     "x,y,period,lambda1\n0.5,1,fault,nan\n"},
};

class AnalysisRefusedCircuit : public testing::TestWithParam<RefusedCircuitRow> {};

TEST_P(AnalysisRefusedCircuit, EndsWithTheRefusalAndStatusOne) {
  const Result r = RunSim(GetParam().args);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Com E1 negativo e m1 diferente de m2"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Table, AnalysisRefusedCircuit, testing::ValuesIn(kRefusedCircuits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnalysisCommands, AFaultingValueIsReportedAndTheOthersWritten) {
  const Result r = RunSim(std::string("plane --x L 0 1 3 --y F 0.5 0.6 2 ") + kQuick);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "chua-sim: L=0 F=0.5: Floating point division by zero\n"
            "chua-sim: L=0 F=0.600000000000000000022: Floating point division by zero\n");
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "0,0.5,fault,nan");
}

// The same work on one thread or many, whole or in shards merged, gives the same bytes.
struct SplitRow {
  const char* name;
  const char* args;
  friend void PrintTo(const SplitRow& c, std::ostream* os) { *os << c.name; }
};

constexpr SplitRow kSplits[] = {
    {"Bifurcation", "bifurcation --param F --from 0.3 --to 0.9 --count 13"},
    {"Plane", "plane --x F 0.3 0.9 5 --y w 0.9 1.3 3"},
};

class AnalysisSplit : public testing::TestWithParam<SplitRow> {};

TEST_P(AnalysisSplit, ThreadsAndShardsGiveTheSameBytes) {
  const std::string base = std::string(GetParam().args) + " " + kQuick;
  const Result one = RunSim(base + " --threads 1");
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(RunSim(base + " --threads 7").out, one.out);

  std::vector<std::string> files;
  std::string list;
  for (int k = 2; k >= 0; --k) {  // given out of order on purpose
    files.push_back(TempName("shard"));
    const Result shard = RunSim(base + " --threads 2 --shard " + std::to_string(k) + "/3" +
                                " --output " + files.back());
    ASSERT_EQ(shard.status, 0) << shard.err;
    list += " " + files.back();
  }
  const Result merged = RunSim("merge" + list);
  EXPECT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(merged.out, one.out);

  // An interrupted or missing shard cannot pass for the whole.
  std::string text = ReadFile(files[1]);
  std::ofstream(files[1], std::ios::binary) << text.substr(0, text.rfind("# end"));
  Result refused = RunSim("merge" + list);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("is incomplete"), std::string::npos) << refused.err;
  refused = RunSim("merge " + files[0] + " " + files[2]);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "chua-sim: shard 1/3 is missing\n");
  for (const std::string& f : files) std::remove(f.c_str());
}

INSTANTIATE_TEST_SUITE_P(Table, AnalysisSplit, testing::ValuesIn(kSplits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnalysisCommands, ShardsOfDifferentRunsDoNotMerge) {
  const std::string a = TempName("shard-a"), b = TempName("shard-b");
  const std::string common = std::string("bifurcation --param F --to 0.9 --count 4 ") + kQuick;
  ASSERT_EQ(RunSim(common + " --from 0.3 --shard 0/2 --output " + a).status, 0);
  ASSERT_EQ(RunSim(common + " --from 0.4 --shard 1/2 --output " + b).status, 0);
  const Result r = RunSim("merge " + a + " " + b);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "chua-sim: '" + b + "' belongs to another run than '" + a + "'\n");
  std::remove(a.c_str());
  std::remove(b.c_str());
}

TEST(AnalysisCommands, SummaryShardsMergeToTheWholeSummary) {
  const std::string base =
      std::string("bifurcation --param F --from 0.3 --to 0.9 --count 7 ") + kQuick;
  const std::string whole = TempName("summary");
  ASSERT_EQ(RunSim(base + " --summary " + whole).status, 0);
  std::string list;
  std::vector<std::string> files;
  for (int k = 0; k < 2; ++k) {
    files.push_back(TempName("summary-shard"));
    ASSERT_EQ(
        RunSim(base + " --shard " + std::to_string(k) + "/2 --summary " + files.back()).status, 0);
    list += " " + files.back();
  }
  const Result merged = RunSim("merge" + list);
  EXPECT_EQ(merged.out, ReadFile(whole));
  const std::vector<std::string> lines = Lines(merged.out);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "value,period,lambda1,lambda2");
  files.push_back(whole);
  for (const std::string& f : files) std::remove(f.c_str());
}

TEST(AnalysisCommands, PicturesAreWrittenAsPngAndSvg) {
  const std::string png = TempName("diagram") + ".png", svg = TempName("plane") + ".svg";
  Result r = RunSim(std::string("bifurcation --param F --from 0.3 --to 0.9 --count 5 ") + kQuick +
                    " --size 300x200 --png " + png);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
  r = RunSim(std::string("plane --x F 0.3 0.9 3 --y w 0.9 1.3 2 --measure lyapunov ") + kQuick +
             " --svg " + svg);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string text = ReadFile(svg);
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_NE(text.find("λ1"), std::string::npos);
  std::remove(png.c_str());
  std::remove(svg.c_str());
}

TEST(AnalysisCommands, CtrlCStopsWithWholeRowsAndStatus130) {
  const std::string outFile = TempName("plane-out"), errFile = TempName("plane-err");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(open(outFile.c_str(), O_WRONLY | O_TRUNC), 1);
    dup2(open(errFile.c_str(), O_WRONLY | O_TRUNC), 2);
    execl(CHUA_SIM_PATH, CHUA_SIM_PATH, "plane", "--x", "F", "0.3", "0.9", "200", "--y", "w", "0.9",
          "1.3", "200", "--method", "trapezoid", "--set", "pct=201", "--threads", "2", nullptr);
    _exit(127);
  }
  // Until the first rows are out, so that the stop comes in the middle of the work.
  for (int i = 0; i < 200 && ReadFile(outFile).size() < 2000; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_EQ(ReadFile(errFile), "chua-sim: cancelled\n");
  const std::string out = ReadFile(outFile);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\n');
  const std::vector<std::string> lines = Lines(out);
  EXPECT_LT(lines.size(), 40001u);
  for (const std::string& line : lines) EXPECT_EQ(std::count(line.begin(), line.end(), ','), 3);
  std::remove(outFile.c_str());
  std::remove(errFile.c_str());
}

}  // namespace
