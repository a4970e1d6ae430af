#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QSpinBox>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "analysis/ParameterPlane.h"
#include "analysisui/AnalysisMenu.h"
#include "analysisui/AnalysisView.h"
#include "analysisui/AnalysisWindow.h"
#include "analysisui/PlaneWindow.h"
#include "analysisui/SettingFields.h"
#include "app/Form1.h"
#include "app/Startup.h"
#include "tests/support/Child.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

// The windows that choose a method, by their items in "Análise".
struct ChooserCase {
  const char* name;
  const char* item;
};

const ChooserCase kChooserCases[] = {
    {"Section", "sectionAction"},
    {"Diagram", "diagramAction"},
    {"Plane", "planeAction"},
};

void PrintTo(const ChooserCase& c, std::ostream* out) { *out << c.name; }

class MethodChooserTest : public testing::TestWithParam<ChooserCase> {};

TEST_P(MethodChooserTest, StartsWithTheExactSolution) {
  ProgramWindows program;
  AnalysisWindow* window = program.form1->analysisWindows().Window(GetParam().item);
  ASSERT_NE(window, nullptr);
  const auto* chooser = test::Child<QComboBox>(*window, "metodo");
  EXPECT_EQ(chooser->currentText(), QStringLiteral("Solução exata"));
  EXPECT_EQ(ChosenMethod(chooser), Method::exact);
}

INSTANTIATE_TEST_SUITE_P(Windows, MethodChooserTest, testing::ValuesIn(kChooserCases),
                         test::RowName);

// Stretches of rows of the map at its defaults where period 1 turns into period 2: points
// first..last of the 48 × 36 grid. After a 60-period transient most of them have no period.
struct BorderCase {
  const char* name;
  std::uint64_t first;
  std::uint64_t last;
};

const BorderCase kBorderCases[] = {
    {"wNear1_061", 15 * 48 + 9, 15 * 48 + 15},
    {"wNear1_139", 20 * 48 + 23, 20 * 48 + 31},
};

void PrintTo(const BorderCase& c, std::ostream* out) { *out << c.name; }

class PlaneDefaultsTest : public testing::TestWithParam<BorderCase> {};

TEST_P(PlaneDefaultsTest, TheBorderOfPeriodsOneAndTwoSettlesWithinTheTransient) {
  ProgramWindows program;
  auto* window = program.form1->analysisWindows().Window<PlaneWindow>("planeAction");
  ASSERT_NE(window, nullptr);
  PlaneRequest r = window->ReadRequest();
  ASSERT_EQ(PlanePoints(r.settings), 48u * 36u);
  r.settings.items = ItemRange{GetParam().first, GetParam().last + 1};
  std::vector<std::optional<int>> periods(GetParam().last + 1 - GetParam().first);
  ParameterPlane(r.params, r.method, r.settings, {},
                 [&](const PlanePoint& p) { periods.at(p.index - GetParam().first) = p.period; });
  bool one = false, two = false;
  for (std::size_t i = 0; i < periods.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(periods[i].has_value());
    one = one || *periods[i] == 1;
    two = two || *periods[i] == 2;
  }
  EXPECT_TRUE(one && two) << "the stretch crosses the border";
}

INSTANTIATE_TEST_SUITE_P(Rows, PlaneDefaultsTest, testing::ValuesIn(kBorderCases), test::RowName);

TEST(PlaneLegendTest, SaysWhatNoPeriodAndChaosMeanBelowTheColours) {
  ProgramWindows program;
  auto* window = program.form1->analysisWindows().Window<PlaneWindow>("planeAction");
  ASSERT_NE(window, nullptr);
  window->resize(820, 700);
  window->show();
  const QImage picture = window->view()->grab().toImage();
  // Below the entries of the periods, chaos and none, in the legend's column.
  const int left = picture.width() - 107;
  int dark = 0;
  for (int y = 240; y < picture.height() - 48; ++y)
    for (int x = left; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 128;
  EXPECT_GT(dark, 100);
}

}  // namespace
}  // namespace chua
