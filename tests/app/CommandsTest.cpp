/*
 * Drives the main window through its buttons and checks the two plot windows: Button1 runs into
 * form2, Button2 into form3. A press only invalidates the window's cached picture; the run follows
 * with the next paint, so the tests settle the events before reading the run count or the picture.
 * Changed fields and colours reach a picture only through another press. Dialogs are modal and
 * block the click that opens them, so their handler is set up beforehand. The last tests follow
 * errors to the reporter or the message box.
 */
#include <QColorDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <stdexcept>

#include "controls/HandlerGuard.h"
#include "tests/app/ProgramFixture.h"

namespace chua::test {
namespace {

// The number of pixels of `picture` in `colour`.
int PixelsOf(const QImage& picture, QColor colour) {
  // In this format every pixel is opaque, as is colour.rgb(), so the two values can be compared
  // directly.
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb wanted = colour.rgb();
  int count = 0;
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x)
      if (rgb.pixel(x, y) == wanted) ++count;
  return count;
}

// Handles the next modal dialog of type Dialog once it is shown, as a user would.
template <class Dialog>
void WhenDialogOpens(std::function<void(Dialog&)> handle) {
  // The timer keeps firing inside the dialog's own event loop, which is how the handler gets to
  // run while the caller is blocked. It must therefore be started before the dialog opens.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, handle] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    // Polls on until a visible dialog of the wanted type is the active one.
    if (!dialog || !dialog->isVisible()) return;
    // Stopped before the handler, so that a handler which processes events is not entered twice.
    poll->stop();
    // Deleted later because this code runs in the timer's own signal.
    poll->deleteLater();
    handle(*dialog);
  });
  poll->start(10);
}

class CommandsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Two source periods keep each run short; nothing here depends on the run's length.
    Find<TNEdit>("NEciclos")->setPanelReal(2.0L);
    ShowMainWindow();
  }

  void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  // Presses a simulate button and waits until its window has painted.
  void Simulate(QPushButton* button, QWidget& window) {
    Click(button);
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Settle();
  }
};

TEST_F(CommandsTest, SimulateEulerShowsItsWindowWithAFreshTrace) {
  Simulate(Find<QPushButton>("Button1"), form2());
  EXPECT_TRUE(form2().isVisible());
  EXPECT_TRUE(form3().isHidden());
  EXPECT_EQ(form2().runCount(), 1);
  EXPECT_TRUE(form2().cache().valid());
  EXPECT_GT(PixelsOf(form2().cache().picture(), Qt::white), 0);
  EXPECT_EQ(form3().runCount(), 0);
  EXPECT_TRUE(reported.isEmpty());
}

TEST_F(CommandsTest, TwoPressesBeforeAPaintGiveOneRun) {
  Simulate(Find<QPushButton>("Button1"), form2());
  ASSERT_EQ(form2().runCount(), 1);
  Click(Find<QPushButton>("Button1"));
  Click(Find<QPushButton>("Button1"));
  // No paint has happened since the two presses, so no run has either. The next paint serves both,
  // and the count goes from 1 to 2, not 3.
  EXPECT_FALSE(form2().cache().valid());
  Settle();
  EXPECT_EQ(form2().runCount(), 2);
  EXPECT_TRUE(form2().cache().valid());
}

TEST_F(CommandsTest, SimulateTrapezoidsWhileValidRecomputesFromTheCurrentValues) {
  Simulate(Find<QPushButton>("Button2"), form3());
  ASSERT_EQ(form3().runCount(), 1);
  ASSERT_TRUE(form3().cache().valid());
  const QImage first = form3().cache().picture();

  Find<TNEdit>("NEvC0")->setPanelReal(-1.0L);
  Simulate(Find<QPushButton>("Button2"), form3());
  EXPECT_EQ(form3().runCount(), 2);
  EXPECT_TRUE(form3().cache().valid());
  // Shows that the second run read the changed field instead of repeating the first inputs.
  EXPECT_NE(form3().cache().picture(), first);
  EXPECT_EQ(form2().runCount(), 0);
}

