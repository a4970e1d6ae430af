/*
 * Checks the text of a run's CSV output: single numbers, the commented header, and the lines that
 * WriteRunCsv hands one by one to a callback. Numbers are compared as text or after reading back,
 * with the sign checked apart because == takes 0 and -0 as equal. The row tests collect the lines
 * in a vector and cover a run that completes, one that ends in a floating-point fault and one that
 * is stopped.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "io/RunCsv.h"
#include "model/FloatError.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

struct ValueCase {
  const char* name;
  // googletest calls this to show a parameter in its output; without it the struct would be
  // printed as raw bytes.
  friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }
  long double value;
};

const ValueCase kValueCases[] = {
    {"Zero", 0.0L},
    {"NegativeZero", -0.0L},
    {"StartUpC", 0.37L},
    {"Tenth", 0.1L},
    {"Large", 1.5e300L},
    {"Tiny", 3.6e-4950L},  // subnormal
    {"Largest", std::numeric_limits<long double>::max()},
    {"Infinity", std::numeric_limits<long double>::infinity()},
    {"Integer", 1000.0L},
};

class ValueTextTest : public testing::TestWithParam<ValueCase> {};

// The rows must read back to the same bits, and match what the C library writes in the "C"
// locale, whatever locale the program runs in.
TEST_P(ValueTextTest, SameAsPrintfInTheCLocaleAndReadsBackExactly) {
  const long double v = GetParam().value;
  char expected[64];
  // 21 significant digits are enough to tell apart two neighbouring long doubles with a 64-bit
  // mantissa; with fewer, strtold could return a neighbour.
  std::snprintf(expected, sizeof expected, "%.21Lg", v);
  EXPECT_EQ(ValueText(v), expected);
  const long double back = std::strtold(ValueText(v).c_str(), nullptr);
  EXPECT_EQ(std::signbit(back), std::signbit(v));
  EXPECT_EQ(back, v);
}

INSTANTIATE_TEST_SUITE_P(Values, ValueTextTest, testing::ValuesIn(kValueCases), test::RowName);

TEST(RunCsvHeader, NamesEveryValueTheMethodAndN) {
  // F is -0 to show that the header keeps the sign of a zero, and C is 0.5 because its 21-digit
  // text is just "0.5".
  const CircuitParams p{.C = 0.5L, .R = 1.85L, .F = -0.0L, .ciclos = 7};
  const std::string header = RunCsvHeader(p, Method::trapezoid, 10);
  struct Item {
    const char* name;
    long double value;
  };
  // The order matters: the loop below reads one header line for each item.
  const Item items[] = {{"L", p.L},           {"C", p.C},           {"R", p.R},
                        {"m1", p.m1},         {"m2", p.m2},         {"E1", p.E1},
                        {"F", p.F},           {"w", p.w},           {"iL0", p.iL0},
                        {"vC0", p.vC0},       {"vmax", p.vmax},     {"imax", p.imax},
                        {"ciclos", p.ciclos}, {"pontos", p.pontos}, {"pct", p.pct}};
  std::istringstream in(header);
  std::string line;
  for (const Item& item : items) {
    ASSERT_TRUE(std::getline(in, line));
    const std::string prefix = std::string("# ") + item.name + " ";
    ASSERT_EQ(line.substr(0, prefix.size()), prefix);
    // The text reads back to the very value the run used.
    const long double back = std::strtold(line.c_str() + prefix.size(), nullptr);
    EXPECT_EQ(back, item.value) << line;
    EXPECT_EQ(std::signbit(back), std::signbit(item.value)) << line;
  }
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "# method trapezoid");
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "# every 10");
  EXPECT_FALSE(std::getline(in, line));
  // The loop has already found a C line, so equal positions mean that its text is exactly 0.5, not
  // that both searches failed.
  EXPECT_EQ(header.find("# C 0.5\n"), header.find("# C "));
}

std::vector<std::string> Lines(const CircuitParams& p, Method method, std::uint64_t every,
                               const RunControl& control = {}) {
  std::vector<std::string> lines;
  // Each line is copied, since a string_view does not own its characters.
  WriteRunCsv(p, method, every, control, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

TEST(WriteRunCsv, RowsOfStepZeroEveryNthAndTheLast) {
  const CircuitParams p{.ciclos = 0.01L};  // 101 Euler steps
  const std::vector<std::string> lines = Lines(p, Method::euler, 40);
  // The column line, then steps 0, 40, 80 and 101: the last step is written though it is no
  // multiple of 40.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "step,t,iL,vC,vin\n");
  EXPECT_EQ(lines[1], "0,0,0,1,0.600000000000000000022\n");
  EXPECT_EQ(lines[2].substr(0, 3), "40,");
  EXPECT_EQ(lines[3].substr(0, 3), "80,");
  const std::uint64_t steps = *StepCount(MakeTimeBase(p, p.pontos));
  EXPECT_EQ(lines[4].substr(0, lines[4].find(',')), std::to_string(steps));
}

TEST(WriteRunCsv, AFaultWritesTheLastStateThenThrows) {
  // With C = 0 the first step already divides by zero, so step 0 is the last good state.
  const CircuitParams p{.C = 0.0L};
  std::vector<std::string> lines;
  EXPECT_THROW(WriteRunCsv(p, Method::euler, 1000, {},
                           [&](std::string_view line) { lines.emplace_back(line); }),
               FloatError);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"step,t,iL,vC,vin\n", "0,0,0,1,0.600000000000000000022\n"}));
}

TEST(WriteRunCsv, AStopEndsWithTheLastStateDelivered) {
  StopFlag stop;
  // The stop is requested before the run begins, yet the run goes on to step 4096: the flag takes
  // effect at a check, not at once.
  stop.Request();
  Progress progress;
  const CircuitParams p;
  std::vector<std::string> lines;
  EXPECT_EQ(WriteRunCsv(p, Method::euler, 1000, {&stop, &progress},
                        [&](std::string_view line) { lines.emplace_back(line); }),
            RunEnd::stopped);
  ASSERT_EQ(lines.size(), 7u);  // steps 0, 1000, ..., 4000 and 4096
  EXPECT_EQ(lines.back().substr(0, 5), "4096,");
  EXPECT_EQ(progress.Done(), kStepsPerCheck);
  // The total remains that of the whole run, though the run was cut short.
  EXPECT_EQ(progress.Total(), ApproximateStepCount(MakeTimeBase(p, p.pontos)));
}

}  // namespace
}  // namespace chua
