#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "controls/WorkerThread.h"
#include "plot/PaintBox.h"
#include "plot/TraceJob.h"
#include "tests/app/ProgramFixture.h"

namespace chua::test {
namespace {

// The main window with long runs typed into its fields, as a user asks for them.
class Form1LongRunTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ShowMainWindow();
    Settle();
    // Hours of steps for both methods: only a cancel ends these runs.
    Type("NEciclos", QStringLiteral("10000000"));
  }

  void TearDown() override {
    ProgramTest::TearDown();
    EXPECT_EQ(WorkerThread::Live(), 0);
  }

  // Types `text` into a field as a user does, and leaves it.
  void Type(const char* name, const QString& text) {
    form1().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form1()));
    auto* field = Find<TNEdit>(name);
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClicks(field, text);
    Find<QPushButton>("Button1")->setFocus(Qt::TabFocusReason);
    Settle();
  }

  // Presses a simulate button and waits until its window shows that its run is under way.
  void StartRun(QPushButton* button, TraceWindow& window) {
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.running(); }, 5000));
  }
};

TEST_F(Form1LongRunTest, MainWindowStaysUsableWhileARunGoesOn) {
  StartRun(Find<QPushButton>("Button1"), form2());

  // A field can be edited while the run goes on, and the run keeps its own values.
  Type("NEF", QStringLiteral("0.3"));
  EXPECT_EQ(Find<TNEdit>("NEF")->panel_real(), 0.3L);
  EXPECT_TRUE(form2().running());

  // And the other window can be opened: its run goes on beside the first.
  StartRun(Find<QPushButton>("Button2"), form3());
  EXPECT_TRUE(form2().running());
  EXPECT_EQ(WorkerThread::Live(), 2);

  // Pressing a simulate button again stops its window's run, which keeps its picture.
  QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);
  EXPECT_FALSE(form2().running());
  EXPECT_TRUE(form2().cache().hasPicture());
  EXPECT_TRUE(form3().running());
  Settle();
  EXPECT_FALSE(form2().running());  // not started again by the next paint

  EXPECT_TRUE(form3().close());
  EXPECT_FALSE(form3().running());
  EXPECT_EQ(WorkerThread::Live(), 0);
  EXPECT_TRUE(reported.isEmpty());
}

TEST_F(Form1LongRunTest, ClosingTheProgramWithRunsGoingOnStopsThem) {
  StartRun(Find<QPushButton>("Button1"), form2());
  StartRun(Find<QPushButton>("Button2"), form3());
  EXPECT_EQ(WorkerThread::Live(), 2);
  windows.reset();
  EXPECT_EQ(WorkerThread::Live(), 0);
}

}  // namespace
}  // namespace chua::test