TEST_F(CommandsTest, AFieldChangeShowsOnlyAfterSimulate) {
  Simulate(Find<QPushButton>("Button1"), form2());
  const QImage before = form2().cache().picture();

  Find<TNEdit>("NEL")->setPanelReal(0.5L);
  // Resizing forces a repaint, which must use the cached picture and neither run again nor read
  // the changed field.
  form2().resize(form2().width() + 40, form2().height() + 30);
  Settle();
  EXPECT_EQ(form2().runCount(), 1);
  EXPECT_EQ(form2().cache().picture(), before);

  Simulate(Find<QPushButton>("Button1"), form2());
  EXPECT_EQ(form2().runCount(), 2);
  EXPECT_NE(form2().cache().picture(), before);
}

TEST_F(CommandsTest, ANewColourShowsOnlyAfterSimulate) {
  const QColor red(255, 0, 0);
  Simulate(Find<QPushButton>("Button1"), form2());
  Simulate(Find<QPushButton>("Button2"), form3());

  WhenDialogOpens<QColorDialog>([&](QColorDialog& dialog) {
    EXPECT_EQ(dialog.currentColor(), QColor(255, 255, 255));
    dialog.setCurrentColor(red);
    dialog.accept();
  });
  // Returns only after the handler has closed the dialog, so the colour can be read right away.
  Click(Find<QPushButton>("Bcor"));
  EXPECT_EQ(form1().TraceColour(), red);
  EXPECT_EQ(form1().ReadTraceInputs().colour, red);

  Settle();
  EXPECT_EQ(form2().runCount(), 1);
  EXPECT_EQ(form3().runCount(), 1);
  // Also shows that a picture has no red of its own, which the count after the next run relies on.
  EXPECT_EQ(PixelsOf(form2().cache().picture(), red), 0);
  EXPECT_EQ(PixelsOf(form3().cache().picture(), red), 0);

  Simulate(Find<QPushButton>("Button1"), form2());
  EXPECT_GT(PixelsOf(form2().cache().picture(), red), 0);
  // Only the window whose button was pressed takes the new colour.
  EXPECT_EQ(PixelsOf(form3().cache().picture(), red), 0);
}

TEST_F(CommandsTest, ACancelledColourDialogChangesNothing) {
  WhenDialogOpens<QColorDialog>([](QColorDialog& dialog) {
    dialog.setCurrentColor(QColor(0, 0, 255));
    dialog.reject();
  });
  Click(Find<QPushButton>("Bcor"));
  EXPECT_EQ(form1().TraceColour(), QColor(255, 255, 255));

  // The next time the dialog starts from the trace colour, not from the cancelled choice.
  QColor shown;
  WhenDialogOpens<QColorDialog>([&](QColorDialog& dialog) {
    shown = dialog.currentColor();
    dialog.reject();
  });
  Click(Find<QPushButton>("Bcor"));
  // An unset QColor is invalid and differs from white, so this also fails if the second dialog
  // never opened.
  EXPECT_EQ(shown, QColor(255, 255, 255));
}

TEST_F(CommandsTest, AClosedPlotWindowReturnsWhereItWasWithAFreshTrace) {
  Simulate(Find<QPushButton>("Button1"), form2());
  form2().move(300, 150);
  form2().resize(400, 300);
  Settle();
  // Read after the events have settled, since the window system may adjust a requested place.
  const QRect placed = form2().geometry();

  form2().close();
  Settle();
  EXPECT_TRUE(form2().isHidden());
  // Closing hides the window and keeps its picture; the new run comes from the press below.
  EXPECT_TRUE(form2().cache().valid());
  EXPECT_TRUE(form1().isVisible());

  Simulate(Find<QPushButton>("Button1"), form2());
  EXPECT_TRUE(form2().isVisible());
  EXPECT_EQ(form2().geometry(), placed);
  EXPECT_EQ(form2().runCount(), 2);
  EXPECT_TRUE(form2().cache().valid());
}

