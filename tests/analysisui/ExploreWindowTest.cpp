#include <gtest/gtest.h>

#include <QAction>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <chrono>
#include <memory>
#include <string>

#include "analysisui/AnalysisMenu.h"
#include "analysisui/ExploreWindow.h"
#include "app/Form1.h"
#include "app/Startup.h"
#include "controls/ErrorReporter.h"
#include "controls/NEdit.h"
#include "controls/WorkerThread.h"
#include "tests/support/Child.h"

namespace chua {
namespace {

class ExploreWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    SetErrorReporter([this](const QString& message) { reported.append(message); });
    program = std::make_unique<ProgramWindows>();
    test::Child<QAction>(*program->form1, "exploreAction")->trigger();
    window = program->form1->analysisWindows().Window<ExploreWindow>("exploreAction");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    WaitForPicture(window->value());
  }
  void TearDown() override {
    program.reset();
    EXPECT_EQ(WorkerThread::Live(), 0);
    SetErrorReporter({});
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QStringLiteral("\n")).toStdString();
  }

  // Waits until the computations have ended with a picture of `value`.
  void WaitForPicture(long double value) {
    for (int i = 0; i < 3000 && (window->Computing() || window->shownValue() != value); ++i)
      QTest::qWait(5);
    ASSERT_FALSE(window->Computing());
    ASSERT_EQ(window->shownValue(), value);
    EXPECT_EQ(window->request().params.F, value);
    EXPECT_FALSE(window->shown().samples.empty());
    EXPECT_FALSE(window->shown().trace.empty());
  }

  // The value of slider position `position` over the window's first range, F from 0.45 to 0.75.
  static long double ValueAt(int position) {
    return 0.45L + (0.75L - 0.45L) * static_cast<long double>(position) / ExploreWindow::kSteps;
  }

  std::unique_ptr<ProgramWindows> program;
  ExploreWindow* window = nullptr;
  QStringList reported;
};

TEST_F(ExploreWindowTest, OpensAtTheMainWindowsValueWithItsPicture) {
  // F = 0.6 at start-up: the main window's own value, half-way along the slider.
  EXPECT_EQ(window->value(), 0.6L);
  EXPECT_EQ(window->slider->value(), ExploreWindow::kSteps / 2);
  EXPECT_EQ(window->picturesShown(), 1);
}

struct KeyCase {
  const char* name;
  Qt::Key key;
  int positions;  // how far the slider moves
};

const KeyCase kKeyCases[] = {
    {"Right", Qt::Key_Right, 1},
    {"Left", Qt::Key_Left, -1},
    {"Up", Qt::Key_Up, 1},
    {"PageUp", Qt::Key_PageUp, ExploreWindow::kPageStep},
    {"PageDown", Qt::Key_PageDown, -ExploreWindow::kPageStep},
};

class ExploreKeyTest : public ExploreWindowTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(ExploreKeyTest, AKeyStepsTheSliderAndThePictureFollows) {
  const int start = window->slider->value();
  const int shown = window->picturesShown();
  QTest::keyClick(window->slider, GetParam().key);
  EXPECT_EQ(window->slider->value(), start + GetParam().positions);
  const long double value = ValueAt(start + GetParam().positions);
  EXPECT_EQ(window->value(), value);
  WaitForPicture(value);
  EXPECT_EQ(window->picturesShown(), shown + 1);
  // Nothing reaches the main window before the slider is released.
  EXPECT_EQ(test::Child<TNEdit>(*program->form1, "NEF")->panel_real(), 0.6L);
}

INSTANTIATE_TEST_SUITE_P(Keys, ExploreKeyTest, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExploreWindowTest, QuickMovesEndInOnePictureOfTheLastValue) {
  // A long transient, so that the first computation is still under way when the moves end.
  window->transientField->setValue(20000);
  const int start = window->slider->value();
  const int shown = window->picturesShown();
  const int started = window->started();
  constexpr int kMoves = 30;
  for (int k = 0; k < kMoves; ++k) QTest::keyClick(window->slider, Qt::Key_Right);
  // The first move started a computation, which the second stopped; the moves after it
  // only changed the value the next computation starts from.
  EXPECT_EQ(window->started(), started + 1);
  window->transientField->setValue(20);
  WaitForPicture(ValueAt(start + kMoves));
  EXPECT_EQ(window->started(), started + 2);
  EXPECT_EQ(window->picturesShown(), shown + 1);
}

// One step after another, each waited for: the pictures per second the window shows on the
// start-up circuit with its first settings, recorded (not checked: speed is the benchmark's).
TEST_F(ExploreWindowTest, StepsOneAfterAnotherEachEndInTheirPicture) {
  constexpr int kMoves = 40;
  const int start = window->slider->value();
  const auto before = std::chrono::steady_clock::now();
  for (int k = 1; k <= kMoves; ++k) {
    QTest::keyClick(window->slider, Qt::Key_Right);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (window->shownValue() != ValueAt(start + k) && std::chrono::steady_clock::now() < deadline)
      QTest::qWait(0);
    ASSERT_EQ(window->shownValue(), ValueAt(start + k));
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  RecordProperty("updates_per_second", static_cast<int>(kMoves / seconds));
}

TEST_F(ExploreWindowTest, ReleasingTheSliderEntersItsValueIntoTheMainWindow) {
  constexpr int kPosition = 333;  // 0.45 + 0.3·0.333: a value no short decimal gives
  window->slider->setSliderDown(true);
  window->slider->setSliderPosition(kPosition);
  EXPECT_EQ(test::Child<TNEdit>(*program->form1, "NEF")->panel_real(), 0.6L);
  window->slider->setSliderDown(false);
  EXPECT_EQ(window->value(), ValueAt(kPosition));
  EXPECT_EQ(test::Child<TNEdit>(*program->form1, "NEF")->panel_real(), ValueAt(kPosition));
  EXPECT_EQ(program->form1->ReadCircuitParams().F, ValueAt(kPosition));
  WaitForPicture(ValueAt(kPosition));
}

}  // namespace
}  // namespace chua
