/*
 * Compares whole lines from ProgressLine for given counts and elapsed seconds, covering the bar,
 * the percentage, the rate and the time left.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "cli/TerminalProgress.h"
#include "tests/support/RowName.h"

namespace chua::cli {
namespace {

struct LineCase {
  const char* name;
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
  std::uint64_t done, total;
  double seconds;
  const char* line;
};

// In "Quarter", 25 % of 24 cells fills 6, and the remaining 750 M steps at 12.5 M a second take 60
// seconds, shown as 1:00. With nothing done, dashes replace rate and time; with a total of 0 the
// bar, percentage and time left are dropped.
constexpr LineCase kLineCases[] = {
    {"Start", 0, 1000, 0.0, "[........................]   0.0%  --  -- left"},
    {"Quarter", 250'000'000, 1'000'000'000, 20.0,
     "[######..................]  25.0%  12.5 M steps/s  1:00 left"},
    // 99.96 % is not yet 100 %: the percentage is cut, never rounded up.
    {"AlmostDone", 9996, 10000, 1.0,
     "[#######################.]  99.9%  10.0 k steps/s  0:00 left"},
    {"Done", 10, 10, 2.0, "[########################] 100.0%  5.00 steps/s  0:00 left"},
    {"Hours", 1'000'000, 100'000'000, 360.0,
     "[........................]   1.0%  2.78 k steps/s  9:54:00 left"},
    {"NoTotal", 1'500'000, 0, 3.0, "1.50 M steps  500 k steps/s"},
};

class ProgressLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ProgressLineTest, BarPercentRateAndTimeLeft) {
  const LineCase& c = GetParam();
  EXPECT_EQ(ProgressLine(c.done, c.total, c.seconds, "steps"), c.line);
}

INSTANTIATE_TEST_SUITE_P(Lines, ProgressLineTest, testing::ValuesIn(kLineCases), test::RowName);

}  // namespace
}  // namespace chua::cli
