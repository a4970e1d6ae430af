/*
 * Tests when a trace window runs its simulation, what its cache keeps, and how it looks when first
 * made. The tests change inputs_, call Invalidate and paint; the first paint after Invalidate
 * makes the run, and later ones reuse its picture, even if the run failed. runCount shows whether
 * a paint ran anything, and reports_ collects what would have gone to an error box. A report
 * arrives through the event loop, so tests call ProcessQueued after the paint before they look for
 * it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <memory>
#include <ostream>
#include <string>

#include "controls/ErrorReporter.h"
#include "model/FloatError.h"
#include "plot/PlotWindows.h"
#include "tests/plot/WindowKinds.h"
#include "tests/render/PictureFacts.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

using test::CountPixels;
using test::kRedPixel;
using test::kYellowPixel;

// Runs what the paint queued after it, such as the report of a fault.
void ProcessQueued() { QCoreApplication::processEvents(); }

// A fresh window of either kind, with inputs the test changes between runs and a collector in
// place of the error box.
template <class Window>
class PlotWindowTest : public test::PlotWindowFixture<Window> {
 protected:
  void SetUp() override {
    this->Open();
    if (this->HasFatalFailure()) return;
    ProcessQueued();
  }

  // What the plot area shows now, painted synchronously.
  QImage Shown() { return this->box().grab().toImage(); }

  // repaint paints before it returns and leaves queued events alone, so a test can look at the
  // state between the paint and the report of a fault.
  void Repaint() { this->box().repaint(); }
};

using Windows = test::PlotWindowTypes;
TYPED_TEST_SUITE(PlotWindowTest, Windows);

// The designed picture is the first run's, stretched to the window.
template <class Window>
class DesignedPlotWindowTest : public PlotWindowTest<Window> {};
using DesignedWindows = test::DesignedWindowTypes;
TYPED_TEST_SUITE(DesignedPlotWindowTest, DesignedWindows);

TYPED_TEST(DesignedPlotWindowTest, ValidCacheIsStretchedOnResizeWithoutARun) {
  this->Repaint();
  const int runs = this->window_->runCount();
  const QImage captured = this->window_->cache().picture();
  this->window_->resize(500, 400);
  ProcessQueued();
  ASSERT_EQ(this->box().size(), QSize(500, 400));
  const QImage shown = this->Shown();
  EXPECT_EQ(this->window_->runCount(), runs);
  EXPECT_EQ(this->window_->cache().picture(), captured);
  // The picture fills the larger area: its right and bottom edges are black, not background.
  EXPECT_EQ(shown.size(), QSize(500, 400));
  // Pixel (499, 399) is the last one of a 500 by 400 area, so it is black only if the picture
  // reaches the corner.
  EXPECT_EQ(shown.pixel(499, 399), test::kBlackPixel);
  EXPECT_EQ(shown.pixel(499, 0), test::kBlackPixel);
  // The vertical axis moves with the stretch, from column PixelX(0) to about PixelX(0) × 500 / W.
  const CircuitParams p;
  const int axis = MakePlotScale(AxisRange(PlotVariable::iL, p, 0.0L),
                                 AxisRange(PlotVariable::vC, p, 0.0L), captured.size())
                       .PixelX(0.0L);
  // Integer arithmetic: an axis at column 179 of a picture 358 wide would move to 179 × 500 / 358
  // = 250. Rounding is allowed for by searching the five columns 248 to 252.
  const int stretched = axis * 500 / captured.width();
  EXPECT_GT(CountPixels(shown, kYellowPixel, QRect(stretched - 2, 8, 5, 1)), 0);
  // No yellow is left around the old column, which rules out a picture painted unstretched in the
  // corner.
  EXPECT_EQ(CountPixels(shown, kYellowPixel, QRect(axis - 2, 8, 5, 1)), 0);
}


TYPED_TEST(PlotWindowTest, ShowingRunsOnceAndCachesTheRendererPicture) {
  this->Repaint();
  // SetUp has already shown the window and processed events, so this repaint is a further one and
  // must not add a run.
  EXPECT_EQ(this->window_->runCount(), 1);
  ASSERT_TRUE(this->window_->cache().valid());
  const QImage expected = this->Expected(this->inputs_, this->box().size());
  EXPECT_EQ(this->window_->cache().picture(), expected);
  EXPECT_EQ(this->Shown().convertToFormat(QImage::Format_RGB32),
            expected.convertToFormat(QImage::Format_RGB32));
  EXPECT_TRUE(this->reports_.empty());
}

TYPED_TEST(PlotWindowTest, TwoInvalidatesBeforeAPaintGiveOneRun) {
  this->Repaint();
  const int runs = this->window_->runCount();
  this->window_->cache().Invalidate();
  this->window_->cache().Invalidate();
  EXPECT_FALSE(this->window_->cache().valid());
  // Invalidate also drops the picture, so nothing of the old run can be painted again.
  EXPECT_FALSE(this->window_->cache().hasPicture());
  this->Repaint();
  this->Repaint();
  EXPECT_EQ(this->window_->runCount(), runs + 1);
  EXPECT_TRUE(this->window_->cache().valid());
}

TYPED_TEST(PlotWindowTest, ChangedInputsShowOnlyAfterInvalidateAndPaint) {
  this->Repaint();
  this->inputs_.colour = QColor(255, 0, 0);
  this->inputs_.listing = false;
  this->Repaint();
  EXPECT_EQ(CountPixels(this->Shown(), kRedPixel), 0);
  const int runs = this->window_->runCount();
  this->window_->cache().Invalidate();
  // Shown grabs the box, which paints it, and that paint makes the run counted below.
  const QImage shown = this->Shown();
  EXPECT_EQ(this->window_->runCount(), runs + 1);
  EXPECT_GT(CountPixels(shown, kRedPixel), 1000);
}

TYPED_TEST(PlotWindowTest, FaultBeforeDrawingIsReportedAfterThePaintOnce) {
  this->inputs_.params.w = 0.0L;
  this->window_->cache().Invalidate();
  this->Repaint();
  // Not from inside the paint: the report waits for the event loop.
  EXPECT_TRUE(this->reports_.empty());
  ProcessQueued();
  ASSERT_EQ(this->reports_.size(), 1u);
  EXPECT_EQ(this->reports_[0], QStringLiteral("Floating point division by zero"));
  // After a failed run the cache holds a picture but is not valid. Being invalid is not enough to
  // start a run; that takes another Invalidate.
  EXPECT_FALSE(this->window_->cache().valid());
  EXPECT_TRUE(test::NothingDrawn(this->window_->cache().picture()));
  // Later paints show the same (empty) picture without another run or report.
  const int runs = this->window_->runCount();
  this->Repaint();
  // A new size must not start a run either, or the same fault would be reported at each resize.
  this->window_->resize(420, 380);
  this->Repaint();
  ProcessQueued();
  EXPECT_EQ(this->window_->runCount(), runs);
  EXPECT_EQ(this->reports_.size(), 1u);
}

TYPED_TEST(PlotWindowTest, FailedRunKeepsItsFrameAndRunsAgainOnlyAfterInvalidate) {
  // Unlike w = 0, which fails before anything is drawn, this fault comes once the frame is there:
  // yellow axes, but no red trace.
  this->inputs_.params.L = 0.0L;
  this->inputs_.colour = QColor(255, 0, 0);
  this->window_->cache().Invalidate();
  this->Repaint();
  ProcessQueued();
  ASSERT_EQ(this->reports_.size(), 1u);
  EXPECT_EQ(this->reports_[0], QStringLiteral("Floating point division by zero"));
  EXPECT_FALSE(this->window_->cache().valid());
  const int runs = this->window_->runCount();

  // A repaint, as when the error box had covered the window: the frame, no new run or box.
  const QImage shown = this->Shown();
  ProcessQueued();
  EXPECT_EQ(this->window_->runCount(), runs);
  EXPECT_EQ(this->reports_.size(), 1u);
  EXPECT_GT(CountPixels(shown, kYellowPixel), 0);
  EXPECT_EQ(CountPixels(shown, kRedPixel), 0);

  // The simulate button's Invalidate runs again, now with a valid inductance.
  this->inputs_.params.L = 1.0L;
  this->window_->cache().Invalidate();
  this->Repaint();
  ProcessQueued();
  EXPECT_EQ(this->window_->runCount(), runs + 1);
  EXPECT_TRUE(this->window_->cache().valid());
  EXPECT_EQ(this->reports_.size(), 1u);
  EXPECT_GT(CountPixels(this->Shown(), kRedPixel), 1000);
}

TYPED_TEST(PlotWindowTest, NeverEndingRunIsRefusedBeforeDrawing) {
  this->inputs_.params.pontos = 0.5L;
  this->inputs_.params.pct = 0.5L;
  this->window_->cache().Invalidate();
  this->Repaint();
  ProcessQueued();
  ASSERT_EQ(this->reports_.size(), 1u);
  EXPECT_THAT(
      [] {
        // Called directly with a time base that it refuses, so the window's report is compared
        // with the message of the exception itself and not with a copy of its text.
        RequireRunEnds(TimeBase{1.0L, 1.0L, -1.0L});
      },
      ::testing::ThrowsMessage<SetupError>(::testing::StrEq(this->reports_[0].toStdString())));
  EXPECT_TRUE(test::NothingDrawn(this->window_->cache().picture()));
}

TYPED_TEST(PlotWindowTest, ClosingHidesAndKeepsTheCache) {
  this->Repaint();
  const QImage captured = this->window_->cache().picture();
  // close returns true when the window accepts it. The window is hidden and not destroyed, so
  // showing it again needs no new run.
  EXPECT_TRUE(this->window_->close());
  EXPECT_FALSE(this->window_->isVisible());
  EXPECT_TRUE(this->window_->cache().valid());
  EXPECT_EQ(this->window_->cache().picture(), captured);
  const int runs = this->window_->runCount();
  this->window_->show();
  this->Repaint();
  EXPECT_EQ(this->window_->runCount(), runs);
}

struct DesignCase {
  const char* name;
  // GoogleTest finds this by argument lookup and prints the case's name in messages in place of
  // the object's bytes.
  friend void PrintTo(const DesignCase& c, std::ostream* os) { *os << c.name; }
  // A function and not a window, because the table is built before main and a widget can't be made
  // until the application object exists.
  std::function<std::unique_ptr<TraceWindow>()> make;
  const char* objectName;
  const char* caption;
  const char* boxName;
  QPoint position;
  QSize plotArea;
};

const DesignCase kDesignCases[] = {
    {"Euler", [] { return std::make_unique<TForm2>(); }, "Form2", "Método de Euler", "PBplot",
     QPoint(425, 13), QSize(358, 326)},
    {"Trapezoid", [] { return std::make_unique<TForm3>(); }, "Form3", "Método dos trapézios",
     "PBPlott", QPoint(170, 223), QSize(359, 327)},
    {"Exact", [] { return std::make_unique<ExactWindow>(); }, "ExactWindow", "Solução exata",
     "PBexact", QPoint(300, 118), QSize(760, 460)},
};

class PlotWindowDesignTest : public testing::TestWithParam<DesignCase> {};

// The position is read before the window is shown, as a window manager may place it elsewhere. The
// box is measured only once the window is exposed.
TEST_P(PlotWindowDesignTest, DesignedCaptionPositionAndPlotArea) {
  const DesignCase& c = GetParam();
  const std::unique_ptr<TraceWindow> window = c.make();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->objectName(), QString::fromUtf8(c.objectName));
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
  EXPECT_TRUE(window->isWindow());
  EXPECT_EQ(window->pos(), c.position);
  EXPECT_EQ(window->font().pixelSize(), 11);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  PaintBox* box = window->findChild<PaintBox*>(QString::fromUtf8(c.boxName));
  ASSERT_NE(box, nullptr);
  // The plot box starts at the window's corner and has the designed size; the resize below shows
  // that it goes on filling the window.
  EXPECT_EQ(box->geometry(), QRect(QPoint(0, 0), c.plotArea));
  window->resize(300, 200);
  QCoreApplication::processEvents();
  EXPECT_EQ(box->size(), QSize(300, 200));
}

INSTANTIATE_TEST_SUITE_P(Windows, PlotWindowDesignTest, testing::ValuesIn(kDesignCases),
                         test::RowName);

}  // namespace
}  // namespace chua
