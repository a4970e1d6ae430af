/*
 * Checks the diode preview at three levels: the mapping from circuit values to pixels, the picture
 * painted into an off-screen image, and the preview box on the real main window. The image tests
 * paint through Draw onto a canvas of a known colour, then read single pixels or count colours.
 * Draw turns an arithmetic fault into its message, so a test can check both the message and what
 * had been painted by then. The window tests build their expected picture with the same drawing
 * and compare it with a grab of the box.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRect>

#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "model/CircuitParams.h"
#include "model/FloatError.h"
#include "render/DiodePreview.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/Pixels.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kGrey = qRgb(128, 128, 128);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
// Never drawn by the preview: shows what the drawing left alone.
const QRgb kUntouched = qRgb(0, 0, 255);

// With margins of 5 the window covers pixels 5 to 228, whose middle is 116.5. The centre is thus a
// tie, and the rounding of ties shows in the expected pixels below.
const QSize kBox(233, 233);

QImage Canvas() {
  QImage image(kBox, QImage::Format_RGB32);
  image.fill(kUntouched);
  return image;
}

// Draws onto `image`; returns the fault's message, or nothing when the drawing finished.
std::optional<std::string> Draw(QImage& image, const CircuitParams& params) {
  // The painter lives inside this function, so painting has ended before the caller reads the
  // image, on the fault path too. What was painted before a fault stays in the image.
  QPainter painter(&image);
  try {
    DrawDiodePreview(painter, params, image.size());
  } catch (const FloatError& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

TEST(DiodeScaleTest, DefaultBoxMapsTheWindowOntoItsMargins) {
  const DiodeScale s = MakeDiodeScale(5.0L, 5.0L, kBox);
  EXPECT_EQ(s.ax, 223.0L / 10.0L);
  // Negative because rows grow downwards: a current of 5 gives 116.5 - 22.3 * 5 = 5, the top
  // margin.
  EXPECT_EQ(s.ay, -223.0L / 10.0L);
  EXPECT_EQ(s.bx, 116.5L);
  EXPECT_EQ(s.by, 116.5L);
  EXPECT_EQ(s.PixelX(-5.0L), 5);
  EXPECT_EQ(s.PixelX(5.0L), 228);
  EXPECT_EQ(s.PixelY(5.0L), 5);
  EXPECT_EQ(s.PixelY(-5.0L), 228);
  // 116.5 is a tie: it goes to the even 116.
  EXPECT_EQ(s.PixelX(0.0L), 116);
  EXPECT_EQ(s.PixelY(0.0L), 116);
}

// A negative horizontal limit is accepted, not refused: the factor becomes -22.3, so -5 lands at
// 116.5 + 111.5 = 228 and left and right change places.
TEST(DiodeScaleTest, NegativeWindowMirrors) {
  const DiodeScale s = MakeDiodeScale(-5.0L, 5.0L, kBox);
  EXPECT_EQ(s.PixelX(-5.0L), 228);
  EXPECT_EQ(s.PixelX(5.0L), 5);
}

struct RoundCase {
  const char* name;
  long double value;
  std::optional<int> pixel;  // nothing: the invalid-operation fault
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// the raw bytes of the struct.
void PrintTo(const RoundCase& row, std::ostream* os) { *os << row.name; }

// The range is decided after rounding: 2147483647.25 rounds down to the largest int, while the tie
// 2147483647.5 goes to the even 2147483648 and faults. At the other end -2147483648.5 goes to the
// even -2147483648, which still fits. That value is spelled -2147483647 - 1 because 2147483648
// does not fit an int literal.
const RoundCase kRoundCases[] = {
    {"tieDownToEven", 116.5L, 116},
    {"tieUpToEven", 117.5L, 118},
    {"belowHalf", 2.4999999999L, 2},
    {"negativeTie", -1.5L, -2},
    {"negativeHalfToZero", -0.5L, 0},
    {"largest", 2147483647.0L, 2147483647},
    {"largestPlusBelowHalf", 2147483647.25L, 2147483647},
    {"tieAboveLargest", 2147483647.5L, std::nullopt},
    {"smallestTieToEven", -2147483648.5L, -2147483647 - 1},
    {"belowSmallest", -2147483649.0L, std::nullopt},
    {"huge", 1e30L, std::nullopt},
    {"infinity", std::numeric_limits<long double>::infinity(), std::nullopt},
    {"notANumber", std::numeric_limits<long double>::quiet_NaN(), std::nullopt},
};

class RoundPixelTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundPixelTest, RoundsToNearestEvenOrFaults) {
  const RoundCase& c = GetParam();
  ClearFloatFlags();
  if (c.pixel) {
    EXPECT_EQ(RoundPixel(c.value), *c.pixel);
  } else {
    EXPECT_THAT(
        [&] { RoundPixel(c.value); },
        ::testing::ThrowsMessage<FloatError>(::testing::StrEq("Invalid floating point operation")));
  }
  // Holds for the throwing rows too: a reported fault must leave no flag behind for the next
  // floating-point check to pick up.
  EXPECT_EQ(PendingFloatFlags(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, RoundPixelTest, ::testing::ValuesIn(kRoundCases), test::RowName);

struct PixelCase {
  const char* name;
  int x;
  int y;
  QRgb colour;
};

void PrintTo(const PixelCase& row, std::ostream* os) { *os << row.name; }

// The default preview: the points the design lists, and their neighbours beyond the ends.
const PixelCase kDefaultPixels[] = {
    {"topLeftCorner", 0, 0, kBlack},          {"bottomRightCorner", 232, 232, kBlack},
    {"currentAxisBottom", 116, 228, kYellow}, {"currentAxisTop", 116, 5, kYellow},
    {"currentAxisMiddle", 116, 60, kYellow},  {"belowCurrentAxis", 116, 229, kBlack},
    {"aboveCurrentAxis", 116, 4, kBlack},     {"besideCurrentAxis", 117, 60, kBlack},
    {"voltageAxisLeft", 5, 116, kYellow},     {"voltageAxisRight", 228, 116, kYellow},
    {"voltageAxisMiddle", 40, 116, kYellow},  {"leftOfVoltageAxis", 4, 116, kBlack},
    {"rightOfVoltageAxis", 229, 116, kBlack}, {"resistorLineLeft", 5, 56, kGrey},
    {"resistorLineRight", 228, 177, kGrey},   {"characteristicStart", 5, 65, kRed},
    {"leftBreakPoint", 94, 101, kRed},        {"rightBreakPoint", 139, 132, kRed},
    {"characteristicEnd", 228, 168, kRed},    {"origin", 116, 116, kRed},
    {"textVCorner", 220, 117, kBlack},        {"textGCorner", 120, 5, kBlack},
};

// Draws the default picture once for the whole table; the rows just read it, so they can share it
// and run in any order. A drawing fault is stored here and asserted by each row before it looks at
// a pixel.
class DefaultPreviewTest : public ::testing::TestWithParam<PixelCase> {
 protected:
  static void SetUpTestSuite() {
    image_ = new QImage(Canvas());
    error_ = Draw(*image_, CircuitParams{});
  }
  static void TearDownTestSuite() {
    delete image_;
    image_ = nullptr;
  }
  static QImage* image_;
  static std::optional<std::string> error_;
};

QImage* DefaultPreviewTest::image_ = nullptr;
std::optional<std::string> DefaultPreviewTest::error_;

TEST_P(DefaultPreviewTest, PixelHasItsColour) {
  ASSERT_FALSE(error_.has_value()) << *error_;
  const PixelCase& c = GetParam();
  // For example, the left break point at -1 falls on 116.5 - 22.3 = 94.2, column 94, and its
  // current of 0.7 on 116.5 - 15.61 = 100.89, row 101. The origin expects red, so the
  // characteristic must lie over the axes.
  EXPECT_EQ(image_->pixel(c.x, c.y), c.colour)
      << "at (" << c.x << ", " << c.y << "): " << std::hex << image_->pixel(c.x, c.y);
}

INSTANTIATE_TEST_SUITE_P(Table, DefaultPreviewTest, ::testing::ValuesIn(kDefaultPixels),
                         test::RowName);

TEST(DiodePreviewTest, FillsTheWholeBoxAndWritesTheTextsAtTheirCorners) {
  QImage image = Canvas();
  ASSERT_FALSE(Draw(image, CircuitParams{}));
  EXPECT_EQ(test::CountPixels(image, kUntouched), 0);
  // White appears only in the text cells, right and below their top-left corners.
  const QRect vCell(220, 117, 12, 16);
  const QRect gCell(120, 5, 60, 16);
  const int white = test::CountPixels(image, kWhite);
  EXPECT_GT(test::CountPixels(image, kWhite, vCell), 0);
  EXPECT_GT(test::CountPixels(image, kWhite, gCell), 0);
  EXPECT_EQ(test::CountPixels(image, kWhite, vCell) + test::CountPixels(image, kWhite, gCell),
            white);
  // Nothing of a glyph reaches above or left of its corner.
  EXPECT_EQ(test::CountPixels(image, kWhite, QRect(200, 100, 20, 40)), 0);
  EXPECT_EQ(test::CountPixels(image, kWhite, QRect(100, 0, 20, 30)), 0);
}

TEST(DiodePreviewTest, TextCellIsOpaque) {
  // With R = 15 the resistor line runs through the cell of "v" on row 123.
  CircuitParams p;
  // The line falls from row 109 at column 5 (116.5 - 22.3 / 3 = 109.07) to row 124 at column 228.
  // Grey on both sides of the letter proves that it runs there, so its absence at column 220 is
  // the cell's doing.
  p.R = 15.0L;
  QImage image = Canvas();
  ASSERT_FALSE(Draw(image, p));
  EXPECT_EQ(image.pixel(218, 123), kGrey);
  EXPECT_EQ(image.pixel(228, 124), kGrey);
  EXPECT_NE(image.pixel(220, 123), kGrey);
  EXPECT_NE(image.pixel(221, 123), kGrey);
}

TEST(DiodePreviewTest, BreakPointsBeyondTheWindowKeepTheEndsOnTheMargins) {
  // E1 = 10 > Vmax = 5: G(-5) = 5 and G(5) = -5, so the ends fall on the window's corners.
  CircuitParams p;
  // With the slopes 0.7 and 0.4 that the default pixels imply, the end follows the outer piece's
  // law even inside the break point: 0.7 * 10 + 0.4 * (5 - 10) = 5. The middle piece's own law
  // would give 3.5 there.
  p.E1 = 10.0L;
  QImage image = Canvas();
  ASSERT_FALSE(Draw(image, p));
  EXPECT_EQ(image.pixel(5, 5), kRed);
  EXPECT_EQ(image.pixel(228, 228), kRed);
  // The middle piece (slope -m1) crosses the whole box through the origin.
  EXPECT_EQ(image.pixel(116, 116), kRed);
  // Column 50 lies about 66 left of the centre, so slope 0.7 puts the line some 46 rows above it,
  // near row 70. The five-row strip allows for how the line is rasterised. Column 183 mirrors this
  // near row 163.
  EXPECT_GT(test::CountPixels(image, kRed, QRect(50, 68, 1, 5)), 0);
  EXPECT_GT(test::CountPixels(image, kRed, QRect(183, 160, 1, 5)), 0);
}

// A parameter set that faults, with the stages expected to be finished by then. The flags follow
// the drawing order, so once one is false the later ones are false as well.
struct FailureCase {
  const char* name;
  CircuitParams params;
  const char* message;
  bool background;  // black box and yellow axes
  bool resistor;    // grey line
  bool characteristic;
};

void PrintTo(const FailureCase& row, std::ostream* os) { *os << row.name; }

// A zero limit faults while the scale is computed, before anything is painted. The tiny limit
// gives a finite factor of about 1.1e14 and faults when a coordinate of the resistor line no
// longer fits an int. 1e4932 is near the top of an 80-bit long double (about 1.19e4932), so
// multiplying it by the distance 4 beyond the break point overflows, whereas 1e30 stays finite and
// fails in the rounding.
const FailureCase kFailures[] = {
    {"vmaxZero", {.vmax = 0.0L}, "Floating point division by zero", false, false, false},
    {"imaxZero", {.imax = 0.0L}, "Floating point division by zero", false, false, false},
    {"rZero", {.R = 0.0L}, "Floating point division by zero", true, false, false},
    {"tinyImax", {.imax = 1e-12L}, "Invalid floating point operation", true, false, false},
    {"hugeOuterSlope", {.m2 = 1e30L}, "Invalid floating point operation", true, true, false},
    {"overflowingOuterSlope", {.m2 = 1e4932L}, "Floating point overflow", true, true, false},
    {"hugeBreakPoint", {.E1 = 1e12L}, "Invalid floating point operation", true, true, false},
};

class DiodePreviewFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DiodePreviewFailureTest, StopsAtTheFaultKeepingWhatWasDrawn) {
  const FailureCase& c = GetParam();
  const CircuitParams& p = c.params;
  QImage image = Canvas();
  const std::optional<std::string> error = Draw(image, p);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, c.message);
  EXPECT_EQ(PendingFloatFlags(), 0u);
  if (c.background) {
    EXPECT_EQ(test::CountPixels(image, kUntouched), 0);
    EXPECT_GT(test::CountPixels(image, kYellow), 0);
  } else {
    EXPECT_EQ(test::CountPixels(image, kUntouched), kBox.width() * kBox.height());
  }
  EXPECT_EQ(test::CountPixels(image, kGrey) > 0, c.resistor);
  EXPECT_EQ(test::CountPixels(image, kRed) > 0, c.characteristic);
  EXPECT_EQ(test::CountPixels(image, kWhite), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DiodePreviewFailureTest, ::testing::ValuesIn(kFailures),
                         test::RowName);

TEST(DiodePreviewTest, FaultPendingFromElsewhereIsNotBlamedOnThePreview) {
  // volatile makes the division happen at run time, so the divide-by-zero flag really is raised; a
  // quotient folded by the compiler could leave no flag to test.
  volatile long double zero = 0.0L;
  volatile long double quotient = 1.0L / zero;
  (void)quotient;
  QImage image = Canvas();
  EXPECT_FALSE(Draw(image, CircuitParams{}));
}

TEST(DiodePreviewTest, FollowsTheSizeOfTheBox) {
  // Not square, so a scale that mixed up width and height would miss the expected pixels.
  QImage image(QSize(400, 300), QImage::Format_RGB32);
  image.fill(kUntouched);
  ASSERT_FALSE(Draw(image, CircuitParams{}));
  EXPECT_EQ(test::CountPixels(image, kUntouched), 0);
  // Corners of the window: x = 5 .. 395, y = 5 .. 295; the axes cross at (200, 150).
  EXPECT_EQ(image.pixel(5, 150), kYellow);
  EXPECT_EQ(image.pixel(395, 150), kYellow);
  EXPECT_EQ(image.pixel(200, 5), kYellow);
  EXPECT_EQ(image.pixel(200, 295), kYellow);
}

// The preview on the real main window.
class Form1PreviewTest : public chua::test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ShowMainWindow();
    // Fields get their focus events while the window is active, and the redraw on exit depends on
    // those events.
    form1().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form1()));
    Settle();
  }

  // What the box shows now.
  QImage Shown() {
    return Find<PaintBox>("PBdiodo")->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  // Moves the focus into `field` and out again to a button, as tabbing through would.
  void Leave(TNEdit* field) {
    field->setFocus(Qt::TabFocusReason);
    Find<QPushButton>("Button1")->setFocus(Qt::TabFocusReason);
    Settle();
  }

  TNEdit* Field(const char* name) { return Find<TNEdit>(name); }
};

TEST_F(Form1PreviewTest, BoxShowsTheDefaultPreview) {
  EXPECT_EQ(Find<PaintBox>("PBdiodo")->size(), kBox);
  QImage expected = Canvas();
  ASSERT_FALSE(Draw(expected, CircuitParams{}));
  EXPECT_EQ(Shown(), expected);
  EXPECT_TRUE(reported.isEmpty());
}

struct ExitCase {
  const char* field;
  bool redraws;
};

void PrintTo(const ExitCase& row, std::ostream* os) { *os << row.field; }

const ExitCase kExits[] = {
    {"NEL", false},   {"NEC", false},   {"NER", true},       {"NEm1", true},      {"NEm2", true},
    {"NEE1", true},   {"NEF", true},    {"NEiL0", false},    {"NEvC0", false},    {"NEw", true},
    {"NEvmax", true}, {"NEimax", true}, {"NEciclos", false}, {"NEpontos", false}, {"NEpct", false},
};

class Form1PreviewExitTest : public Form1PreviewTest,
                             public ::testing::WithParamInterface<ExitCase> {};

TEST_P(Form1PreviewExitTest, ExactlyTheEightFieldsRedrawOnExit) {
  // R = 0 set by the program fires no exit; a redraw then shows it and reports it.
  const QImage before = Shown();
  Field("NER")->setPanelReal(0.0L);
  Leave(Field(GetParam().field));
  // A forced paint must reuse the stored picture. Drawing afresh would bring up the fault of R = 0
  // in the rows without a redraw, and a second report in the others.
  Find<PaintBox>("PBdiodo")->repaint();
  Settle();
  const QImage after = Shown();
  if (GetParam().redraws) {
    EXPECT_EQ(reported, QStringList{QStringLiteral("Floating point division by zero")});
    EXPECT_EQ(test::CountPixels(after, kGrey), 0);
    EXPECT_GT(test::CountPixels(after, kYellow), 0);
  } else {
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(after, before);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Form1PreviewExitTest, ::testing::ValuesIn(kExits),
                         [](const auto& info) { return std::string(info.param.field); });

TEST_F(Form1PreviewTest, LeavingNEFOrNEwRedrawsTheSamePicture) {
  const QImage before = Shown();
  QTest::keyClicks(Field("NEF"), QStringLiteral("5"));
  Leave(Field("NEF"));
  Leave(Field("NEw"));
  EXPECT_EQ(Shown(), before);
  EXPECT_TRUE(reported.isEmpty());
}

TEST_F(Form1PreviewTest, TypingANewSlopeRedrawsOnExit) {
  TNEdit* m2 = Field("NEm2");
  m2->setFocus(Qt::TabFocusReason);
  // Selecting first makes the typed text replace the old one instead of being inserted into it.
  m2->selectAll();
  QTest::keyClicks(m2, QStringLiteral("0.1"));
  Find<QPushButton>("Button1")->setFocus(Qt::TabFocusReason);
  Settle();
  CircuitParams p;
  p.m2 = 0.1L;
  QImage expected = Canvas();
  ASSERT_FALSE(Draw(expected, p));
  EXPECT_EQ(Shown(), expected);
  EXPECT_TRUE(reported.isEmpty());
}

TEST_F(Form1PreviewTest, ZeroVmaxKeepsThePreviousPictureAndReportsOnce) {
  const QImage before = Shown();
  TNEdit* vmax = Field("NEvmax");
  vmax->setFocus(Qt::TabFocusReason);
  vmax->selectAll();
  // Unlike R = 0, this faults before the background is painted, so the old picture survives whole
  // and can be compared pixel by pixel.
  QTest::keyClicks(vmax, QStringLiteral("0"));
  Find<QPushButton>("Button1")->setFocus(Qt::TabFocusReason);
  Settle();
  // Later paints show the picture without drawing, and so without a second report.
  Find<PaintBox>("PBdiodo")->repaint();
  Settle();
  EXPECT_EQ(reported, QStringList{QStringLiteral("Floating point division by zero")});
  EXPECT_EQ(Shown(), before);
}

}  // namespace
}  // namespace chua
