#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "analysis/Measure.h"
#include "io/AnalysisCsv.h"
#include "io/RunCsv.h"

namespace chua {
namespace {

std::vector<std::string> Fields(std::string line) {
  if (!line.empty() && line.back() == '\n') line.pop_back();
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

// Each measure's column is one of the plane's CSV columns, and a point's row holds that
// measure's value there.
struct ColumnRow {
  const char* name;
  Measure measure;
  std::string value;  // the point's value of the measure, as the row writes it
};

const ColumnRow kColumnRows[] = {
    {"Period", Measure::period, "3"},
    {"Lyapunov", Measure::lyapunov, ValueText(-0.25L)},
};

class MeasureColumnTest : public testing::TestWithParam<ColumnRow> {};

TEST_P(MeasureColumnTest, ThePlanesRowHoldsTheMeasureInItsColumn) {
  const ColumnRow& row = GetParam();
  PlanePoint point;
  point.x = 0.5L;
  point.y = 1.25L;
  point.period = 3;
  point.exponents.lambda1 = -0.25L;
  const std::vector<std::string> columns = Fields(std::string(kPlaneColumns));
  const std::vector<std::string> fields = Fields(PlaneRow(point));
  ASSERT_EQ(fields.size(), columns.size());
  std::size_t found = 0;
  for (std::size_t k = 0; k < columns.size(); ++k)
    if (columns[k] == MeasureOf(row.measure).column) {
      EXPECT_EQ(fields[k], row.value);
      ++found;
    }
  EXPECT_EQ(found, 1u);
}

INSTANTIATE_TEST_SUITE_P(Measures, MeasureColumnTest, testing::ValuesIn(kColumnRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeasureColumn, EveryMeasureHasARow) {
  EXPECT_EQ(std::size(kColumnRows), std::size(kMeasures));
}

}  // namespace
}  // namespace chua
