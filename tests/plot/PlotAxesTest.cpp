/*
 * Tests the trace windows' view with axes, their time window, and the parsing of the two texts
 * that give a time span. The typed tests open a real window, set inputs_, force a run and compare
 * the cached picture with one drawn directly by the renderer. Several change inputs_ after the
 * run, so a window that read them again would show a different picture. The table-driven tests
 * need no window: one maps the states of a run to pixels, the other checks ParseTimeSpan's value
 * or exception.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QTest>

#include <memory>
#include <stdexcept>

#include "plot/PlotWindows.h"
#include "plot/TimeSpanDialog.h"
#include "render/AnalysisPicture.h"
#include "render/PlotScale.h"
#include "render/TracePlot.h"
#include "tests/plot/WindowKinds.h"
#include "tests/support/Pixels.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

using test::CountPixels;
using test::kBlackPixel;
using test::kRedPixel;
using test::kWhitePixel;

// The plot's area in a picture of `size` of these inputs, as the plot lays it out.
QRect AreaOf(const TraceInputs& inputs, Method method, QSize size) {
  const TimeBase tb = MethodTimeBase(inputs.params, method);
  // TracePlotArea takes a painter, but nothing is read back from this image, so one pixel is
  // enough. The image is declared first because it has to outlive the painter working on it.
  QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&scratch);
  return TracePlotArea(painter, size, inputs, tb.tmax, tb.dt);
}

// The widths of the runs of black pixels along row `y` from column `left` to `right`.
std::vector<int> BlackRuns(const QImage& picture, int y, int left, int right) {
  // A run is stored when a pixel of another colour ends it: black, black, white, black gives {2,
  // 1}, with the 2 stored at the white pixel.
  std::vector<int> runs;
  int run = 0;
  for (int x = left; x <= right; ++x) {
    if (picture.pixel(x, y) == kBlackPixel) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  // A run that reaches column `right` has no later pixel to end it and would be lost without this
  // line.
  if (run > 0) runs.push_back(run);
  return runs;
}

// The pixels of `area` darker than mid-grey: text, whether smoothed or not.
int DarkPixels(const QImage& picture, const QRect& area) {
  // Each comparison adds 0 or 1. qGray ignores alpha, so an untouched transparent pixel counts as
  // dark too. The area is not clipped and has to lie within the picture.
  int dark = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) dark += qGray(picture.pixel(x, y)) < 128;
  return dark;
}

// Opens a window whose time span question is answered from span_, then draws a first run with a
// red trace, which colour alone tells apart from black ticks and text.
template <class Window>
class PlotViewTest : public test::PlotWindowFixture<Window> {
 protected:
  void SetUp() override {
    this->Open([this](Window& window) {
      window.askTimeSpan = [this](QWidget*, const std::optional<TimeSpan>&) { return span_; };
    });
    // A failed ASSERT in Open leaves only Open, so the test has to be stopped here before it uses
    // the window.
    if (this->HasFatalFailure()) return;
    this->inputs_.colour = QColor(255, 0, 0);
    this->inputs_.params.ciclos = 4;
    Redraw();
  }
  // Invalidate draws nothing by itself; repaint paints at once, and the events processed after it
  // let work queued by the paint take effect. The ASSERT leaves only this method, not the calling
  // test.
  void Redraw() {
    this->window_->cache().Invalidate();
    this->box().repaint();
    QApplication::processEvents();
    ASSERT_TRUE(this->window_->cache().valid());
  }
  const QImage& Picture() { return this->window_->cache().picture(); }

  // Empty at two levels: no SpanChoice is a cancelled question, which leaves the window's span
  // alone, while a SpanChoice without a span asks for the whole run.
  std::optional<TraceWindow::SpanChoice> span_;
};

using Windows = test::PlotWindowTypes;
TYPED_TEST_SUITE(PlotViewTest, Windows);

TYPED_TEST(PlotViewTest, APlotHasTicksNumbersAndTheListingBesideIt) {
  this->window_->setAxes(true);
  this->box().repaint();
  const QImage& picture = this->Picture();
  ASSERT_EQ(picture.size(), this->box().size());
  if (qEnvironmentVariableIsSet("CHUA_KEEP_PLOT")) picture.save(qEnvironmentVariable("CHUA_KEEP_PLOT"));
  const QRect area = AreaOf(this->inputs_, this->method(), picture.size());
  ASSERT_GT(area.width(), 200);
  // White margins holding the y numbers on the left and the x numbers below, in black.
  const QRect left(0, area.top(), area.left() - 6, area.height());
  // bottom() is the area's last row, so + 7 skips the rows + 1 to + 6, where the tick marks stand,
  // and keeps them from counting as text.
  const QRect below(area.left(), area.bottom() + 7, area.width(), 30);
  EXPECT_GT(CountPixels(picture, kWhitePixel, left), left.width() * left.height() / 2);
  EXPECT_GT(DarkPixels(picture, left), 40);
  EXPECT_GT(DarkPixels(picture, below), 40);
  // One tick mark per round value, each one pixel wide.
  const Range x = AxisRange(PlotVariable::iL, this->inputs_.params, 0.0L);
  // Row + 3 lies in that gap and crosses the marks but not the numbers, so each black run is one
  // tick.
  const std::vector<int> ticks = BlackRuns(picture, area.bottom() + 3, area.left(), area.right());
  EXPECT_EQ(ticks.size(), TickValues(x.min, x.max).size());
  for (int width : ticks) EXPECT_EQ(width, 1);
  // The listing is beside the plot: black text right of it, no text cells over it.
  const QRect column(area.right() + 1, area.top(), picture.width() - area.right() - 1, 200);
  EXPECT_GT(DarkPixels(picture, column), 200);
  EXPECT_EQ(CountPixels(picture, kWhitePixel, area), 0);
  EXPECT_GT(CountPixels(picture, kRedPixel, area), 100);
}

TYPED_TEST(PlotViewTest, APlotIsDrawnAgainAtANewSizeFromTheSameRun) {
  this->window_->setAxes(true);
  this->box().repaint();
  const TraceInputs shown = this->inputs_;
  const int runs = this->window_->runCount();
  this->inputs_.params.F = 0.0L;  // not read again: the new size shows the same run
  const QSize doubled = this->box().size() * 2;
  this->window_->resize(doubled);
  QApplication::processEvents();
  ASSERT_EQ(this->box().size(), doubled);
  this->box().repaint();
  // The redraw at the new size counts as one run, made from the inputs kept with the picture. Had
  // F = 0 been read from inputs_, the comparison below would fail.
  EXPECT_EQ(this->window_->runCount(), runs + 1);
  ASSERT_TRUE(this->window_->cache().valid());
  EXPECT_EQ(this->Picture().size(), doubled);
  TraceInputs plot = shown;
  plot.axes = true;
  QImage expected = NewTracePicture(doubled);
  DrawTraceView(expected, plot, this->method());
  EXPECT_EQ(this->Picture(), expected);
  // Not a stretched picture: the tick marks stay one pixel wide.
  const QRect area = AreaOf(shown, this->method(), doubled);
  for (int width : BlackRuns(this->Picture(), area.bottom() + 3, area.left(), area.right()))
    EXPECT_EQ(width, 1);
}

TYPED_TEST(PlotViewTest, TheMenuTurnsTheAxesOnAndOffForTheSameRun) {
  const bool byDefault = test::WindowKind<TypeParam>::kAxes;
  EXPECT_EQ(this->window_->axes(), byDefault);
  EXPECT_EQ(this->Picture(), this->Expected(this->inputs_, this->box().size()));
  const TraceInputs shown = this->inputs_;
  this->inputs_.params.F = 0.0L;
  this->window_->axesAction->trigger();
  this->box().repaint();
  EXPECT_EQ(this->window_->axes(), !byDefault);
  TraceInputs other = shown;
  other.axes = !byDefault;
  QImage expected = NewTracePicture(this->box().size());
  DrawTraceView(expected, other, this->method());
  EXPECT_EQ(this->Picture(), expected);
  this->window_->axesAction->trigger();
  this->box().repaint();
  EXPECT_EQ(this->Picture(), this->Expected(shown, this->box().size()));
}

TYPED_TEST(PlotViewTest, TheTimeWindowIsAskedForAndDrawnOverTheSameRun) {
  this->inputs_.x = PlotVariable::tempo;
  this->inputs_.xText = QStringLiteral("tempo");
  this->Redraw();
  const QImage whole = this->Picture();
  const TraceInputs shown = this->inputs_;
  const long double tmax = MethodTimeBase(shown.params, this->method()).tmax;
  // For a tmax of 40 this is 20 to 30, the third quarter of the run.
  this->span_ = TraceWindow::SpanChoice{TimeSpan{tmax / 2, tmax * 3 / 4}};
  this->window_->timeSpanAction->trigger();
  this->box().repaint();
  ASSERT_EQ(this->window_->timeSpan(), this->span_->span);
  TraceInputs spanned = shown;
  spanned.span = this->span_->span;
  EXPECT_EQ(this->Picture(), this->Expected(spanned, this->box().size()));
  EXPECT_NE(this->Picture(), whole);
  // Cancelled, it stays; emptied, the whole run is shown again.
  this->span_.reset();
  this->window_->timeSpanAction->trigger();
  EXPECT_TRUE(this->window_->timeSpan().has_value());
  this->span_ = TraceWindow::SpanChoice{};
  this->window_->timeSpanAction->trigger();
  this->box().repaint();
  EXPECT_FALSE(this->window_->timeSpan().has_value());
  EXPECT_EQ(this->Picture(), whole);
}

// The designed picture of a span: the span's states of a whole run fill the width, and
// nothing before or after is drawn (the run itself ends at the span's end).
struct SpanPictureRow {
  const char* name;
  Method method;
};

const SpanPictureRow kSpanPictureRows[] = {
    {"Euler", Method::euler},
    {"Trapezoid", Method::trapezoid},
    {"Exact", Method::exact},
};

class TimeSpanPictureTest : public testing::TestWithParam<SpanPictureRow> {};

TEST_P(TimeSpanPictureTest, TheSpansStatesFillTheWidthAndNoOthersAreDrawn) {
  const Method method = GetParam().method;
  TraceInputs inputs = ProgramTraceInputs({}, PlotVariable::tempo, PlotVariable::vC);
  inputs.params.ciclos = 6;
  inputs.colour = QColor(255, 0, 0);
  inputs.listing = false;
  const TimeBase tb = MethodTimeBase(inputs.params, method);
  // A sixth of the run, with states on both sides of it that must stay out of the picture.
  inputs.span = TimeSpan{tb.tmax / 3, tb.tmax / 2};
  const QSize size = PlotArea(method);
  QImage picture = NewTracePicture(size);
  DrawTracePicture(picture, inputs, method);
  const PlotScale scale = MakePlotScale({inputs.span->from, inputs.span->to},
                                        AxisRange(PlotVariable::vC, inputs.params, tb.tmax), size);
  int inside = 0;
  // The whole run is repeated and Shows picks the span's states. An ASSERT in the callback ends
  // only that call, so later states are still checked.
  RunMethod(method, inputs.params, tb, [&](const CircuitState& s) {
    if (!inputs.Shows(s.t)) return;
    ++inside;
    const QPoint p(scale.PixelX(s.t), scale.PixelY(s.vC));
    ASSERT_EQ(picture.pixel(p), kRedPixel) << "t = " << static_cast<double>(s.t);
  });
  EXPECT_GT(inside, 100);
  // The scale leaves a border beyond the span's ends, so red within four columns of either edge
  // would come from a state outside the span.
  EXPECT_EQ(CountPixels(picture, kRedPixel, QRect(0, 0, 4, size.height())), 0);
  EXPECT_EQ(CountPixels(picture, kRedPixel, QRect(size.width() - 4, 0, 4, size.height())), 0);
}

INSTANTIATE_TEST_SUITE_P(Methods, TimeSpanPictureTest, testing::ValuesIn(kSpanPictureRows),
                         test::RowName);

// A pair of texts and the expected result. `span` is read only if `refused` is false, and nullopt
// then means the whole run.
struct SpanRow {
  const char* name;
  const char* from;
  const char* to;
  std::optional<TimeSpan> span;
  bool refused;
};

// A comma works as the decimal point, and 1e99999 is beyond the range of long double. The expected
// times, such as 20.5 and 0.25, are exact in binary, so the spans can be compared with ==.
const SpanRow kSpanRows[] = {
    {"BothEmptyIsTheWholeRun", "", " ", std::nullopt, false},
    {"TwoTimes", "10", "20.5", TimeSpan{10.0L, 20.5L}, false},
    {"DecimalComma", "0,25", "1e1", TimeSpan{0.25L, 10.0L}, false},
    {"StartNotBelowEnd", "20", "20", std::nullopt, true},
    {"Reversed", "30", "20", std::nullopt, true},
    {"OneEmpty", "10", "", std::nullopt, true},
    {"NotANumber", "dez", "20", std::nullopt, true},
    {"Infinite", "0", "1e99999", std::nullopt, true},
};

class ParseTimeSpanTest : public testing::TestWithParam<SpanRow> {};

TEST_P(ParseTimeSpanTest, GivesTheSpanOrRefusesIt) {
  const SpanRow& r = GetParam();
  const QString from = QString::fromUtf8(r.from);
  const QString to = QString::fromUtf8(r.to);
  if (r.refused) {
    EXPECT_THROW(ParseTimeSpan(from, to), std::invalid_argument);
    return;
  }
  EXPECT_EQ(ParseTimeSpan(from, to), r.span);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseTimeSpanTest, testing::ValuesIn(kSpanRows), test::RowName);

}  // namespace
}  // namespace chua
