/*
 * Checks how an error message becomes box text, how the reporter can be replaced, and how the real
 * message box looks and where it stands. The reporter is shared by the whole program:
 * SetErrorReporter installs it, ReportError hands it the message, and ErrorBoxActive is true while
 * that call lasts. ReportError blocks while the real box is open, so those tests queue a timer
 * beforehand that inspects the box and presses OK.
 */
#include "controls/ErrorReporter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/RowName.h"

namespace chua {
namespace {

struct ErrorBoxTextRow {
  const char* name;
  const char* message;
  const char* text;
};

// The last character decides: a full stop is added if it sorts after '.'. The slash is the very
// next code (0x2F after 0x2E) and gets one; the hyphen (0x2D), comma, blank and exclamation mark
// sort before it and do not. An empty message stays empty.
constexpr ErrorBoxTextRow kErrorBoxTextRows[] = {
    {"Letter", "abc is not a valid number", "abc is not a valid number."},
    {"Digit", "I/O error 5", "I/O error 5."},
    {"Slash", "a/", "a/."},
    {"FullStop", "Done.", "Done."},
    {"Exclamation", "Stop!", "Stop!"},
    {"Blank", "ends in a blank ", "ends in a blank "},
    {"Comma", "a,", "a,"},
    {"Hyphen", "a-", "a-"},
    {"Empty", "", ""},
    {"NonAsciiSortsAfter", "Trap\u00e9zios", "Trap\u00e9zios."},
};

class ErrorBoxTextTest : public testing::TestWithParam<ErrorBoxTextRow> {};

TEST_P(ErrorBoxTextTest, AppendsAFullStopAfterCharactersBeyondIt) {
  EXPECT_EQ(ErrorBoxText(QString::fromUtf8(GetParam().message)),
            QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorBoxTextTest, testing::ValuesIn(kErrorBoxTextRows),
                         test::RowName);

class ErrorReporterTest : public testing::Test {
 protected:
  // An empty function brings back the default box. Reporters installed here capture a test's
  // locals by reference, so one left in place would later write to variables that are gone.
  void TearDown() override { SetErrorReporter({}); }
};

TEST_F(ErrorReporterTest, InstalledReporterGetsTheMessageWhileTheReportIsActive) {
  QStringList messages;
  bool activeDuringReport = false;
  SetErrorReporter([&](const QString& message) {
    messages << message;
    // Sampled inside the reporter because the state has ended by the time ReportError returns.
    activeDuringReport = ErrorBoxActive();
  });
  EXPECT_FALSE(ErrorBoxActive());
  ReportError(QStringLiteral("Floating point overflow"));
  EXPECT_EQ(messages, QStringList{QStringLiteral("Floating point overflow")});
  EXPECT_TRUE(activeDuringReport);
  EXPECT_FALSE(ErrorBoxActive());
}

TEST_F(ErrorReporterTest, ReportEndsAlsoWhenTheReporterThrows) {
  // The active state must also be cleared while an exception unwinds; if it stayed set, later code
  // would believe a box was still open.
  SetErrorReporter([](const QString&) { throw std::runtime_error("reporter failed"); });
  EXPECT_THROW(ReportError(QStringLiteral("x")), std::runtime_error);
  EXPECT_FALSE(ErrorBoxActive());
}

// The default reporter is a real modal box; a timer inside its event loop examines it and
// presses its button.
TEST_F(ErrorReporterTest, EmptyReporterRestoresTheApplicationsErrorBox) {
  // A reporter that does nothing goes in first. If the empty one then failed to replace it, no box
  // would open and boxFound would stay false.
  SetErrorReporter([](const QString&) {});
  SetErrorReporter({});

  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons standardButtons;
  qsizetype buttonCount = 0;
  bool active = false;
  bool boxFound = false;
  // A zero timer waits for an event loop, and the next one to run is the box's own inside
  // ReportError.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    boxFound = true;
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    standardButtons = box->standardButtons();
    buttonCount = box->buttons().size();
    active = ErrorBoxActive();
    // The click ends the box's loop and lets ReportError return, so everything of interest is
    // copied out before it.
    box->button(QMessageBox::Ok)->click();
  });
  // Should the box fail to appear, this ends the nested loop instead of blocking the run.
  QTimer::singleShot(5000, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  ReportError(QStringLiteral("Floating point division by zero"));

  ASSERT_TRUE(boxFound);
  EXPECT_EQ(title, QStringLiteral("Circuito de Chua"));
  EXPECT_EQ(text, QStringLiteral("Floating point division by zero."));
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(buttonCount, 1);
  EXPECT_TRUE(active);
  EXPECT_FALSE(ErrorBoxActive());
}

// What the box showed while it was open, and that it was found at all.
struct BoxSeen {
  bool found = false;
  QWidget* parent = nullptr;
  QRect frame;
  int width = 0;
};

// Reports `message` for `window` with the real box and records it before pressing OK.
BoxSeen ShowBoxFor(const QString& message, QWidget* window) {
  // The first timer writes here by reference, which works because it fires while ReportError is
  // still running.
  BoxSeen seen;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen = {true, box->parentWidget(), box->frameGeometry(), box->width()};
    box->button(QMessageBox::Ok)->click();
  });
  // Closes a box that the first timer did not dismiss. It captures nothing, since it may still be
  // pending after this function has returned.
  QTimer::singleShot(5000, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  ReportError(message, window);
  return seen;
}

TEST_F(ErrorReporterTest, TheBoxStandsOverTheWindowItReportsFor) {
  QWidget window;
  window.setGeometry(40, 60, 600, 400);
  // The report is made for this child field, yet the box's parent must be the window around it.
  auto* field = new QLineEdit(&window);
  window.show();
  // Another window is the active one: the box still goes with the window reported for.
  QWidget other;
  other.setGeometry(700, 500, 200, 100);
  other.show();
  QApplication::setActiveWindow(&other);

  const BoxSeen seen = ShowBoxFor(QStringLiteral("Floating point overflow"), field);
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.parent, &window);
  // The distance is |dx| + |dy| between the two frame centres; up to 4 pixels are allowed.
  const QPoint offset = seen.frame.center() - window.frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
}

TEST_F(ErrorReporterTest, AShortMessageStillLeavesRoomForTheCaption) {
  QWidget window;
  window.setGeometry(40, 60, 600, 400);
  window.show();
  const BoxSeen seen = ShowBoxFor(QStringLiteral("x"), &window);
  ASSERT_TRUE(seen.found);
  // The caption in bold beside the title bar's three buttons.
  QFont bold = window.font();
  bold.setBold(true);
  // The title bar's height stands in for the width of one of its buttons.
  const int button = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
  EXPECT_GE(seen.width,
            QFontMetrics(bold).horizontalAdvance(QStringLiteral("Circuito de Chua")) + 3 * button);
}

}  // namespace
}  // namespace chua
