#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RowName.h"
#include "tests/support/RunSim.h"

namespace {

using chua::test::RunSim;
using Result = chua::test::SimResult;

std::string ReadData(const std::string& name) {
  std::ifstream in(std::string(CHUA_TEST_DATA_DIR) + "/" + name);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ChuaSim, InfoPrintsTheReferenceItemsAndTheCosine) {
  const Result r = RunSim("info");
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> want = Lines(ReadData("info-default.txt"));
  want.insert(want.begin() + 21, "cosine correctly-rounded");
  EXPECT_EQ(Lines(r.out), want);
}

struct RunCase {
  const char* name;
  const char* args;
  const char* reference;
  friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

constexpr RunCase kRunCases[] = {
    {"Euler", "run --every 1000", "euler-default-every-1000.csv"},
    {"Trapezoid", "run --method trapezoid --every 100", "trapezoid-default-every-100.csv"},
};

class ChuaSimRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(ChuaSimRunTest, PrintsTheReferenceRun) {
  const Result r = RunSim(GetParam().args);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, ReadData(GetParam().reference));
  EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(StartUp, ChuaSimRunTest, testing::ValuesIn(kRunCases),
                         chua::test::RowName);

TEST(ChuaSim, AFailedRunKeepsItsRowsAndPrintsTheLastStateDelivered) {
  // The Euler run with C = 0 fails in its first step: only the initial state stands.
  Result r = RunSim("run --set C=0 --every 1000");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "step,t,iL,vC,vin\n0,0,0,1,0.600000000000000000022\n");
  EXPECT_EQ(r.err, "chua-sim: Floating point division by zero\n");

  // An unstable run: the last row is the last state before the overflow, printed although
  // --every skips it.
  r = RunSim("run --set pontos=1.5 --set ciclos=20000 --every 1000000");
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> rows = Lines(r.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].rfind("0,", 0), 0u);
  EXPECT_EQ(r.err, "chua-sim: Floating point overflow\n");
}

struct RefusalCase {
  const char* name;
  const char* args;
  int status;
  const char* message;
  friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

constexpr RefusalCase kRefusals[] = {
    {"CommaDecimal", "run --set L=1,5", 2, "chua-sim: '1,5' is not a valid number\n"},
    {"UnknownName", "run --set Q=1", 2, "chua-sim: unknown parameter 'Q'\n"},
    {"UnknownOption", "run --fast", 2, "chua-sim: unknown option '--fast'\n"},
    {"BadMethod", "run --method rk4", 2,
     "chua-sim: --method takes euler or trapezoid, not 'rk4'\n"},
    {"ZeroEvery", "run --every 0", 2,
     "chua-sim: --every takes a whole number of at least 1, not '0'\n"},
    {"ZeroFrequency", "run --set w=0", 1, "chua-sim: Floating point division by zero\n"},
    {"NeverEnds", "run --set pontos=0.5", 1,
     "chua-sim: O passo de tempo dt não avança o tempo até o fim da simulação: a simulação "
     "nunca terminaria (verifique w, Ciclos e Pontos/ciclo)\n"},
};

class ChuaSimRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(ChuaSimRefusalTest, NamesTheFaultAndExitsWithItsStatus) {
  const Result r = RunSim(GetParam().args);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_EQ(r.err, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChuaSimRefusalTest, testing::ValuesIn(kRefusals),
                         chua::test::RowName);

TEST(ChuaSim, ParsesValuesAsTheNumericField) {
  const Result r = RunSim("info --set L=3.7e-1 --set C=.5 --set R=-.");
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> lines = Lines(r.out);
  EXPECT_EQ(lines[0], "L 0.370000000000000000004");
  EXPECT_EQ(lines[1], "C 0.5");
  EXPECT_EQ(lines[2], "R -0");
}

TEST(ChuaSim, InfoSaysWhenARunNeverEnds) {
  const Result r = RunSim("info --set pct=0.5");
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> lines = Lines(r.out);
  EXPECT_EQ(lines[18], "steps_euler 999900");
  EXPECT_EQ(lines[20], "steps_trapezoid never");
}

// The count is computed, not stepped: a thousand million cycles (ten million million Euler
// steps) answer at once, near the nominal ciclos·(points − 1) + 1 that the rounding of the
// accumulated time moves by far less than a millionth. (The CTest command
// InfoAnswersAtOnceForAnyCiclos times the same call.)
TEST(ChuaSim, InfoCountsTheStepsOfAThousandMillionCycles) {
  const Result r = RunSim("info --set ciclos=1e9");
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines[18].rfind("steps_euler ", 0), 0u);
  ASSERT_EQ(lines[20].rfind("steps_trapezoid ", 0), 0u);
  const double euler = std::stod(lines[18].substr(12));
  const double trapezoid = std::stod(lines[20].substr(16));
  EXPECT_NEAR(euler, 1e9 * 9999 + 1, 1e-6 * 1e9 * 9999);
  EXPECT_NEAR(trapezoid, 1e9 * 999 + 1, 1e-6 * 1e9 * 999);
}

}  // namespace

namespace {

TEST(ChuaSim, HeaderLinesComeBeforeTheSameCsv) {
  const Result plain = RunSim("run --method trapezoid --set ciclos=2 --every 50");
  const Result headed = RunSim("run --method trapezoid --set ciclos=2 --every 50 --header");
  EXPECT_EQ(headed.status, 0);
  const std::vector<std::string> lines = Lines(headed.out);
  ASSERT_GT(lines.size(), 17u);
  EXPECT_EQ(lines[0], "# L 1");
  EXPECT_EQ(lines[12], "# ciclos 2");
  EXPECT_EQ(lines[15], "# method trapezoid");
  EXPECT_EQ(lines[16], "# every 50");
  // What follows the comment lines is the run as written without them.
  EXPECT_EQ(headed.out.substr(headed.out.find("step,")), plain.out);
}

}  // namespace
