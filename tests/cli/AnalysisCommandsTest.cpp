/*
 * Runs the analysis commands of chua-sim and checks their exit status, standard output, standard
 * error and the files they write. Cases that differ just in arguments and expected text are rows
 * of tables, which feed parameterised tests under the row's name. The statuses keep failures
 * apart: 2 for refused arguments or shards that do not fit, 1 for a file, circuit or calculation
 * that fails, 130 for a run stopped by Ctrl-C. Several tests run the same work in two ways and
 * compare the output byte for byte, so numbers need no tolerance there. Tests that draw skip
 * themselves where chua-sim is built without pictures.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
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

// Opens in binary mode so that the bytes compared are those on disk. A file that cannot be opened
// gives an empty string, because the iterator of a failed stream is at its end at once.
std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// mkstemp replaces the six X in place, hence the writable data(), and creates the file, so an
// empty file of that name exists on return. A test that needs the name unused removes it first;
// one that adds an extension uses a second name beside it.
std::string TempName(const char* stem) {
  std::string name = testing::TempDir() + stem + "-XXXXXX";
  close(mkstemp(name.data()));
  return name;
}

// getline drops the line ends and adds no empty line after the last one: "a\nb\n" gives two lines.
// A last line without its newline counts too, so a row cut short has to be looked for separately.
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
  // GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages;
  // without it a struct is printed as raw bytes.
  friend void PrintTo(const CommandRow& c, std::ostream* os) { *os << c.name; }
};

constexpr CommandRow kCommands[] = {{"Section", "section"},
                                    {"Lyapunov", "lyapunov"},
                                    {"Bifurcation", "bifurcation"},
                                    {"Plane", "plane"},
                                    {"Orbit", "orbit"},
                                    {"Continue", "continue"},
                                    {"Attractors", "attractors"},
                                    {"Basins", "basins"},
                                    {"Merge", "merge"}};

class AnalysisHelp : public testing::TestWithParam<CommandRow> {};

TEST_P(AnalysisHelp, ShowsTheCommandsUsage) {
  const Result r = RunSim(std::string(GetParam().command) + " --help");
  EXPECT_EQ(r.status, 0);
  // rfind with position 0 can match at the very start alone, so a result of 0 means "starts with".
  // The same idiom is used throughout these tests.
  EXPECT_EQ(r.out.rfind(std::string("usage: chua-sim ") + GetParam().command, 0), 0u) << r.out;
  EXPECT_EQ(r.err, "");
}

// The row's name becomes the end of the test's name. GoogleTest wants it unique within the table
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, AnalysisHelp, testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalRow {
  const char* name;
  const char* args;
  // The complete text on standard error with its newline, since it is compared as a whole.
  const char* message;
  friend void PrintTo(const RefusalRow& c, std::ostream* os) { *os << c.name; }
};

// Several rows sit just past a limit. 1025 times 1024 is 1049600, above the 1048576 points of an
// SVG, and 65537 squared is just above 2^32. A picture of 16384x16384 pixels at 4 bytes each takes
// exactly 1073741824 bytes, the whole allowance, so the points beside it are what goes over. At
// 16000x16000 the pixels take 1024000000 bytes and the 50000000 samples another 500000000.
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
    {"SectionAtNegativeW", "section --set w=-1",
     "chua-sim: w must be above 0 for an analysis, not -1\n"},
    {"LyapunovAtZeroW", "lyapunov --set w=0", "chua-sim: w must be above 0 for an analysis, not 0\n"},
    {"NoPrecision", "lyapunov --precision 0",
     "chua-sim: --precision takes a number above 0, not '0'\n"},
    {"FewerMostPeriodsThanTheRuleStartsWith", "lyapunov --max-periods 99",
     "chua-sim: --max-periods takes a whole number of at least 100, not '99'\n"},
    {"DiagramAtNegativeW", "bifurcation --set w=-0.5 --param F --from 0 --to 1 --count 3",
     "chua-sim: w must be above 0 for an analysis, not -0.5\n"},
    {"DiagramOverWFromBelowZero", "bifurcation --param w --from -1 --to 1 --count 3",
     "chua-sim: w must be above 0 for an analysis, not -1\n"},
    {"PlaneOverWFromZero", "plane --x F 0 1 2 --y w 0 2 2",
     "chua-sim: w must be above 0 for an analysis, not 0\n"},
    {"PlaneAtNegativeW", "plane --set w=-2 --x F 0 1 2 --y R 1 2 2",
     "chua-sim: w must be above 0 for an analysis, not -2\n"},
    {"OrbitAtZeroW", "orbit --period 1 --set w=0",
     "chua-sim: w must be above 0 for an analysis, not 0\n"},
    {"ContinueOverWToBelowZero", "continue --period 1 --param w --from 1 --to -1",
     "chua-sim: w must be above 0 for an analysis, not -1\n"},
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
    {"ContinueSizeWithoutPicture",
     "continue --period 1 --param F --from 0.56 --to 0.58 --size 300x200",
     "chua-sim: --size goes with --png or --svg\n"},
    {"BranchesWithoutPicture", "bifurcation --param F --from 0 --to 1 --count 3 --branches b.csv",
     "chua-sim: --branches goes with --png or --svg\n"},
    {"PictureTooLarge", "plane --x F 0 1 10000 --y w 1 2 10000 --png x.png",
     "chua-sim: a picture holds at most 67108864 points (NX times NY)\n"},
    {"AttractorsByEuler", "attractors --method euler",
     "chua-sim: the attractors are followed by the exact flow alone: use --method exact\n"},
    {"NoGrid", "attractors --grid 0",
     "chua-sim: --grid takes a whole number of at least 1, not '0'\n"},
    {"GridBeyond", "attractors --grid 5000", "chua-sim: --grid takes at most 4096, not '5000'\n"},
    {"AttractorsAtZeroW", "attractors --set w=0",
     "chua-sim: w must be above 0 for an analysis, not 0\n"},
    {"AttractorsPhaseBeyond", "attractors --phase 7",
     "chua-sim: the phase must be from 0 to below 2π\n"},
    {"BasinsWithoutY", "basins --x iL0 -1 1 3", "chua-sim: basins needs --y\n"},
    {"BasinsOverACircuitValue", "basins --x F 0 1 3 --y vC0 -1 1 3",
     "chua-sim: the axes of basins are iL0 and vC0, not F\n"},
    {"BasinsOneAxisTwice", "basins --x vC0 0 1 3 --y vC0 -1 1 3",
     "chua-sim: --x and --y must be iL0 and vC0, one each\n"},
    {"BasinsTakeNoGrid", "basins --x iL0 0 1 3 --y vC0 -1 1 3 --grid 4",
     "chua-sim: unknown option '--grid'\n"},
    {"BasinsSizeWithoutPicture", "basins --x iL0 0 1 3 --y vC0 -1 1 3 --size 30x20",
     "chua-sim: --size goes with --png or --svg\n"},
    {"BasinsPictureTooLarge", "basins --x iL0 0 1 10000 --y vC0 -1 1 10000 --png x.png",
     "chua-sim: a picture holds at most 67108864 points (NX times NY)\n"},
    {"BasinsSvgTooLarge", "basins --x iL0 0 1 1025 --y vC0 -1 1 1024 --svg x.svg",
     "chua-sim: an SVG picture holds at most 1048576 points (NX times NY)\n"},
    {"BasinsPictureTooManyBytes",
     "basins --x iL0 0 1 4000 --y vC0 -1 1 4000 --size 16384x16384 --png x.png",
     "chua-sim: a picture takes at most 1073741824 bytes: 16384x16384 pixels (4 bytes each) and "
     "16000000 points (4 bytes each) take more\n"},
    {"BasinsBeyondCounting", "basins --x iL0 0 1 65537 --y vC0 -1 1 65537",
     "chua-sim: a basin map has at most 2^32 points\n"},
    {"DiagramPictureTooLarge",
     "bifurcation --param F --from 0 --to 1 --count 100000 --periods 1000 --svg x.svg",
     "chua-sim: a picture holds at most 67108864 samples (--count times --periods)\n"},
    {"DiagramSvgTooLarge",
     "bifurcation --param F --from 0 --to 1 --count 1025 --periods 1024 --svg x.svg",
     "chua-sim: an SVG picture holds at most 1048576 samples (--count times --periods)\n"},
    {"PlaneSvgTooLarge", "plane --x F 0 1 1025 --y w 1 2 1024 --svg x.svg",
     "chua-sim: an SVG picture holds at most 1048576 points (NX times NY)\n"},
    {"DiagramValueTooLong", "bifurcation --param F --from 0 --to 1 --count 1 --periods 2097153",
     "chua-sim: --periods is at most 2097152: a value's samples are held until they are "
     "written\n"},
    {"DiagramPictureTooManyBytes",
     "bifurcation --param F --from 0 --to 1 --count 5000 --periods 10000 --size 16000x16000 "
     "--png x.png",
     "chua-sim: a picture takes at most 1073741824 bytes: 16000x16000 pixels (4 bytes each) and "
     "50000000 samples (10 bytes each) take more\n"},
    {"PlanePictureTooManyBytes",
     "plane --x F 0 1 100 --y w 1 2 100 --measure lyapunov --size 16384x16384 --png x.png",
     "chua-sim: a picture takes at most 1073741824 bytes: 16384x16384 pixels (4 bytes each) and "
     "10000 points (11 bytes each) take more\n"},
};

class AnalysisRefusal : public testing::TestWithParam<RefusalRow> {};

TEST_P(AnalysisRefusal, SaysWhyWithStatusTwoBeforeAnyWork) {
  const Result r = RunSim(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, GetParam().message);
  // Even the heading of a table must be absent: the arguments are refused before the first byte of
  // output.
  EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(Table, AnalysisRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnalysisCommands, SectionWritesOneRowPerSample) {
  const Result r = RunSim(std::string("section ") + kQuick);
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> lines = Lines(r.out);
  // The heading and one row for each of the 30 periods that kQuick samples.
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[0], "k,t,iL,vC");
  EXPECT_EQ(lines[1].rfind("0,228.479465", 0), 0u) << lines[1];  // 40 periods of 2π/1.1
  // k counts the sampled periods from 0 and t does not: the first row has k = 0 at the time when
  // the 40 transient periods are over, and the last has k = 29.
  EXPECT_EQ(lines[30].rfind("29,", 0), 0u);
}

TEST(AnalysisCommands, TheExactMethodIsTheDefault) {
  // The same settings go to the three section runs, so that the method is the one thing in which
  // they differ.
  const std::string settings = " --transient 50 --periods 4 --phase 1";
  const Result given = RunSim("section --method exact" + settings);
  EXPECT_EQ(given.status, 0);
  EXPECT_EQ(RunSim("section" + settings).out, given.out);
  // Shows that the method matters for these settings. Without this line the equality above would
  // also hold if --method were ignored.
  EXPECT_NE(RunSim("section --method trapezoid" + settings).out, given.out);
  // The default circuit is chaotic: no period, and a positive largest exponent.
  const std::vector<std::string> lines = Lines(RunSim("lyapunov --periods 400").out);
  ASSERT_EQ(lines.size(), 4u);
  // The prefix fixes the sign and the size at once: a negative exponent would start with "-", and
  // one of 0.1 or more would not start with 0.0.
  EXPECT_EQ(lines[0].rfind("lambda1 0.0", 0), 0u) << lines[0];
  EXPECT_EQ(lines[3], "period none");
}

TEST(AnalysisCommands, LyapunovWritesItsFourLines) {
  // With F at 0.8 the trapezoid settles on a cycle, the opposite of the chaotic default: both
  // exponents are negative and a period is found.
  const Result r = RunSim(std::string("lyapunov --set F=0.8 ") + kQuick);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("lambda1 -", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("lambda2 -", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("error ", 0), 0u);
  EXPECT_EQ(lines[3], "period 3");
}

// Without --periods, `lyapunov` runs until λ1's half-width is within --precision of it or
// --max-periods are run, and says which; --periods is a fixed count without the rule.
struct RuleRow {
  const char* name;
  const char* command;
  const char* last;     // the last line; empty: the four lines alone
  // Filled where the run must end at the most periods, as that count is then known in advance; a
  // run that ends by its precision stops at a count worked out in the test.
  const char* periods;  // the periods line; empty: any count below the most
  friend void PrintTo(const RuleRow& r, std::ostream* os) { *os << r.name; }
};

// The last row contradicts itself on purpose: it asks for 400 periods with at most 100 and a
// precision. The fixed count must win and the two rule options change nothing.
constexpr RuleRow kRules[] = {
    {"PrecisionMet", "lyapunov --precision 0.2", "precision 0.2 met", ""},
    {"MostPeriodsFirst", "lyapunov --max-periods 1000", "precision 0.02 not met", "periods 1000"},
    {"PeriodsOverride", "lyapunov --periods 400 --precision 0.5 --max-periods 100", "", ""},
};

class LyapunovRule : public testing::TestWithParam<RuleRow> {};

// A row takes one of three ways through the test: a fixed count, which is compared with a plain
// run and returns; the most periods reached, which returns after the known count; or the precision
// met, where the figures are read back from the text and checked against the rule.
TEST_P(LyapunovRule, StopsAtThePrecisionOrTheMostPeriods) {
  const RuleRow& row = GetParam();
  const Result r = RunSim(row.command);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  if (*row.last == '\0') {
    // The output must be that of the plain command to the byte, so neither rule option may add a
    // line or shorten the run.
    EXPECT_EQ(r.out, RunSim("lyapunov --periods 400").out);
    EXPECT_EQ(lines.size(), 4u);
    return;
  }
  // The four lines of a fixed run, then the periods run, then whether the precision was met.
  ASSERT_EQ(lines.size(), 6u) << r.out;
  EXPECT_EQ(lines[5], row.last);
  if (*row.periods != '\0') {
    EXPECT_EQ(lines[4], row.periods);
    return;
  }
  // The offsets skip the labels: "lambda1 " has 8 characters and "error " has 6. The numbers are
  // read as long double, to lose as little as possible of what was printed.
  const long double lambda1 = std::stold(lines[0].substr(8));
  const long double error = std::stold(lines[2].substr(6));
  // The factor is the row's --precision and must change with it. The bound is relative to lambda1,
  // so it can hold just for a positive exponent, as this circuit has.
  EXPECT_LE(error, 0.2L * lambda1);
  ASSERT_EQ(lines[4].rfind("periods ", 0), 0u);
  const std::uint64_t periods = std::stoull(lines[4].substr(8));
  // The row gives no --max-periods, so the count is compared with 1000000; stopping below it means
  // that the precision ended the run.
  EXPECT_LT(periods, 1000000u);
  // The rule did not hold before: with one period fewer as the most, it is not met.
  const std::vector<std::string> shorter = Lines(
      RunSim("lyapunov --precision 0.2 --max-periods " + std::to_string(periods - 1)).out);
  // The number in the message is again the row's 0.2. Together with the run above this pins the
  // stop to the first count at which the rule holds.
  ASSERT_EQ(shorter.size(), 6u);
  EXPECT_EQ(shorter[5], "precision 0.2 not met");
}

INSTANTIATE_TEST_SUITE_P(Table, LyapunovRule, testing::ValuesIn(kRules),
                         [](const auto& info) { return std::string(info.param.name); });

// The default circuit's period-1 saddle, found from the chaotic attractor and again from a
// guess beside it.
TEST(AnalysisCommands, OrbitWritesTheSaddleOfTheDefaultCircuit) {
  const Result r = RunSim("orbit --period 1");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // 19 lines describe the orbit and one line follows for each of its points, so period 1 gives 20
  // lines and the period-2 orbit in the next test 21.
  ASSERT_EQ(lines.size(), 20u) << r.out;
  EXPECT_EQ(lines[0], "period 1");
  EXPECT_EQ(lines[1], "least-period 1");
  // A multiplier below -1 stretches a small deviation and flips its side from one period to the
  // next; this is why the orbit is reported as not stable further down.
  EXPECT_EQ(lines[5].rfind("multiplier1 -1.16", 0), 0u) << lines[5];
  EXPECT_EQ(lines[11], "multipliers real");
  EXPECT_EQ(lines[15], "itinerary LC");
  EXPECT_EQ(lines[16], "crossings 2");
  EXPECT_EQ(lines[18], "stable no");
  // The two numbers after "point" are the index and the time; iL follows them.
  EXPECT_EQ(lines[19].rfind("point 0 0 1.929175099615396", 0), 0u) << lines[19];
  const Result again = RunSim("orbit --period 1 --guess 1.9 -2.9");
  EXPECT_EQ(again.status, 0) << again.err;
  // Newton's method ends at the same orbit from both starts, though its last digits may differ.
  // "point 0 0 " takes 10 of the 30 characters, which leaves 20 for iL: the digit 1, the decimal
  // point and 18 decimals. at() throws if the second output is too short, where [] would read
  // outside the vector.
  EXPECT_EQ(Lines(again.out).at(19).substr(0, 30), lines[19].substr(0, 30));
}

TEST(AnalysisCommands, OrbitWritesEachPointOfAPeriodTwoOrbit) {
  const std::string file = TempName("orbit");
  const Result r = RunSim("orbit --period 2 --set F=0.58 --output " + file);
  EXPECT_EQ(r.status, 0) << r.err;
  // With --output the rows go to the file alone; the run below without it writes the same bytes to
  // standard output.
  EXPECT_EQ(r.out, "");
  const Result shown = RunSim("orbit --period 2 --set F=0.58 --quiet");
  EXPECT_EQ(ReadFile(file), shown.out);
  const std::vector<std::string> lines = Lines(shown.out);
  ASSERT_EQ(lines.size(), 21u) << shown.out;
  EXPECT_EQ(lines[18], "stable yes");
  EXPECT_EQ(lines[19].rfind("point 0 0 ", 0), 0u) << lines[19];
  // The second point lies one period of the source later: 2π/1.1 = 5.711986642890533.
  EXPECT_EQ(lines[20].rfind("point 1 5.71198664289053316", 0), 0u) << lines[20];
}

// The start-up circuit's period-1 branch over F: one row per point from the first value to
// the last, and the period doubling after the row it follows.
TEST(AnalysisCommands, ContinueWritesTheBranchAndItsPeriodDoubling) {
  const Result r = RunSim("continue --period 1 --param F --from 0.56 --to 0.58 --quiet");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = Lines(r.out);
  // The heading, the mark and at least three rows. The number of points depends on the steps that
  // the continuation chooses, so it is not fixed here.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0],
            "value,iL,vC,multiplier1_re,multiplier1_im,multiplier2_re,multiplier2_im,stable,"
            "itinerary");
  // The value is the long double nearest to 0.56, written out with enough digits to read it back
  // unchanged; hence the 2 at the end.
  EXPECT_EQ(lines[1].rfind("0.560000000000000000002,", 0), 0u) << lines[1];
  // The last row must be the end of the range itself, not the last full step before it.
  EXPECT_EQ(lines.back().rfind("0.579999999999999999985,", 0), 0u) << lines.back();
  // Lines starting with # are remarks between the rows; their positions are kept to look at the
  // rows on both sides.
  std::vector<std::size_t> marks;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind("#", 0) == 0) marks.push_back(i);
  ASSERT_EQ(marks.size(), 1u) << r.out;
  // The first line is the heading and the last one a row, as checked above, so the mark has a line
  // on either side.
  const std::string& mark = lines[marks[0]];
  EXPECT_EQ(mark.rfind("# bifurcation period-doubling F=0.5734562628481355", 0), 0u) << mark;
  // Stable rows before it, unstable after.
  EXPECT_NE(lines[marks[0] - 1].find(",yes,CU"), std::string::npos) << lines[marks[0] - 1];
  EXPECT_NE(lines[marks[0] + 1].find(",no,CU"), std::string::npos) << lines[marks[0] + 1];
}

// A branch that cannot reach the end of its range (below E1 = 0 the exact flow refuses the
// circuit) keeps its rows and ends with status 1.
TEST(AnalysisCommands, ContinueThatCannotReachTheEndSaysWhere) {
  // The range runs downwards and crosses E1 = 0, so the start is a valid circuit while the end is
  // not.
  const Result r = RunSim("continue --period 1 --param E1 --from 0.1 --to -0.1 --set F=0.5 --quiet");
  EXPECT_EQ(r.status, 1);
  // The place where the branch ends depends on the steps taken, so the text before and after the
  // number is checked and the number is left open.
  EXPECT_EQ(r.err.rfind("chua-sim: the branch ends at E1=", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(": the step fell below the least step\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.rfind("value,", 0), 0u);
  // The rows found before the failure are kept: the heading and at least two lines more.
  EXPECT_GE(Lines(r.out).size(), 3u);
}

// Near the fold that ends the period-2 branch Newton finds nothing from the attractor: it
// says so, with the last residual, and writes no orbit.
TEST(AnalysisCommands, OrbitThatNewtonMissesEndsWithStatusOne) {
  const Result r = RunSim("orbit --period 2 --set F=0.595");
  EXPECT_EQ(r.status, 1);
  // The number of the last residual is not fixed, so the message is checked by its beginning and
  // by the label in front of that number.
  EXPECT_EQ(r.err.rfind("chua-sim: Newton did not converge: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("; last residual "), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

// A circuit the exact solution refuses (a diode whose characteristic jumps, time constants
// far below the source's period) ends the command with the refusal's English message and
// status 1, whichever command it is.
struct RefusedCircuitRow {
  const char* name;
  const char* args;
  // What has already been written when the refusal comes: nothing, the heading, or a row that
  // marks the fault.
  const char* out;
  const char* where;  // the value or point named before the message
  const char* err;
  friend void PrintTo(const RefusedCircuitRow& c, std::ostream* os) { *os << c.name; }
};

// Shared by the rows that set E1 to -1. m1 and m2 keep their different start values, which is the
// other half of the condition.
constexpr char kJumping[] =
    "with E1 negative and m1 different from m2 the diode's characteristic jumps at v = 0: the "
    "exact solution does not apply\n";
// For the rows with L = 1e-9. The text ends with its newline, as it is compared as the last part
// of standard error.
constexpr char kStiff[] =
    "the circuit's time constants are too short for the source's period: the exact solution "
    "would need more than 67 million steps per period\n";

// The commands differ in how far they come before the refusal. lyapunov, orbit and attractors
// write nothing; section, bifurcation and basins have written their heading; plane still writes
// the point, with "fault" as its period and nan as its exponent.
const RefusedCircuitRow kRefusedCircuits[] = {
    {"Section", "section --set E1=-1", "k,t,iL,vC\n", "", kJumping},
    {"Lyapunov", "lyapunov --set E1=-1", "", "", kJumping},
    {"Orbit", "orbit --period 1 --set E1=-1", "", "", kJumping},
    {"Plane", "plane --set E1=-1 --x F 0.5 0.5 1 --y w 1 1 1",
     "x,y,period,lambda1\n0.5,1,fault,nan\n", "F=0.5 w=1: ", kJumping},
    {"StiffLyapunov", "lyapunov --set L=1e-9", "", "", kStiff},
    {"Attractors", "attractors --set E1=-1", "", "", kJumping},
    {"Basins", "basins --set E1=-1 --x iL0 -1 1 2 --y vC0 -1 1 2",
     "# iL0 from -1 to 1, vC0 from -1 to 1, 2 x 2 initial states at phase 0\n"
     "iL0,vC0,attractor,period,periods\n",
     "", kJumping},
    {"StiffDiagram", "bifurcation --set L=1e-9 --param F --from 0.5 --to 0.5 --count 1",
     "value,k,iL,vC\n", "F=0.5: ", kStiff},
};

class AnalysisRefusedCircuit : public testing::TestWithParam<RefusedCircuitRow> {};

TEST_P(AnalysisRefusedCircuit, EndsWithTheRefusalAndStatusOne) {
  const Result r = RunSim(GetParam().args);
  EXPECT_EQ(r.status, 1);
  // Puts the line together from the program's prefix, the point if there is one, and the shared
  // message: for the Plane row "chua-sim: F=0.5 w=1: with E1 negative ...".
  EXPECT_EQ(r.err, std::string("chua-sim: ") + GetParam().where + GetParam().err);
  EXPECT_EQ(r.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Table, AnalysisRefusedCircuit, testing::ValuesIn(kRefusedCircuits),
                         [](const auto& info) { return std::string(info.param.name); });

// Exponents that cannot be told from rounding, or from a run shorter than the circuit's
// fastest time constant, are refused (lyapunov, status 1) or nan with a note (the maps).
struct UnresolvedRow {
  const char* name;
  const char* args;
  // 1 where the exponents are the command's whole result, 0 for a map, which still has its other
  // columns to give.
  int status;
  const char* out;
  const char* err;
  friend void PrintTo(const UnresolvedRow& r, std::ostream* os) { *os << r.name; }
};

// The period is 2π/w, so w = 1e30 gives the 6.28318530717959E-30 in the message. In so short a
// time the state hardly moves and the growth drowns in rounding. The first row gives no --periods,
// and the message shows that 100 were run. In the plane both points still get their period 1; the
// note counts the nan values and names the first.
const UnresolvedRow kUnresolvedRows[] = {
    {"LyapunovPeriodsRoundToNothing", "lyapunov --set w=1e30", 1, "",
     "chua-sim: lambda1 and lambda2 cannot be given: 100 periods of 6.28318530717959E-30 time "
     "units are too short: the frame's growth stays below the 80-bit rounding (2^-40 a period)\n"},
    {"LyapunovShorterThanATimeConstant", "lyapunov --set w=1e12 --transient 1 --periods 20", 1, "",
     "chua-sim: lambda1 and lambda2 cannot be given: 20 periods of 6.28318530717959E-12 time "
     "units are too short: the periods cover less than the circuit's fastest time constant "
     "1/|A|, in which the frame has not turned\n"},
    {"EulerPeriodsRoundToNothing", "lyapunov --method euler --set w=1e30 --transient 1 --periods 3",
     1, "",
     "chua-sim: lambda1 and lambda2 cannot be given: 3 periods of 6.28318530717959E-30 time "
     "units are too short: the frame's growth stays below the 80-bit rounding (2^-40 a period)\n"},
    {"PlaneNotesTheNanPoints", "plane --x F 0.5 0.5 1 --y w 1e30 1e31 2 --transient 1 --periods 4",
     0, "x,y,period,lambda1\n0.5,1.00000000000000000002e+30,1,nan\n0.5,9.99999999999999999983e+30,1,nan\n",
     "chua-sim: lambda1 and lambda2 are nan for 2 of 2 values, the first at F=0.5 "
     "w=1.00000000000000000002e+30: the frame's growth stays below the 80-bit rounding (2^-40 a "
     "period)\n"},
};

class AnalysisUnresolved : public testing::TestWithParam<UnresolvedRow> {};

// An exponent printed as 0 would read as a measured result, so the tests insist on the reason, or
// on nan together with a note.
TEST_P(AnalysisUnresolved, SaysWhyInsteadOfZero) {
  const Result r = RunSim(GetParam().args);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_EQ(r.out, GetParam().out);
  EXPECT_EQ(r.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(Table, AnalysisUnresolved, testing::ValuesIn(kUnresolvedRows),
                         [](const auto& info) { return std::string(info.param.name); });

// oneTBB's limit caps the threads asked for, without a word: the results are the same.
TEST(AnalysisCommands, MoreThreadsThanCoresRunQuietly) {
  const std::string args = std::string("bifurcation --param F --from 0.5 --to 0.6 --count 3 ") +
                           kQuick + " --threads ";
  // The two runs differ in the number after --threads alone; kQuick comes before it.
  const Result many = RunSim(args + "4096");
  EXPECT_EQ(many.status, 0);
  EXPECT_EQ(many.err, "");
  EXPECT_EQ(many.out, RunSim(args + "1").out);
}

// A value that faults is named on standard error and the status is 1; the others are written.
struct FaultingValueRow {
  const char* name;
  // Ends with a space, because kQuick is appended directly.
  const char* args;  // before kQuick
  const char* err;
  // Counts the heading as well, so a missing or surplus row shows even where its text is not
  // looked at.
  std::size_t lines;
  // Counted from 0, where 0 is the heading.
  std::size_t line;  // a line to look at
  const char* text;  // what it starts with
  friend void PrintTo(const FaultingValueRow& r, std::ostream* os) { *os << r.name; }
};

// The plane writes its faulting points too: 3 times 2 points and the heading make 7 lines. A
// diagram leaves the faulting value out: two values of 30 samples and the heading make 61. From -1
// to 1 in three values, rows 1 to 30 belong to L = -1, so row 31 is the first of L = 1.
constexpr FaultingValueRow kFaultingValues[] = {
    {"Plane", "plane --x L 0 1 3 --y F 0.5 0.6 2 ",
     "chua-sim: L=0 F=0.5: Floating point division by zero\n"
     "chua-sim: L=0 F=0.600000000000000000022: Floating point division by zero\n",
     7, 1, "0,0.5,fault,nan"},
    // The faulting value has no samples; the two others have all 30.
    {"Diagram", "bifurcation --param L --from 0 --to 1 --count 3 ",
     "chua-sim: L=0: Floating point division by zero\n", 61, 1, "0.5,0,"},
    {"DiagramFollowing", "bifurcation --param L --from -1 --to 1 --count 3 --follow ",
     "chua-sim: L=0: Floating point division by zero\n", 61, 31, "1,0,"},
};

class AnalysisFaultingValue : public testing::TestWithParam<FaultingValueRow> {};

TEST_P(AnalysisFaultingValue, IsReportedWithStatusOneAndTheOthersWritten) {
  const FaultingValueRow& row = GetParam();
  const Result r = RunSim(std::string(row.args) + kQuick);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, row.err);
  const std::vector<std::string> lines = Lines(r.out);
  // Has to stop the test on failure, because the next line indexes the vector.
  ASSERT_EQ(lines.size(), row.lines) << r.out;
  EXPECT_EQ(lines[row.line].rfind(row.text, 0), 0u) << lines[row.line];
}

INSTANTIATE_TEST_SUITE_P(Table, AnalysisFaultingValue, testing::ValuesIn(kFaultingValues),
                         [](const auto& info) { return std::string(info.param.name); });

// Following the attractor, a value after one that faulted has no state to follow and starts
// afresh from the circuit's initial state: its rows are those of that value run alone.
TEST(AnalysisCommands, FollowingStartsAfreshAfterAFaultingValue) {
  const Result followed =
      RunSim(std::string("bifurcation --param L --from -1 --to 1 --count 3 --follow ") + kQuick);
  EXPECT_EQ(followed.status, 1);
  // A range of one value gives L = 1 the circuit's own initial state, which is what the value
  // after a fault must start from as well.
  const Result alone = RunSim(std::string("bifurcation --param L --from 1 --to 1 --count 1 ") + kQuick);
  EXPECT_EQ(alone.status, 0);
  const std::vector<std::string> all = Lines(followed.out);
  const std::vector<std::string> last = Lines(alone.out);
  // The heading, 30 rows for L = -1, none for L = 0 and 30 rows for L = 1.
  ASSERT_EQ(all.size(), 61u);
  ASSERT_EQ(last.size(), 31u);
  // The values before: L = -1 runs away (no fault within these periods), L = 0 faults at once.
  EXPECT_NE(all[30].find("e+"), std::string::npos) << all[30];
  // Skips the heading and the 30 rows of L = -1 on the left and the heading on the right, leaving
  // the rows of L = 1 on both sides. They could not agree if the state of L = -1, which has grown
  // very large, were carried over the fault.
  EXPECT_EQ(std::vector<std::string>(all.begin() + 31, all.end()),
            std::vector<std::string>(last.begin() + 1, last.end()));
}

// F = 0.1: each outer equilibrium keeps its own forced oscillation, the two each other's
// image.
constexpr char kPairOfCycles[] = "--set F=0.1 --transient 100 --periods 40";

TEST(AnalysisCommands, AttractorsListsASymmetricPairTheSameWhateverTheThreads) {
  const Result one = RunSim(std::string("attractors --grid 6 --threads 1 ") + kPairOfCycles);
  ASSERT_EQ(one.status, 0) << one.err;
  // The numbers given to the attractors and their order must not depend on which thread finishes
  // first, so the whole text is compared.
  EXPECT_EQ(RunSim(std::string("attractors --grid 6 --threads 4 ") + kPairOfCycles).out, one.out);
  const std::vector<std::string> lines = Lines(one.out);
  // The remark with the box, the heading and one line for each of the two attractors.
  ASSERT_EQ(lines.size(), 4u) << one.out;
  // The command is given no box for the initial states; it reports in the first line the one it
  // has chosen.
  EXPECT_EQ(lines[0].rfind("# iL0 from -1.73", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "attractor,kind,period,itinerary,lambda1,error,share,iL,vC,partner");
  EXPECT_EQ(lines[2].rfind("1,periodic,1,L,-0.3", 0), 0u) << lines[2];
  // The last column holds the number of the attractor's mirror image: 1 names 2 here, and 2 names
  // 1 below.
  EXPECT_EQ(lines[2].substr(lines[2].size() - 2), ",2");
  EXPECT_EQ(lines[3].rfind("2,periodic,1,U,-0.3", 0), 0u) << lines[3];
  EXPECT_EQ(lines[3].substr(lines[3].size() - 2), ",1");
}

TEST(AnalysisCommands, BasinsWriteEveryStateThenTheList) {
  const std::string args =
      std::string("basins --x iL0 -2 2 4 --y vC0 -3 3 3 --threads 3 ") + kPairOfCycles;
  const Result rows = RunSim(args);
  ASSERT_EQ(rows.status, 0) << rows.err;
  EXPECT_EQ(RunSim(args + " --threads 1").out, rows.out);
  const std::vector<std::string> lines = Lines(rows.out);
  // Two lines at the top, 4 times 3 states, then the list with its heading and two attractors: 17
  // lines.
  ASSERT_EQ(lines.size(), 2u + 12u + 3u) << rows.out;
  EXPECT_EQ(lines[0], "# iL0 from -2 to 2, vC0 from -3 to 3, 4 x 3 initial states at phase 0");
  EXPECT_EQ(lines[1], "iL0,vC0,attractor,period,periods");
  EXPECT_EQ(lines[2].rfind("-2,-3,1,1,", 0), 0u) << lines[2];
  EXPECT_EQ(lines[10].rfind("-2,3,2,1,", 0), 0u) << lines[10];
  // The list follows the 12 states, hence index 14. Within the rows' output its lines carry "# ",
  // so a reader of the table can pass over them as remarks.
  EXPECT_EQ(lines[14], "# attractor,kind,period,itinerary,lambda1,error,share,iL,vC,partner");
  EXPECT_EQ(lines[15].rfind("# 1,periodic,1,L,", 0), 0u) << lines[15];

  const std::string summary = TempName("basins");
  const Result apart = RunSim(args + " --summary " + summary);
  ASSERT_EQ(apart.status, 0) << apart.err;
  // With --summary the list leaves standard output. What remains must equal the first run up to
  // the list; the remark on the first line starts with "# iL0", so the search does not stop there.
  EXPECT_EQ(apart.out, rows.out.substr(0, rows.out.find("# attractor")));
  const std::vector<std::string> list = Lines(ReadFile(summary));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ("# " + list[2], lines[16]);
  std::remove(summary.c_str());
}

// A map zoomed far into one basin measures by the whole box: its states reach the cycle, not
// a bound a millionth of its size.
TEST(AnalysisCommands, AZoomedBasinMapKeepsTheWholeBoxsTolerances) {
  // The map is a millionth wide and holds two states. Tolerances measured by that width instead of
  // by the whole box would be far too strict or too narrow for the cycle.
  const Result r = RunSim(std::string("basins --x iL0 1.3 1.300001 2 --y vC0 -2.28 -2.279999 1 ") +
                          kPairOfCycles);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // Two lines at the top, two states, the list's heading and a single attractor, since both states
  // lie in the same basin.
  ASSERT_EQ(lines.size(), 6u) << r.out;
  // 1.3 and -2.28 as the nearest long doubles, written out in full.
  EXPECT_EQ(lines[2].rfind("1.29999999999999999996,-2.27999999999999999997,1,1,", 0), 0u)
      << lines[2];
  EXPECT_EQ(lines[5].rfind("# 1,periodic,1,L,", 0), 0u) << lines[5];
}

// The same work on one thread or many, whole or in shards merged, gives the same bytes.
struct SplitRow {
  const char* name;
  // kQuick and the options for threads and shards are added in the test, so the row holds the
  // sweep alone.
  const char* args;
  friend void PrintTo(const SplitRow& c, std::ostream* os) { *os << c.name; }
};

// 13 values cannot be shared out evenly among three shards, so the diagram also covers shards of
// unequal length. The plane's 15 points divide evenly.
constexpr SplitRow kSplits[] = {
    {"Bifurcation", "bifurcation --param F --from 0.3 --to 0.9 --count 13"},
    {"Plane", "plane --x F 0.3 0.9 5 --y w 0.9 1.3 3"},
};

class AnalysisSplit : public testing::TestWithParam<SplitRow> {};

TEST_P(AnalysisSplit, ThreadsAndShardsGiveTheSameBytes) {
  const std::string base = std::string(GetParam().args) + " " + kQuick;
  const Result one = RunSim(base + " --threads 1");
  ASSERT_EQ(one.status, 0) << one.err;
  // Compared with the run on one thread: rows finished out of order must still be written in
  // order.
  EXPECT_EQ(RunSim(base + " --threads 7").out, one.out);

  std::vector<std::string> files;
  std::string list;
  // Leaves files[0] with shard 2, files[1] with shard 1 and files[2] with shard 0. The checks
  // after the merge rely on this: files[1] is the one that is cut, and later left out.
  for (int k = 2; k >= 0; --k) {  // given out of order on purpose
    files.push_back(TempName("shard"));
    const Result shard = RunSim(base + " --threads 2 --shard " + std::to_string(k) + "/3" +
                                " --output " + files.back());
    ASSERT_EQ(shard.status, 0) << shard.err;
    list += " " + files.back();
  }
  const Result merged = RunSim("merge" + list);
  EXPECT_EQ(merged.status, 0) << merged.err;
  // Merging must put the shards in order by what they say of themselves, not by their order on the
  // command line, and must drop their own first and last lines.
  EXPECT_EQ(merged.out, one.out);

  // An interrupted or missing shard cannot pass for the whole.
  std::string text = ReadFile(files[1]);
  // Cuts the closing line away and keeps the rows, which is how a shard looks when its run stopped
  // just before the end.
  std::ofstream(files[1], std::ios::binary) << text.substr(0, text.rfind("# end"));
  Result refused = RunSim("merge" + list);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("is incomplete"), std::string::npos) << refused.err;
  // Without files[1] shard 1 of 3 is absent, which the message below must name. The cut file is no
  // longer among the arguments, so its own fault cannot be the cause.
  refused = RunSim("merge " + files[0] + " " + files[2]);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "chua-sim: shard 1/3 is missing\n");
  for (const std::string& f : files) std::remove(f.c_str());
}

INSTANTIATE_TEST_SUITE_P(Table, AnalysisSplit, testing::ValuesIn(kSplits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnalysisCommands, ShardsOfDifferentRunsDoNotMerge) {
  const std::string a = TempName("shard-a"), b = TempName("shard-b");
  // Leaves --from out: the two shards get different values for it and agree in everything else, so
  // the merge has to notice this one setting.
  const std::string common = std::string("bifurcation --param F --to 0.9 --count 4 ") + kQuick;
  ASSERT_EQ(RunSim(common + " --from 0.3 --shard 0/2 --output " + a).status, 0);
  ASSERT_EQ(RunSim(common + " --from 0.4 --shard 1/2 --output " + b).status, 0);
  const Result r = RunSim("merge " + a + " " + b);
  EXPECT_EQ(r.status, 2);
  // The first file on the command line sets the run, and the second is the one reported as
  // foreign.
  EXPECT_EQ(r.err, "chua-sim: '" + b + "' belongs to another run than '" + a + "'\n");
  std::remove(a.c_str());
  std::remove(b.c_str());
}

TEST(AnalysisCommands, SummaryShardsMergeToTheWholeSummary) {
  // Used for the whole run and for both shards, so the summaries differ just in the part of the
  // seven values that they cover.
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
  // The same merge command takes summaries as well as rows. Its output must be the file of the
  // undivided run, without a trace of the shards' own lines.
  EXPECT_EQ(merged.out, ReadFile(whole));
  const std::vector<std::string> lines = Lines(merged.out);
  // The heading and one line for each of the 7 values of F.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "value,period,lambda1,lambda2");
  files.push_back(whole);
  for (const std::string& f : files) std::remove(f.c_str());
}

// What merge is given instead of a shard's file: refused at once, without reading beyond what
// the shard's first line allows, with a message naming the file.
struct MergeInputRow {
  const char* name;
  const char* file;  // "@" stands for the test's folder
  const char* message;
  int status;
  friend void PrintTo(const MergeInputRow& c, std::ostream* os) { *os << c.name; }
};

constexpr MergeInputRow kMergeInputs[] = {
    {"NamedPipe", "@/pipe", "cannot read '@/pipe': Is a named pipe", 1},
    {"LinkToANamedPipe", "@/link", "cannot read '@/link': Is a named pipe", 1},
    {"Folder", "@/folder", "cannot read '@/folder': Is a directory", 1},
    {"Device", "/dev/zero", "cannot read '/dev/zero': Is a device", 1},
    {"Memory", "/proc/self/mem", "cannot read '/proc/self/mem': I/O error 5", 1},
    {"Missing", "@/missing", "cannot read '@/missing': File not found", 1},
    {"RowsMissing", "@/lone", "'@/lone' line 5: the shard ends after 2 of its 3 rows", 2},
    {"LargerThanItsRun", "@/large",
     "'@/large' is larger than the rows of its part of the run can be", 2},
};

class MergeInput : public testing::TestWithParam<MergeInputRow> {};

// Builds one folder with every kind of input, gives merge the one that the row names, and checks
// that neither the program's answer nor the existing output file differs from what is expected.
TEST_P(MergeInput, IsRefusedAtOnce) {
  std::string folder = testing::TempDir() + "merge-input-XXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  // Nobody writes to this pipe, so opening it for reading in the usual way would block for ever.
  // The refusal has to come before that.
  ASSERT_EQ(mkfifo((folder + "/pipe").c_str(), 0666), 0);
  // Leads to the same pipe, so the kind must be that of the link's target and not of the link.
  ASSERT_EQ(symlink((folder + "/pipe").c_str(), (folder + "/link").c_str()), 0);
  ASSERT_EQ(mkdir((folder + "/folder").c_str(), 0777), 0);
  // The first lines of a shard of three points, then 64 MiB of zero bytes; or two of its rows.
  const std::string opening =
      "# chua-sim shard 0/1: plane rows x=F from=0 to=1 count=3 y=w from=2 to=2 count=1 "
      "periods=1 max-period=32\nx,y,period,lambda1\n";
  // The temporary stream is destroyed at the end of the statement, which writes the text out
  // before the file is made longer below.
  std::ofstream(folder + "/large", std::ios::binary) << opening;
  std::ofstream(folder + "/lone", std::ios::binary)
      << opening << "0,2,1,0\n0.5,2,none,-1\n# end of shard 0/1\n";
  // truncate also lengthens a file and fills the new part with zero bytes: 64 << 20 is 67108864.
  // The text at the start stays, so the first line is still that of a valid shard.
  ASSERT_EQ(truncate((folder + "/large").c_str(), 64 << 20), 0);
  // Replaces each "@" by the folder's path. The search starts over after each replacement, so the
  // path itself must not hold an "@", or the loop would not end.
  auto expand = [&](std::string text) {
    for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, folder);
    return text;
  };
  std::ofstream(folder + "/out", std::ios::binary) << "old rows\n";
  // Passes the arguments as a list, so the folder's path reaches the program as one argument
  // whatever characters it holds.
  const Result r = RunSim(
      std::vector<std::string>{"merge", expand(GetParam().file), "--output", folder + "/out"});
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_EQ(r.err, "chua-sim: " + expand(GetParam().message) + "\n");
  // A refused merge must leave an older result as it was; the output may not be emptied before the
  // inputs have been accepted.
  EXPECT_EQ(ReadFile(folder + "/out"), "old rows\n");
  for (const char* name : {"/pipe", "/link", "/large", "/lone", "/out"})
    unlink((folder + name).c_str());
  // rmdir removes empty folders alone, so the files go first and the inner folder before the outer
  // one.
  rmdir((folder + "/folder").c_str());
  rmdir(folder.c_str());
}

INSTANTIATE_TEST_SUITE_P(Table, MergeInput, testing::ValuesIn(kMergeInputs),
                         [](const auto& info) { return std::string(info.param.name); });

struct PictureRange {
  const char* name;
  const char* args;  // the picture's file name follows
  int status;
  friend void PrintTo(const PictureRange& c, std::ostream* os) { *os << c.name; }
};

// The ends of the narrow ranges differ by 1e-19 at 0.6, about two steps of an 80-bit long double,
// and are the same number as double. An axis computed in double would have no width there, and
// 1e4000 would be infinite. A range of one value has no width to begin with.
constexpr PictureRange kPictureRanges[] = {
    {"DiagramFewLastDigitsWide",
     "bifurcation --param F --from 0.6 --to 0.6000000000000000001 --count 2 --periods 2 "
     "--transient 1 --png",
     0},
    {"DiagramOfOneValue",
     "bifurcation --param F --from 0.6 --to 0.6 --count 1 --periods 2 --transient 1 --png", 0},
    {"PlaneFewLastDigitsWide",
     "plane --x F 0.6 0.6000000000000000001 2 --y w 1 1.0000000000000000002 2 --periods 2 "
     "--transient 1 --png",
     0},
    // Every point overflows; the picture is drawn all the same.
    {"PlaneOfHugeValues",
     "plane --x F 1e4000 1.0000001e4000 2 --y w 1 2 2 --periods 2 "
     "--transient 1 --png",
     1},
};

class PictureRangeTest : public testing::TestWithParam<PictureRange> {};

TEST_P(PictureRangeTest, AxesOfAnyRangeAreDrawnAndTheCommandEnds) {
  if (!chua::test::SimDraws()) GTEST_SKIP() << "chua-sim is built without pictures";
  const std::string png = TempName("range") + ".png";
  const Result r = RunSim(std::string(GetParam().args) + " " + png);
  // The status is that of the calculation: 1 where the points fault, although the picture is
  // written in that case too.
  EXPECT_EQ(r.status, GetParam().status) << r.err;
  // The first eight bytes are the fixed signature of a PNG file.
  EXPECT_EQ(ReadFile(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
  std::remove(png.c_str());
}

INSTANTIATE_TEST_SUITE_P(Table, PictureRangeTest, testing::ValuesIn(kPictureRanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnalysisCommands, PicturesAreWrittenAsPngAndSvg) {
  if (!chua::test::SimDraws())
    GTEST_SKIP() << "chua-sim is built without pictures (CHUA_BUILD_PICTURES=OFF)";
  const std::string png = TempName("diagram") + ".png", svg = TempName("plane") + ".svg";
  // The diagram is written as PNG and the plane below as SVG, so two calls cover both formats and
  // both kinds of picture.
  Result r = RunSim(std::string("bifurcation --param F --from 0.3 --to 0.9 --count 5 ") + kQuick +
                    " --size 300x200 --png " + png);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
  r = RunSim(std::string("plane --x F 0.3 0.9 3 --y w 0.9 1.3 2 --measure lyapunov ") + kQuick +
             " --svg " + svg);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string text = ReadFile(svg);
  EXPECT_NE(text.find("<svg"), std::string::npos);
  // The label can be found because the SVG keeps its lettering as text; drawn as outlines it would
  // not be in the file in readable form.
  EXPECT_NE(text.find("λ1"), std::string::npos);
  std::remove(png.c_str());
  std::remove(svg.c_str());
}

TEST(AnalysisCommands, BasinsDrawTheirMapWithALegend) {
  if (!chua::test::SimDraws())
    GTEST_SKIP() << "chua-sim is built without pictures (CHUA_BUILD_PICTURES=OFF)";
  const std::string png = TempName("basins") + ".png", svg = TempName("basins") + ".svg";
  // The rows go to /dev/null, as the map and its legend are what counts here, and one run writes
  // both formats.
  const Result r = RunSim(std::string("basins --x iL0 -2 2 6 --y vC0 -3 3 6 --size 300x200 ") +
                          kPairOfCycles + " --output /dev/null --png " + png + " --svg " + svg);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
  const std::string text = ReadFile(svg);
  // The legend must have an entry for both cycles of the pair, with the number from the list and
  // the period.
  EXPECT_NE(text.find("1: period 1"), std::string::npos);
  EXPECT_NE(text.find("2: period 1"), std::string::npos);
  std::remove(png.c_str());
  std::remove(svg.c_str());
}

// The branch's picture, alone and over the orbit diagram: each bifurcation is labelled with its
// kind and value, in the SVG's text.
struct BranchPictureRow {
  const char* name;
  const char* args;  // before the branch file (for --branches) and the SVG's name
  // Tells the test to pass the branch by --branches. When false, the command computes the branch
  // itself.
  bool overDiagram;
  friend void PrintTo(const BranchPictureRow& c, std::ostream* os) { *os << c.name; }
};

const BranchPictureRow kBranchPictures[] = {
    {"Continue", "continue --period 1 --param F --from 0.56 --to 0.58 --quiet", false},
    {"OverTheDiagram",
     "bifurcation --param F --from 0.55 --to 0.6 --count 4 --transient 50 --periods 8 --quiet",
     true},
};

class BranchPicture : public testing::TestWithParam<BranchPictureRow> {};

TEST_P(BranchPicture, LabelsEachBifurcationWithItsKindAndValue) {
  if (!chua::test::SimDraws()) GTEST_SKIP() << "chua-sim is built without pictures";
  const std::string csv = TempName("branch"), svg = TempName("branch") + ".svg",
                    png = TempName("branch") + ".png";
  // Needed by both rows: one draws this file over its diagram, the other compares its own output
  // with it.
  const Result branch =
      RunSim("continue --period 1 --param F --from 0.56 --to 0.58 --quiet --output " + csv);
  ASSERT_EQ(branch.status, 0) << branch.err;
  const std::string args = std::string(GetParam().args) +
                           (GetParam().overDiagram ? " --branches " + csv : std::string()) +
                           " --size 400x300 --png " + png + " --svg " + svg;
  const Result r = RunSim(args);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string text = ReadFile(svg);
  // The label is rounded to seven digits: the doubling at 0.5734562628... becomes 0.5734563.
  EXPECT_NE(text.find("period-doubling F=0.5734563"), std::string::npos);
  EXPECT_EQ(ReadFile(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
  // The CSV is the command's as without pictures.
  if (!GetParam().overDiagram) {
    // Asking for a picture must not change the rows: they equal those of the run above, which drew
    // nothing.
    EXPECT_EQ(r.out, ReadFile(csv));
  }
  for (const std::string& f : {csv, svg, png}) std::remove(f.c_str());
}

INSTANTIATE_TEST_SUITE_P(Table, BranchPicture, testing::ValuesIn(kBranchPictures),
                         [](const auto& info) { return std::string(info.param.name); });

// What cannot be written or read is refused before the work: no row is written.
struct BranchInputRow {
  const char* name;
  const char* file;  // the text of the branch file, or null for none at all
  const char* args;  // the file's name is appended
  const char* message;
  friend void PrintTo(const BranchInputRow& c, std::ostream* os) { *os << c.name; }
};

// The work behind these commands would be long: 2000 values, or steps of at most 1e-7 over a range
// of 0.8, which means at least 8 million. A refusal that came after the work would show as rows or
// as a very slow test.
const BranchInputRow kBranchInputs[] = {
    {"NoBranchFile", nullptr,
     "bifurcation --param F --from 0.3 --to 0.9 --count 2000 --png /dev/null --branches",
     ": File not found\n"},
    {"NotABranch", "value,k,iL,vC\n",
     "bifurcation --param F --from 0.3 --to 0.9 --count 2000 --png /dev/null --branches",
     ": line 1: not the columns of a branch\n"},
    {"ContinuePictureInAMissingFolder", nullptr,
     "continue --period 1 --param F --from 0.3 --to 1.1 --max-step 1e-7 --png",
     "/picture.png': Invalid filename\n"},
};

class BranchInput : public testing::TestWithParam<BranchInputRow> {};

TEST_P(BranchInput, IsRefusedBeforeTheWork) {
  if (!chua::test::SimDraws()) GTEST_SKIP() << "chua-sim is built without pictures";
  std::string file = TempName("branch-input");
  // A row with a text gets a branch file that holds it. For the others the name must lead to
  // nothing, so the file made by TempName is removed.
  if (GetParam().file) {
    std::ofstream(file) << GetParam().file;
  } else {
    std::remove(file.c_str());
    // True when "--png" ends the arguments: found at p, it makes the length p + 5, and p + 6 is
    // larger. The name appended is then the picture's. In the rows that end in "--branches" more
    // text follows "--png", and the name stays that of the branch file.
    if (std::string(GetParam().args).find("--png") + 6 > std::string(GetParam().args).size())
      file += "/picture.png";  // in a folder that is not there
  }
  const Result r = RunSim(std::string(GetParam().args) + " " + file + " --quiet");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  const std::string message = GetParam().message;
  EXPECT_EQ(r.err.rfind("chua-sim: ", 0), 0u) << r.err;
  // The file's name stands in front of this text and differs from run to run, so the message is
  // searched for instead of compared.
  EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  // In the rows without a file there is nothing to delete; remove then returns an error, which
  // does not matter here.
  std::remove(file.c_str());
}

INSTANTIATE_TEST_SUITE_P(Table, BranchInput, testing::ValuesIn(kBranchInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// Without Qt, chua-sim has no picture commands and says so for a picture option, leaving no file.
struct NoPictureRow {
  const char* name;
  // A std::string because some rows are joined from parts with kQuick, which is also why the table
  // is built at run time and not constexpr.
  std::string command;  // the picture's file name is appended
  int status;
  const char* message;
  friend void PrintTo(const NoPictureRow& c, std::ostream* os) { *os << c.name; }
};

// Two kinds of answer: the analysis commands exist and refuse the picture option with status 1,
// while plot and diode are unknown as commands, which gives status 2.
const NoPictureRow kNoPictures[] = {
    {"DiagramPng", std::string("bifurcation --param F --from 0.3 --to 0.9 --count 2 ") + kQuick +
                       " --png",
     1, "chua-sim: pictures need chua-sim built with Qt"},
    {"PlaneSvg", std::string("plane --x F 0.3 0.9 2 --y w 0.9 1.3 2 ") + kQuick + " --svg", 1,
     "chua-sim: pictures need chua-sim built with Qt"},
    {"BasinsPng", "basins --x iL0 -1 1 2 --y vC0 -1 1 2 --transient 5 --periods 4 --png", 1,
     "chua-sim: pictures need chua-sim built with Qt"},
    {"ContinuePng", "continue --period 1 --param F --from 0.56 --to 0.57 --quiet --png", 1,
     "chua-sim: pictures need chua-sim built with Qt"},
    {"Plot", "plot --png", 2, "chua-sim: unknown command 'plot'"},
    {"Diode", "diode --png", 2, "chua-sim: unknown command 'diode'"},
};

class WithoutPictures : public testing::TestWithParam<NoPictureRow> {};

TEST_P(WithoutPictures, TheyAreRefusedAndNoFileIsWritten) {
  if (chua::test::SimDraws()) GTEST_SKIP() << "chua-sim draws in this build";
  const std::string file = TempName("no-picture");
  // TempName has just created the file. Once it is removed, a file found at the end can come from
  // the program alone.
  std::remove(file.c_str());
  const Result r = RunSim(GetParam().command + " " + file);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_EQ(r.Message(), GetParam().message);
  EXPECT_FALSE(std::ifstream(file).good());
}

INSTANTIATE_TEST_SUITE_P(Table, WithoutPictures, testing::ValuesIn(kNoPictures),
                         [](const auto& info) { return std::string(info.param.name); });

// Long runs stopped by Ctrl-C in the middle of their work.
struct InterruptedRow {
  const char* name;
  // Already split into single arguments, since the test starts the program itself and hands them
  // to execv.
  std::vector<const char*> args;
  long commas;  // in each row (comment lines aside)
  // The lines of a full run without a closing list: 200 * 200 points and a heading make 40001; 300
  // * 300 states and two lines at the top make 90002.
  std::size_t mostLines;
  friend void PrintTo(const InterruptedRow& r, std::ostream* os) { *os << r.name; }
};

const InterruptedRow kInterrupted[] = {
    {"Plane",
     {"plane", "--x", "F", "0.3", "0.9", "200", "--y", "w", "0.9", "1.3", "200", "--method",
      "trapezoid", "--set", "pct=201", "--threads", "2"},
     3,
     40001},
    // The default circuit's double scroll: every state runs all its periods.
    {"Basins",
     {"basins", "--x", "iL0", "-3", "3", "300", "--y", "vC0", "-4", "4", "300", "--transient",
      "30", "--periods", "20", "--threads", "2"},
     4,
     90002},
};

class AnalysisInterrupted : public testing::TestWithParam<InterruptedRow> {};

// Starts the program as a child of its own instead of through RunSim, because the process id is
// needed to send the signal while the rows are still being written.
TEST_P(AnalysisInterrupted, CtrlCStopsWithWholeRowsAndStatus130) {
  const std::string outFile = TempName("map-out"), errFile = TempName("map-err");
  // execv takes pointers to non-const characters but does not change the text, so the casts just
  // satisfy its signature. By convention the first entry is the program's own path.
  std::vector<char*> argv = {const_cast<char*>(CHUA_SIM_PATH)};
  for (const char* arg : GetParam().args) argv.push_back(const_cast<char*>(arg));
  // execv finds the end of the list by this null pointer.
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The file exists since TempName, so no O_CREAT is needed. dup2 puts it in place of standard
    // output, and that survives execv.
    dup2(open(outFile.c_str(), O_WRONLY | O_TRUNC), 1);
    dup2(open(errFile.c_str(), O_WRONLY | O_TRUNC), 2);
    execv(CHUA_SIM_PATH, argv.data());
    // Reached just when execv fails. _exit leaves at once, without running the exit handlers or
    // flushing the buffers that the child has copied from the test program.
    _exit(127);
  }
  // Until the first rows are out, so that the stop comes in the middle of the work.
  for (int i = 0; i < 200 && ReadFile(outFile).size() < 2000; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The wait above ends at 2000 bytes or after 200 pauses of 20 ms, about 4 seconds, so a program
  // that writes nothing cannot hold up the test there.
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  // Tells an orderly exit from death by the signal: the program has to catch SIGINT and finish by
  // itself. The status 130 follows the shell's custom of 128 plus the signal's number, 2.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_EQ(ReadFile(errFile), "chua-sim: cancelled\n");
  const std::string out = ReadFile(outFile);
  ASSERT_FALSE(out.empty());
  // Lines() would accept a last row without its newline, so the whole end is checked here, on the
  // raw text.
  EXPECT_EQ(out.back(), '\n');
  const std::vector<std::string> lines = Lines(out);
  // Fewer lines than a full run show that the signal did cut the work short; otherwise the checks
  // on the rows would say nothing about stopping.
  EXPECT_LT(lines.size(), GetParam().mostLines);
  for (const std::string& line : lines) {
    if (line.rfind("#", 0) == 0) continue;  // the grid's comment line
    // A row torn in the middle would lack commas, and two rows run together would have too many.
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), GetParam().commas) << line;
  }
  std::remove(outFile.c_str());
  std::remove(errFile.c_str());
}

INSTANTIATE_TEST_SUITE_P(Table, AnalysisInterrupted, testing::ValuesIn(kInterrupted),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