// Runs the program's event loop with `act` as its first event; the loop's exit code, or
// kStillRunning when the program was still running a while later.
constexpr int kStillRunning = 99;
int RunEventLoop(std::function<void()> act) {
  QTimer::singleShot(0, qApp, act);
  // Local, so it is destroyed on return and cannot end the event loop of a later call.
  QTimer stillRunning;
  stillRunning.setSingleShot(true);
  // 99 cannot be mistaken for the 0 of a normal end.
  QObject::connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(kStillRunning); });
  stillRunning.start(500);
  return QApplication::exec();
}

TEST_F(CommandsTest, ClosingThePlotWindowsLeavesTheProgramRunning) {
  Simulate(Find<QPushButton>("Button1"), form2());
  Simulate(Find<QPushButton>("Button2"), form3());
  EXPECT_EQ(RunEventLoop([this] {
              form2().close();
              form3().close();
            }),
            kStillRunning);
  EXPECT_TRUE(form1().isVisible());
}

TEST_F(CommandsTest, ClosingTheMainWindowEndsTheProgramAlsoWithPlotWindowsOpen) {
  Simulate(Find<QPushButton>("Button1"), form2());
  Simulate(Find<QPushButton>("Button2"), form3());
  // The plot windows are still open, so the end cannot come from the last window closing. If the
  // program kept running, the result would be 99.
  EXPECT_EQ(RunEventLoop([this] { form1().close(); }), 0);
}

TEST_F(CommandsTest, AFailedRunIsReportedOnce) {
  Find<TNEdit>("NEw")->setPanelReal(0.0L);
  Simulate(Find<QPushButton>("Button1"), form2());
  EXPECT_EQ(reported, QStringList{QStringLiteral("Floating point division by zero")});
  // The cache stays invalid after a failure, yet the repaints in Simulate must not report the
  // error again.
  EXPECT_FALSE(form2().cache().valid());
}

TEST_F(CommandsTest, AFieldLeftWithBadTextIsReported) {
  form1().activateWindow();
  // Focus changes reach the field only in an active window, and leaving the field is what triggers
  // its check.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form1()));
  auto* field = Find<TNEdit>("NEm1");
  field->setFocus(Qt::TabFocusReason);
  // Typing then replaces the old number, so the message names "abc" alone.
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("abc"));
  QTest::keyClick(field, Qt::Key_Tab);
  Settle();
  EXPECT_EQ(reported, QStringList{QStringLiteral("abc is not a valid number")});
  // The rejected text leaves the last valid value in place.
  EXPECT_EQ(field->panel_real(), 0.7L);
}

TEST_F(CommandsTest, TheErrorBoxIsCaptionedWithTheTitleAndSpeaksPortuguese) {
  // An empty reporter takes the place of the collecting one, so that the error appears in a real
  // message box.
  SetErrorReporter({});
  QString caption;
  QString message;
  QString button;
  WhenDialogOpens<QMessageBox>([&](QMessageBox& box) {
    caption = box.windowTitle();
    message = box.text();
    // Stays empty if the box has more or fewer than one button, which then fails the comparison
    // with "OK".
    button = box.buttons().size() == 1 ? box.buttons().front()->text() : QString();
    box.accept();
  });
  GuardHandler([] { throw std::runtime_error("Floating point overflow"); });
  EXPECT_EQ(caption, QStringLiteral("Circuito de Chua"));
  // The box adds the full stop; the exception's text has none.
  EXPECT_EQ(message, QStringLiteral("Floating point overflow."));
  // The ampersand marks a keyboard shortcut and is not part of the visible text.
  EXPECT_EQ(button.remove(u'&'), QStringLiteral("OK"));
}

TEST_F(CommandsTest, AHandlerErrorEndsTheHandlerAndGoesToTheReporter) {
  bool after = false;
  // Qt does not support exceptions thrown out of event handlers, so the guard has to catch them
  // itself.
  EXPECT_NO_THROW(GuardHandler([&] {
    throw std::runtime_error("Invalid floating point operation");
    after = true;
  }));
  EXPECT_FALSE(after);
  EXPECT_EQ(reported, QStringList{QStringLiteral("Invalid floating point operation")});
}

}  // namespace
}  // namespace chua::test
