/*
 * Checks where PlaceBeside puts a window next to the main one, and how BroughtOnScreen moves a
 * remembered window back into view. Each table-driven test compares the exact rectangle, then
 * checks the general rule apart from the table: the result is wholly on the screen and, for
 * PlaceBeside, clear of the fields. A separate test covers an empty main window.
 */
#include "controls/WindowPlace.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/RowName.h"

namespace chua {
namespace {

// The main window at its designed place (43, 46; 473 × 513) and its fields' area.
const QRect kMain(43, 46, 473, 513);
const QRect kFields(83, 90, 314, 190);

// A gap of 8 gives both starts: x = 43 + 473 + 8 = 524 beside the main window, y = 90 + 190 + 8 =
// 288 below the fields. On a screen 1024 wide, 524 + 820 = 1344 does not fit, so the window goes
// below; with height 768 it keeps 768 − 288 = 480.
struct PlaceRow {
  const char* name;
  QRect screen;
  QSize size;
  QRect expected;
};

void PrintTo(const PlaceRow& r, std::ostream* os) { *os << r.name; }

const PlaceRow kPlaceRows[] = {
    {"RightOfTheMainWindow", {0, 0, 1920, 1080}, {820, 700}, {524, 46, 820, 700}},
    {"RightIsTooNarrowBelowTheFields", {0, 0, 1024, 1080}, {820, 700}, {43, 288, 820, 700}},
    {"SmallScreenBelowAsTallAsItGoes", {0, 0, 1024, 768}, {820, 700}, {43, 288, 820, 480}},
    {"LargerThanTheScreenIsShrunk", {0, 0, 800, 600}, {1200, 900}, {0, 288, 800, 312}},
    {"AScreenWithAnOffset", {0, 24, 1920, 1056}, {600, 400}, {524, 46, 600, 400}},
};

class PlaceBesideTest : public testing::TestWithParam<PlaceRow> {};

TEST_P(PlaceBesideTest, NeverCoversTheFields) {
  const PlaceRow& r = GetParam();
  const QRect placed = PlaceBeside(r.screen, kMain, kFields, r.size);
  EXPECT_EQ(placed, r.expected);
  EXPECT_FALSE(placed.intersects(kFields));
  EXPECT_TRUE(r.screen.contains(placed));
}

INSTANTIATE_TEST_SUITE_P(Screens, PlaceBesideTest, testing::ValuesIn(kPlaceRows), test::RowName);

TEST(PlaceBesideTest, WithoutAMainWindowTheWindowIsCentred) {
  // Half the spare room goes on each side: (1000 − 400) / 2 = 300 and (800 − 200) / 2 = 300.
  EXPECT_EQ(PlaceBeside({0, 0, 1000, 800}, {}, {}, {400, 200}), QRect(300, 300, 400, 200));
}

// The size stays unless it exceeds the screen, and the position moves only as far as needed: x
// 1500 becomes 1280 − 800 = 480, y 900 becomes 1024 − 600 = 424, and negative positions become 0.
struct ScreenRow {
  const char* name;
  QRect remembered;
  QRect expected;
};

void PrintTo(const ScreenRow& r, std::ostream* os) { *os << r.name; }

// On a 1280 × 1024 screen, as from a larger or second screen that is gone.
const ScreenRow kScreenRows[] = {
    {"InsideStays", {100, 100, 800, 600}, {100, 100, 800, 600}},
    {"BeyondTheRightEdge", {1500, 100, 800, 600}, {480, 100, 800, 600}},
    {"OnAScreenAboveAndLeft", {-2000, -900, 800, 600}, {0, 0, 800, 600}},
    {"PartlyBelow", {100, 900, 800, 600}, {100, 424, 800, 600}},
    {"LargerThanTheScreen", {-50, -50, 2560, 1440}, {0, 0, 1280, 1024}},
};

class BroughtOnScreenTest : public testing::TestWithParam<ScreenRow> {};

TEST_P(BroughtOnScreenTest, IsWhollyOnTheScreen) {
  const QRect screen(0, 0, 1280, 1024);
  const QRect r = BroughtOnScreen(GetParam().remembered, screen);
  EXPECT_EQ(r, GetParam().expected);
  EXPECT_TRUE(screen.contains(r));
}

INSTANTIATE_TEST_SUITE_P(Places, BroughtOnScreenTest, testing::ValuesIn(kScreenRows),
                         test::RowName);

}  // namespace
}  // namespace chua
