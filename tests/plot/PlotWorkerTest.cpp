#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

#include "controls/ErrorReporter.h"
#include "controls/WorkerThread.h"
#include "plot/PlotWindows.h"
#include "plot/TraceJob.h"
#include "tests/plot/WindowKinds.h"
#include "tests/render/PictureFacts.h"

namespace chua {
namespace {

using test::CountPixels;
using test::kRedPixel;
using test::kWhitePixel;

// Hours of steps: a run that only a cancel ends.
constexpr long double kEndlessCiclos = 1e7L;

// A fresh window of either kind whose runs all leave the GUI thread, with inputs the test
// changes and a collector in place of the error box.
template <class Window>
class PlotWorkerTest : public test::PlotWindowFixture<Window> {
 protected:
  void SetUp() override {
    this->Open([](Window& window) { window.quickRunSteps = 0; });
    if (this->HasFatalFailure()) return;
    // The first exposure started a run of the start-up inputs: let it finish.
    WaitUntilDone();
    this->window_->cache().Invalidate();
  }

  void TearDown() override {
    test::PlotWindowFixture<Window>::TearDown();
    EXPECT_EQ(WorkerThread::Live(), 0);
  }

  QImage Shown() { return this->box().grab().toImage().convertToFormat(QImage::Format_RGB32); }

  void StartRun() {
    this->window_->cache().Invalidate();
    this->box().repaint();
    ASSERT_TRUE(this->window_->running());
  }
  void WaitUntilDone() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !this->window_->running(); }, 60000));
  }
  // Waits until the window shows at least `pixels` pixels of the trace's colour.
  void WaitUntilShown(QRgb colour, int pixels) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return CountPixels(Shown(), colour) >= pixels; }, 30000));
  }
};

using Windows = test::PlotWindowTypes;
TYPED_TEST_SUITE(PlotWorkerTest, Windows);

TYPED_TEST(PlotWorkerTest, FinishedPictureIsTheOneDrawnInThePaint) {
  const int runs = this->window_->runCount();
  this->StartRun();
  this->WaitUntilDone();
  EXPECT_EQ(this->window_->runCount(), runs + 1);
  ASSERT_TRUE(this->window_->cache().valid());
  const QImage expected = this->Expected(this->inputs_, this->box().size());
  EXPECT_EQ(this->window_->cache().picture(), expected);
  EXPECT_EQ(this->Shown(), expected.convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(this->window_->windowTitle(), this->window_->windowTitle().section(" — ", 0, 0));
  EXPECT_TRUE(this->reports_.empty());
}

TYPED_TEST(PlotWorkerTest, InputsChangedDuringTheRunDoNotChangeIt) {
  this->StartRun();
  this->inputs_.colour = QColor(255, 0, 0);
  this->inputs_.params.F = 0.0L;
  this->WaitUntilDone();
  EXPECT_EQ(this->window_->cache().picture(),
            this->Expected(ProgramTraceInputs(), this->box().size()));
  EXPECT_EQ(CountPixels(this->Shown(), kRedPixel), 0);
}

struct CancelCase {
  const char* name;
  void (*cancel)(TraceWindow& window);
};

const CancelCase kCancelCases[] = {
    {"Escape", [](TraceWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    {"Close", [](TraceWindow& w) { EXPECT_TRUE(w.close()); }},
    {"CancelRun", [](TraceWindow& w) { EXPECT_TRUE(w.CancelRun()); }},
};

TYPED_TEST(PlotWorkerTest, CancelKeepsThePartialPictureAndEndsTheThread) {
  for (const CancelCase& c : kCancelCases) {
    SCOPED_TRACE(c.name);
    this->window_->show();
    this->inputs_.params.ciclos = kEndlessCiclos;
    this->StartRun();
    EXPECT_EQ(WorkerThread::Live(), 1);
    // The picture grows while the run goes on, and the title shows how far it is.
    this->WaitUntilShown(kWhitePixel, 200);
    EXPECT_TRUE(this->window_->windowTitle().endsWith(QStringLiteral("%")));
    const int runs = this->window_->runCount();

    c.cancel(*this->window_);
    EXPECT_FALSE(this->window_->running());
    EXPECT_EQ(WorkerThread::Live(), 0);
    ASSERT_TRUE(this->window_->cache().hasPicture());
    EXPECT_FALSE(this->window_->cache().valid());
    const QImage kept = this->window_->cache().picture();
    EXPECT_GE(CountPixels(kept, kWhitePixel), 200);
    EXPECT_EQ(this->window_->windowTitle().indexOf(QStringLiteral("%")), -1);

    // Whatever the job had queued is dropped, and later paints show the kept picture without
    // starting the run again.
    QApplication::processEvents();
    this->window_->show();
    this->box().repaint();
    QApplication::processEvents();
    EXPECT_FALSE(this->window_->running());
    EXPECT_EQ(this->window_->runCount(), runs);
    EXPECT_EQ(this->window_->cache().picture(), kept);
    EXPECT_TRUE(this->reports_.empty());
  }
}

TYPED_TEST(PlotWorkerTest, DestroyingTheWindowStopsAndJoinsItsRun) {
  this->inputs_.params.ciclos = kEndlessCiclos;
  this->StartRun();
  EXPECT_EQ(WorkerThread::Live(), 1);
  this->window_.reset();
  EXPECT_EQ(WorkerThread::Live(), 0);
  QApplication::processEvents();  // nothing of the job is left to run
}

TYPED_TEST(PlotWorkerTest, FaultIsReportedOnceAfterTheRunWithItsPicture) {
  // Euler with a tiny step overflows after a long stretch of segments; with L = 0 the
  // trapezoid's systems and the exact flow fault in their preparation, after the axes.
  this->inputs_.params.pontos = 1.5L;
  this->inputs_.params.ciclos = 20000.0L;
  this->inputs_.params.L = this->method() == Method::euler ? 1.0L : 0.0L;
  QImage expected = NewTracePicture(this->box().size());
  QString message;
  try {
    DrawTraceView(expected, this->Viewed(this->inputs_), this->method());
  } catch (const FloatError& e) {
    message = QString::fromUtf8(e.what());
  }
  ASSERT_FALSE(message.isEmpty());
  this->StartRun();
  this->WaitUntilDone();
  QApplication::processEvents();
  ASSERT_EQ(this->reports_.size(), 1u);
  EXPECT_EQ(this->reports_[0], message);
  EXPECT_FALSE(this->window_->cache().valid());
  EXPECT_EQ(this->window_->cache().picture(), expected);
}

TEST(TraceJob, StopBeforeAnyStepStillGivesTheFrame) {
  TraceInputs inputs = ProgramTraceInputs();
  inputs.params.ciclos = kEndlessCiclos;
  TraceJob job(inputs, Method::euler, QSize(200, 150));
  job.Stop();
  job.Wait();
  EXPECT_TRUE(job.Finished());
  const TraceResult result = job.TakeResult();
  EXPECT_EQ(result.end, RunEnd::stopped);
  EXPECT_TRUE(result.fault.isEmpty());
  // The frame and axes, and no listing: nothing white beyond the trace's few segments and
  // the axis labels.
  EXPECT_GT(CountPixels(result.picture, test::kYellowPixel), 100);
  EXPECT_EQ(CountPixels(result.picture, kWhitePixel, QRect(2, 150 - 5 - 205 + 15 * 13, 100, 12)),
            0);
}

}  // namespace
}  // namespace chua
