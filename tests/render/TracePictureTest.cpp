/*
 * Checks whole pictures drawn by DrawTracePicture by counting pixels of a colour in chosen
 * rectangles. Expected positions come from the same time base, ranges and scale functions as the
 * picture, along with some fixed pixels worked out by hand. The tests follow the drawing order:
 * black ground and yellow axes with white labels, then the trace, then the listing on top. The
 * failure cases use that order too, since what is already in the picture tells how far the drawing
 * came before the fault.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>

#include <optional>
#include <ostream>
#include <string>

#include "model/FloatError.h"
#include "render/Canvas.h"
#include "render/TraceInputs.h"
#include "render/TracePicture.h"
#include "tests/render/PictureFacts.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

using test::CountPixels;
using test::kBlackPixel;
using test::kRedPixel;
using test::kWhitePixel;
using test::kYellowPixel;

// The areas differ by one pixel each way. With the default ranges the Euler origin falls exactly
// on (179, 163), the trapezoid's on (179.5, 163.5), which rounds to the even pixel (180, 164).
constexpr QSize kEulerArea(358, 326);
constexpr QSize kTrapezoidArea(359, 327);

// The listing's part of a default picture: left of every axis label, below the top labels.
constexpr QRect kListingArea(0, 100, 170, 300);

// The inputs of a test picture: the start-up values with a red trace.
TraceInputs RedInputs(PlotVariable x = PlotVariable::iL, PlotVariable y = PlotVariable::vC) {
  TraceInputs inputs = ProgramTraceInputs(CircuitParams{}, x, y);
  // Labels and listing are white, so a red trace can be counted apart from them.
  inputs.colour = QColor(255, 0, 0);
  return inputs;
}

struct AxesCase {
  const char* name;
  friend void PrintTo(const AxesCase& c, std::ostream* os) { *os << c.name; }
  Method method;
  PlotVariable x;
  PlotVariable y;
  // Designated initialisers change only the named fields; the others keep their start-up values.
  CircuitParams params;
};

constexpr AxesCase kAxesCases[] = {
    {"EulerDefault", Method::euler, PlotVariable::iL, PlotVariable::vC, {}},
    {"TrapezoidDefault", Method::trapezoid, PlotVariable::iL, PlotVariable::vC, {}},
    {"EulerTimeHorizontal", Method::euler, PlotVariable::tempo, PlotVariable::vC, {}},
    {"TrapezoidTimeHorizontal", Method::trapezoid, PlotVariable::tempo, PlotVariable::iL, {}},
    {"EulerTimeVertical", Method::euler, PlotVariable::iL, PlotVariable::tempo, {}},
    {"EulerSourceVoltage", Method::euler, PlotVariable::vC, PlotVariable::vin, {}},
    {"EulerSameQuantityTwice", Method::euler, PlotVariable::vC, PlotVariable::vC, {}},
    {"EulerReversedVertical", Method::euler, PlotVariable::iL, PlotVariable::vC, {.vmax = -5.0L}},
    {"TrapezoidReversedHorizontal",
     Method::trapezoid,
     PlotVariable::iL,
     PlotVariable::vC,
     {.imax = -2.0L}},
    {"EulerOneStep", Method::euler, PlotVariable::iL, PlotVariable::vC, {.ciclos = 0.0L}},
    {"EulerTraceBeyondTheArea", Method::euler, PlotVariable::iL, PlotVariable::vC, {.imax = 0.01L}},
};

// Draws the case's picture once per test and rebuilds the scale beside it, so that the tests can
// ask where a world value should lie.
class AxesTest : public testing::TestWithParam<AxesCase> {
 protected:
  void SetUp() override {
    const AxesCase& c = GetParam();
    inputs_ = RedInputs(c.x, c.y);
    // The listing's opaque cells would cover parts of the axes and the trace that these tests
    // count.
    inputs_.listing = false;
    inputs_.params = c.params;
    size_ = c.method == Method::euler ? kEulerArea : kTrapezoidArea;
    picture_ = test::Picture(inputs_, c.method, size_);
    const CircuitParams& p = inputs_.params;
    // PointsPerCycle depends on the method, so the time base must be made for the case's own
    // method. Its tmax is also the end of an axis that shows tempo.
    tb_ = MakeTimeBase(p, PointsPerCycle(p, c.method));
    xRange_ = AxisRange(c.x, p, tb_.tmax);
    yRange_ = AxisRange(c.y, p, tb_.tmax);
    scale_ = MakePlotScale(xRange_, yRange_, size_);
  }

  TraceInputs inputs_;
  QSize size_;
  QImage picture_;
  TimeBase tb_;
  Range xRange_, yRange_;
  PlotScale scale_;
};

// The four counts must add up to the whole area, which leaves no room for blended shades: neither
// lines nor text may be antialiased.
TEST_P(AxesTest, OnlyBlackWhiteYellowAndTraceColour) {
  const int all = size_.width() * size_.height();
  const int black = CountPixels(picture_, kBlackPixel);
  EXPECT_GT(black, all / 2);
  EXPECT_EQ(black + CountPixels(picture_, kWhitePixel) + CountPixels(picture_, kYellowPixel) +
                CountPixels(picture_, kRedPixel),
            all);
  // With the listing off, white here would mean that a listing line was drawn anyway.
  EXPECT_EQ(CountPixels(picture_, kWhitePixel, kListingArea), 0);
}

TEST_P(AxesTest, YellowAxesThroughTheWorldOrigin) {
  const int column = scale_.PixelX(0.0L);
  const int row = scale_.PixelY(0.0L);
  // A reversed range puts its max at the bottom or on the left, so the ends are sorted by pixel
  // before use.
  const int top = std::min(scale_.PixelY(yRange_.max), scale_.PixelY(yRange_.min));
  const int bottom = std::max(scale_.PixelY(yRange_.max), scale_.PixelY(yRange_.min));
  const int left = std::min(scale_.PixelX(xRange_.max), scale_.PixelX(xRange_.min));
  const int right = std::max(scale_.PixelX(xRange_.max), scale_.PixelX(xRange_.min));
  EXPECT_EQ(top, 5);
  EXPECT_EQ(bottom, size_.height() - 5);
  EXPECT_EQ(left, 5);
  EXPECT_EQ(right, size_.width() - 5);
  // The trace, drawn after the axes, covers them where it crosses them.
  const QRect vertical(column, top, 1, bottom - top + 1);
  const QRect horizontal(left, row, right - left + 1, 1);
  EXPECT_EQ(
      CountPixels(picture_, kYellowPixel, vertical) + CountPixels(picture_, kRedPixel, vertical),
      vertical.height());
  EXPECT_EQ(CountPixels(picture_, kYellowPixel, horizontal) +
                CountPixels(picture_, kRedPixel, horizontal),
            horizontal.width());
  // The sum above would also hold for an axis painted wholly red; over half of it must still be
  // yellow.
  EXPECT_GT(CountPixels(picture_, kYellowPixel, vertical), vertical.height() / 2);
  EXPECT_GT(CountPixels(picture_, kYellowPixel, horizontal), horizontal.width() / 2);
}

// Repeats the run with RunPixels and looks up each point in the picture, so a segment left out by
// the drawing shows up as a vertex that is not red.
TEST_P(AxesTest, TraceColourOnEveryVertex) {
  const std::vector<QPoint> points = test::RunPixels(inputs_, GetParam().method, size_);
  // The initial state and at least one step: fewer points would make no segment.
  ASSERT_GE(points.size(), 2u);
  int drawn = 0;
  int inside = 0;
  for (const QPoint& point : points) {
    // With a small imax the trace leaves the area, and QImage::pixel is not valid for points
    // outside it.
    if (!picture_.rect().contains(point)) continue;
    ++inside;
    if (picture_.pixel(point) == kRedPixel) ++drawn;
  }
  // If every vertex were outside, drawn and inside would both be 0 and the comparison would prove
  // nothing.
  EXPECT_GT(inside, 0);
  EXPECT_EQ(drawn, inside);
}

INSTANTIATE_TEST_SUITE_P(Pictures, AxesTest, testing::ValuesIn(kAxesCases), test::RowName);

TEST(TracePictureTest, TimeOnTheHorizontalAxisStartsOnColumnFive) {
  TraceInputs inputs = RedInputs(PlotVariable::tempo, PlotVariable::vC);
  inputs.listing = false;
  const QImage picture = test::Picture(inputs, Method::euler, kEulerArea);
  // The initial point (time 0, vC 1) lies on the axis, and the trace starts there.
  EXPECT_EQ(picture.pixel(5, 131), kRedPixel);
  // One row below the axis's upper end, far from the start of the trace, the axis itself still
  // shows.
  EXPECT_EQ(picture.pixel(5, 6), kYellowPixel);
  // The vertical label "vC" starts on column 6, just right of the axis, on row 5.
  const QFontMetrics metrics(PictureFont());
  // The label's size depends on the font found on the machine, so it is measured and not written
  // as a number.
  const QRect label(6, 5, metrics.horizontalAdvance(QStringLiteral("vC")), metrics.height());
  EXPECT_GT(CountPixels(picture, kWhitePixel, label), 0);
  EXPECT_EQ(CountPixels(picture, kWhitePixel, label) + CountPixels(picture, kBlackPixel, label),
            label.width() * label.height());
}

TEST(TracePictureTest, TimeOnTheVerticalAxisPutsTheHorizontalAxisOnTheBottomMargin) {
  TraceInputs inputs = RedInputs(PlotVariable::iL, PlotVariable::tempo);
  inputs.listing = false;
  const QImage picture = test::Picture(inputs, Method::euler, kEulerArea);
  // Time 0 is the lower end of the vertical range, so the axis runs along row 326 − 5 = 321.
  // Columns 6 and 352 lie one pixel inside its ends at 5 and 353.
  EXPECT_EQ(picture.pixel(6, 321), kYellowPixel);
  EXPECT_EQ(picture.pixel(352, 321), kYellowPixel);
  // Its label hangs below it from row 322 and is mostly cut off: some of it shows.
  EXPECT_GT(CountPixels(picture, kWhitePixel, QRect(300, 322, 58, 4)), 0);
}

TEST(TracePictureTest, ReversedVerticalRangeDrawsUpsideDown) {
  TraceInputs inputs = RedInputs();
  // A negative vmax makes the range run from 5 down to −5. One unit is 31.6 rows, so vC = 1 moves
  // from 163 − 31.6 to 163 + 31.6.
  inputs.params.vmax = -5.0L;
  inputs.listing = false;
  const QImage picture = test::Picture(inputs, Method::euler, kEulerArea);
  TraceInputs upright = RedInputs();
  upright.listing = false;
  const QImage reference = test::Picture(upright, Method::euler, kEulerArea);
  // The initial point vC = 1 falls on row 195 instead of 131.
  EXPECT_EQ(picture.pixel(179, 195), kRedPixel);
  // Column 179 is iL = 0, where both runs start. Checking the upright picture as well shows that
  // only the row has changed.
  EXPECT_EQ(reference.pixel(179, 131), kRedPixel);
  EXPECT_NE(picture, reference);
}

struct ListingCase {
  const char* name;
  friend void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.name; }
  Method method;
  QSize size;
  int firstTop;
  // Both runs end at the same time, about 571.2, shown with four digits as 5.712E+0002. The step
  // differs because the methods use different numbers of points per cycle.
  const char* timeLine;
};

constexpr ListingCase kListingCases[] = {
    {"Euler", Method::euler, kEulerArea, 116, "Tempo:  5.712E+0002; dt:  5.713E-0004"},
    {"Trapezoid", Method::trapezoid, kTrapezoidArea, 117, "Tempo:  5.712E+0002; dt:  5.718E-0003"},
};

class ListingTest : public testing::TestWithParam<ListingCase> {};

TEST_P(ListingTest, LinesReadTheFieldsTheEndTimeAndTheStep) {
  const ListingCase& c = GetParam();
  const CircuitParams p;
  const TimeBase tb = MakeTimeBase(p, PointsPerCycle(p, c.method));
  const std::array<QString, 14> lines = ListingLines(ProgramTraceInputs(), tb.tmax, tb.dt);
  EXPECT_EQ(lines[0], QStringLiteral("L: 1"));
  EXPECT_EQ(lines[1], QStringLiteral("C: 0.37"));
  EXPECT_EQ(lines[2], QStringLiteral("R: 1.85"));
  EXPECT_EQ(lines[6], QStringLiteral("iL(0): 0"));
  EXPECT_EQ(lines[7], QStringLiteral("vC(0): 1"));
  EXPECT_EQ(lines[9], QStringLiteral("w: 1.1"));
  EXPECT_EQ(lines[11], QStringLiteral("imax: 5"));
  EXPECT_EQ(lines[12], QString::fromUtf8(c.timeLine));
  // Only its presence is checked, so the wording of the last line may change without breaking this
  // test.
  EXPECT_FALSE(lines[13].isEmpty());
}

TEST_P(ListingTest, CellsAreOpaqueBlackWithWhiteTextOverTheTrace) {
  const ListingCase& c = GetParam();
  const TraceInputs inputs = RedInputs();
  const QImage picture = test::Picture(inputs, c.method, c.size);
  const CircuitParams p;
  const TimeBase tb = MakeTimeBase(p, PointsPerCycle(p, c.method));
  const std::array<QString, 14> lines = ListingLines(inputs, tb.tmax, tb.dt);
  const QFontMetrics metrics(PictureFont());
  EXPECT_EQ(ListingTop(c.size.height(), 1), c.firstTop);
  EXPECT_EQ(ListingTop(c.size.height(), 14), c.firstTop + 195);
  for (int line = 1; line <= 14; ++line) {
    const int top = ListingTop(c.size.height(), line);
    EXPECT_EQ(top, c.firstTop + 15 * (line - 1));
    // The cell is as wide as its own text, so the rectangle has to be measured line by line.
    const QRect cell(2, top, metrics.horizontalAdvance(lines[line - 1]), metrics.height());
    const int white = CountPixels(picture, kWhitePixel, cell);
    EXPECT_GT(white, 0) << "line " << line;
    // White and black must fill the cell. Any red or yellow showing through would make the sum too
    // small, so this is the proof that the cell is opaque.
    EXPECT_EQ(white + CountPixels(picture, kBlackPixel, cell), cell.width() * cell.height())
        << "line " << line;
  }
  // The trace runs under the listing's cells: they hide it there, and it shows beside them.
  EXPECT_GT(CountPixels(picture, kRedPixel, QRect(0, c.firstTop, 250, 200)), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, ListingTest, testing::ValuesIn(kListingCases), test::RowName);

TEST(TracePictureTest, ShortPlotAreaCutsTheFirstListingLinesOff) {
  const QImage picture = test::Picture(RedInputs(), Method::euler, QSize(358, 150));
  // Line 13 has its top on row 150 − 5 − 25 = 120; lines 1 to 4 lie wholly above row 0.
  EXPECT_EQ(ListingTop(150, 13), 120);
  EXPECT_EQ(ListingTop(150, 1), -60);
  EXPECT_EQ(ListingTop(150, 5), 0);
  const QFontMetrics metrics(PictureFont());
  EXPECT_GT(CountPixels(picture, kWhitePixel, QRect(2, 120, 100, metrics.height())), 0);
}

// A negative w gives a negative end time. Time 0 is already past it, so no segment is drawn, yet
// this counts as a finished run: nothing is thrown and the listing still appears.
TEST(TracePictureTest, NegativeEndTimeDrawsFrameAndListingWithoutTrace) {
  TraceInputs inputs = RedInputs();
  inputs.params.w = -1.1L;
  const QImage picture = test::Picture(inputs, Method::euler, kEulerArea);
  EXPECT_EQ(CountPixels(picture, kRedPixel), 0);
  EXPECT_GT(CountPixels(picture, kYellowPixel), 0);
  EXPECT_GT(CountPixels(picture, kWhitePixel, kListingArea), 0);
}

// How far the drawing came before the fault: not begun, ground and axes only, or also some of the
// trace.
enum class Drawn { nothing, frame, partialTrace };

struct FailureCase {
  const char* name;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
  Method method;
  CircuitParams params;
  QSize size;
  // The fault's message; null for the refused set-up of a run that could never end.
  const char* message;
  Drawn drawn;
  PlotVariable x = PlotVariable::iL;  // the horizontal quantity; the vertical one is vC
};

// A nonzero value divided by zero gives this message; zero divided by zero gives the next one.
// Several cases below differ only in that numerator.
constexpr const char* kDivision = "Floating point division by zero";
constexpr const char* kInvalid = "Invalid floating point operation";
constexpr const char* kOverflow = "Floating point overflow";

// The cases go through the stages in order. Faults in the time base or the scale, and refused
// set-ups, leave nothing drawn; L = 0 or C = 0 faults once the axes are there. In
// InitialPixelBeyondRange the scale itself, 348 / 2e-4929 or about 1.7e4931, still fits a long
// double, but multiplied by iL0 = 10 it overflows. In EulerUnstableStep two points per cycle make
// so long a step that the values grow until they overflow, after some segments are drawn.
const FailureCase kFailureCases[] = {
    {"EulerZeroFrequency", Method::euler, {.w = 0.0L}, kEulerArea, kDivision, Drawn::nothing},
    {"TrapezoidZeroFrequency",
     Method::trapezoid,
     {.w = 0.0L},
     kTrapezoidArea,
     kDivision,
     Drawn::nothing},
    {"EmptyCurrentRange", Method::euler, {.imax = 0.0L}, kEulerArea, kDivision, Drawn::nothing},
    {"EmptyVoltageRangeTenHigh",
     Method::euler,
     {.vmax = 0.0L},
     QSize(358, 10),
     kInvalid,
     Drawn::nothing},
    {"EmptyTimeRange",
     Method::trapezoid,
     {.ciclos = 0.0L},
     kTrapezoidArea,
     kDivision,
     Drawn::nothing,
     PlotVariable::tempo},
    {"EulerOnePointPerCycle",
     Method::euler,
     {.pontos = 1.0L},
     kEulerArea,
     kDivision,
     Drawn::nothing},
    {"TrapezoidOnePointPerCycle",
     Method::trapezoid,
     {.pct = 1.0L},
     kTrapezoidArea,
     kDivision,
     Drawn::nothing},
    {"EulerNegativeStep", Method::euler, {.pontos = 0.5L}, kEulerArea, nullptr, Drawn::nothing},
    {"TrapezoidStepTooSmall",
     Method::trapezoid,
     {.pct = 1e30L},
     kTrapezoidArea,
     nullptr,
     Drawn::nothing},
    {"EulerZeroInductance", Method::euler, {.L = 0.0L}, kEulerArea, kDivision, Drawn::frame},
    {"EulerZeroInductanceZeroOverZero",
     Method::euler,
     {.L = 0.0L, .vC0 = 0.6L},  // vC0 = F
     kEulerArea,
     kInvalid,
     Drawn::frame},
    {"EulerZeroCapacitance", Method::euler, {.C = 0.0L}, kEulerArea, kDivision, Drawn::frame},
    {"EulerZeroCapacitanceZeroOverZero",
     Method::euler,
     {.C = 0.0L, .vC0 = 0.0L},
     kEulerArea,
     kInvalid,
     Drawn::frame},
    {"TrapezoidZeroInductance",
     Method::trapezoid,
     {.L = 0.0L},
     kTrapezoidArea,
     kDivision,
     Drawn::frame},
    {"TrapezoidZeroInductanceAndResistance",
     Method::trapezoid,
     {.L = 0.0L, .R = 0.0L},
     kTrapezoidArea,
     kInvalid,
     Drawn::frame},
    {"TrapezoidZeroCapacitance",
     Method::trapezoid,
     {.C = 0.0L},
     kTrapezoidArea,
     kDivision,
     Drawn::frame},
    {"InitialPixelBeyondRange",
     Method::euler,
     {.iL0 = 10.0L, .imax = 1e-4929L},
     kEulerArea,
     kOverflow,
     Drawn::frame},
    {"EulerUnstableStep",
     Method::euler,
     {.ciclos = 10000.0L, .pontos = 2.0L},
     kEulerArea,
     kOverflow,
     Drawn::partialTrace},
};

// Provokes the refusal to get its text, so the wording is not repeated here. If nothing is thrown
// the result is empty, and the comparison with a real message fails.
std::string NeverEndingMessage() {
  try {
    RequireRunEnds(TimeBase{1.0L, 1.0L, -1.0L});
  } catch (const SetupError& e) {
    return e.what();
  }
  return {};
}

class FailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, ReportsTheFaultAfterDrawingWhatCameBefore) {
  const FailureCase& c = GetParam();
  TraceInputs inputs = RedInputs();
  inputs.params = c.params;
  inputs.x = c.x;
  // The picture is made outside the try block, so what was drawn survives the exception.
  // test::Picture would lose it.
  QImage picture = NewTracePicture(c.size);
  // Stays empty if nothing is thrown, which the assertion after the handlers turns into a failure.
  std::optional<std::string> message;
  try {
    DrawTracePicture(picture, inputs, c.method);
  } catch (const FloatError& e) {
    // The type of the exception is checked along with its text: a null message in the case stands
    // for a SetupError, any other for a FloatError.
    EXPECT_NE(c.message, nullptr);
    message = e.what();
  } catch (const SetupError& e) {
    EXPECT_EQ(c.message, nullptr);
    message = e.what();
  }
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(*message, c.message ? std::string(c.message) : NeverEndingMessage());

  if (c.drawn == Drawn::nothing) {
    EXPECT_TRUE(test::NothingDrawn(picture));
    // The checks below expect the ground and the axes, which do not exist yet at this stage.
    return;
  }
  // The last pixel lies outside the axes, so black here shows that the ground was painted to the
  // corner.
  EXPECT_EQ(picture.pixel(c.size.width() - 1, c.size.height() - 1), kBlackPixel);
  EXPECT_GT(CountPixels(picture, kYellowPixel), 0);
  // No listing after a fault.
  EXPECT_EQ(CountPixels(picture, kWhitePixel, kListingArea), 0);
  // A fault in the first step must leave no red at all, while an overflow during the run must keep
  // the segments drawn before it.
  if (c.drawn == Drawn::frame)
    EXPECT_EQ(CountPixels(picture, kRedPixel), 0);
  else
    EXPECT_GT(CountPixels(picture, kRedPixel), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailureTest, testing::ValuesIn(kFailureCases), test::RowName);

}  // namespace
}  // namespace chua
