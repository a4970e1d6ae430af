/*
 * Builds a whole program in each test and checks how its analysis windows start and behave on
 * screen: the chosen method, the width and text of number fields, window places, the default grid
 * of the plane and its legend. Windows are looked up by the object name of their menu action,
 * which works before the action is triggered. Tests that start a run from the menu first shrink
 * its settings, and the run must end before the program is destroyed or its results are read. The
 * place tests share the persistent settings, so they clear them on both sides of each test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTest>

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
#include "analysisui/SectionWindow.h"
#include "analysisui/SettingFields.h"
#include "app/Form1.h"
#include "app/Startup.h"
#include "controls/NEdit.h"
#include "controls/ProgramSettings.h"
#include "model/NumberText.h"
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

// googletest finds this by argument-dependent lookup and prints the name in messages instead of
// the bytes of the struct.
void PrintTo(const ChooserCase& c, std::ostream* out) { *out << c.name; }

class MethodChooserTest : public testing::TestWithParam<ChooserCase> {};

TEST_P(MethodChooserTest, StartsWithTheExactSolution) {
  ProgramWindows program;
  AnalysisWindow* window = program.form1->analysisWindows().Window(GetParam().item);
  ASSERT_NE(window, nullptr);
  const auto* chooser = test::Child<QComboBox>(*window, "metodo");
  // The shown text and the method read back are checked separately, so an item whose text and
  // method do not belong together fails.
  EXPECT_EQ(chooser->currentText(), QStringLiteral("Solução exata"));
  EXPECT_EQ(ChosenMethod(chooser), Method::exact);
}

INSTANTIATE_TEST_SUITE_P(Windows, MethodChooserTest, testing::ValuesIn(kChooserCases),
                         test::RowName);

// A real field of each window with settings, by its object name.
struct FieldCase {
  const char* name;
  const char* item;
  const char* field;
};

void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }

const FieldCase kFieldCases[] = {
    {"SectionPhase", "sectionAction", "fase"},
    {"DiagramFrom", "diagramAction", "de"},
    {"PlaneXFrom", "planeAction", "xDe"},
};

class SettingFieldTest : public testing::TestWithParam<FieldCase> {
 protected:
  // Layout work arrives as posted events that can post more, so one pass may leave widths
  // unfinished. Five rounds with a short wait let them settle.
  static void Settle() {
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      QTest::qWait(5);
    }
  }
};

TEST_P(SettingFieldTest, WidensWithItsWindow) {
  ProgramWindows program;
  AnalysisWindow* window = program.form1->analysisWindows().Window(GetParam().item);
  ASSERT_NE(window, nullptr);
  auto* field = test::Child<QLineEdit>(*window, GetParam().field);
  window->resize(820, 700);
  window->show();
  Settle();
  const int narrow = field->width();
  window->resize(1420, 700);
  Settle();
  // The window gains 600 pixels; the field must take at least 100 of them. A field of fixed width
  // would gain none.
  EXPECT_GE(field->width(), narrow + 100);
}

// A value of a sweep needs about 19 digits: the field shows the first of them.
TEST_P(SettingFieldTest, ShowsTheShortestTextThatGivesTheValueBackFromItsFirstDigit) {
  ProgramWindows program;
  AnalysisWindow* window = program.form1->analysisWindows().Window(GetParam().item);
  ASSERT_NE(window, nullptr);
  auto* field = test::Child<QLineEdit>(*window, GetParam().field);
  // Point 26 of a sweep of 48 points, so 47 steps: about 0.6159574468, with no short decimal form.
  const long double value = 0.45L + 26.0L * (0.3L / 47.0L);
  ShowReal(field, value);
  EXPECT_EQ(field->text().toStdString(), ShortestRealText(value));
  // Compared without tolerance, since the text must give back the same long double to the last
  // bit.
  EXPECT_EQ(RealValue(field), value);
  // With the cursor at the end, a text longer than the field would scroll and hide its first
  // digits.
  EXPECT_EQ(field->cursorPosition(), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, SettingFieldTest, testing::ValuesIn(kFieldCases), test::RowName);

TEST(MainFieldTest, AValueChosenOnTheMapShowsFromItsFirstDigit) {
  ProgramWindows program;
  auto* window = program.form1->analysisWindows().Window<PlaneWindow>("planeAction");
  ASSERT_NE(window, nullptr);
  window->xCountField->setValue(8);  // 0.45 + 0.3/7 needs 19 digits
  window->yCountField->setValue(3);
  window->transientField->setValue(10);
  window->periodsField->setValue(8);
  test::Child<QAction>(*program.form1, "planeAction")->trigger();
  window->resize(800, 640);
  // Waits at most 6000 × 10 ms, about a minute. The loop also ends when that time is up, so the
  // assertion after it tells the two apart.
  for (int i = 0; i < 6000 && window->Computing(); ++i) QTest::qWait(10);
  ASSERT_FALSE(window->Computing());
  const PlotFrame frame = window->CurrentFrame();
  // Index 1 is the second of the eight columns, 0.45 + 0.3/7, about 0.492857.
  const long double x = SweepValue(window->request().settings.x, 1);
  // The cast cuts the column to a whole pixel, so the click can lie slightly beside the value. The
  // field must still receive exactly the value of the grid point, not that of the pixel.
  const QPoint at(static_cast<int>(frame.PixelX(x)), frame.area.center().y());
  QTest::mouseDClick(window->view(), Qt::LeftButton, {}, at);
  auto* field = test::Child<TNEdit>(*program.form1, "NEF");
  EXPECT_EQ(field->panel_real(), x);
  EXPECT_GT(field->text().size(), 15);
  EXPECT_EQ(field->text().toStdString(), ShortestRealText(x));
  EXPECT_EQ(field->cursorPosition(), 0);
}

// The section window opened from its menu item beside the main window at its designed place.
class WindowPlaceOnScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    // Cleared before the program is built, so that no place remembered by an earlier run or test
    // decides where a window opens.
    ProgramSettings()->clear();
    program = std::make_unique<ProgramWindows>();
    program->form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program->form1.get()));
    section = program->form1->analysisWindows().Window<SectionWindow>("sectionAction");
    ASSERT_NE(section, nullptr);
    section->transientField->setValue(20);
    section->periodsField->setValue(64);
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp failed, so `section` may still be null here. A
    // run in progress is waited for before its window is destroyed.
    for (int i = 0; i < 6000 && section && section->Computing(); ++i) QTest::qWait(10);
    program.reset();
    ProgramSettings()->clear();
  }
  void Open() { test::Child<QAction>(*program->form1, "sectionAction")->trigger(); }
  QRect Screen() const { return program->form1->screen()->availableGeometry(); }

  std::unique_ptr<ProgramWindows> program;
  // Belongs to `program` and dangles once that is reset.
  SectionWindow* section = nullptr;
};

TEST_F(WindowPlaceOnScreenTest, OpensClearOfTheMainWindowsFields) {
  Open();
  EXPECT_TRUE(section->isVisible());
  // The frame geometry includes the title bar and borders, which must not cover the fields either.
  EXPECT_FALSE(section->frameGeometry().intersects(program->form1->FieldsArea()));
  EXPECT_TRUE(Screen().contains(section->frameGeometry()));
}

TEST_F(WindowPlaceOnScreenTest, ARememberedPlaceOffTheScreenIsBroughtBack) {
  const QRect screen = Screen();
  ProgramSettings()->setValue(QStringLiteral("janelas/SecaoEstroboscopica"),
                              QRect(screen.right() + 500, screen.bottom() + 400, 795, 400));
  Open();
  // Only the position may be corrected; the remembered size is kept because it fits the screen.
  EXPECT_EQ(section->size(), QSize(795, 400));
  EXPECT_TRUE(screen.contains(section->frameGeometry()));
}

TEST_F(WindowPlaceOnScreenTest, ClosedAndOpenedAgainItComesBackWhereItWas) {
  Open();
  const QRect screen = Screen();
  // The bottom edge lies 21 pixels above that of the screen (-420 + 399), so the place fits and
  // reopening has no reason to move it.
  const QRect place(screen.left() + 2, screen.bottom() - 420, 795, 400);
  section->setGeometry(place);
  section->close();
  EXPECT_EQ(ProgramSettings()->value(QStringLiteral("janelas/SecaoEstroboscopica")).toRect(),
            section->geometry());
  Open();
  EXPECT_EQ(section->geometry(), place);
}

// Stretches of rows of the map at its defaults where period 1 turns into period 2: points
// first..last of the 48 × 36 grid. After a 60-period transient most of them have no period.
struct BorderCase {
  const char* name;
  std::uint64_t first;
  std::uint64_t last;
};

// Row 15, columns 9 to 15, is points 729 to 735; row 20, columns 23 to 31, is points 983 to 991.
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
  // The case indexes are row × 48 + column, so they mean the intended points only while the
  // default grid has 48 columns.
  ASSERT_EQ(PlanePoints(r.settings), 48u * 36u);
  // The end of the range is one past the last point: 729 to 735 becomes {729, 736}, seven points.
  r.settings.items = ItemRange{GetParam().first, GetParam().last + 1};
  std::vector<std::optional<int>> periods(GetParam().last + 1 - GetParam().first);
  // Points are stored by index, so the order in which they arrive does not matter. An index
  // outside the stretch makes at() throw.
  ParameterPlane(r.params, r.method, r.settings, {},
                 [&](const PlanePoint& p) { periods.at(p.index - GetParam().first) = p.period; });
  bool one = false, two = false;
  for (std::size_t i = 0; i < periods.size(); ++i) {
    SCOPED_TRACE(i);
    // An entry stays empty if its point never arrived or arrived without a period; both fail.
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
  // The words are not read, only their ink is counted: pixels with a grey value under 128.
  int dark = 0;
  for (int y = 240; y < picture.height() - 48; ++y)
    for (int x = left; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 128;
  EXPECT_GT(dark, 100);
}

}  // namespace
}  // namespace chua
