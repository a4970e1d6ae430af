#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cstdlib>
#include <memory>

#include "analysisui/AnalysisMenu.h"
#include "analysisui/AnalysisTexts.h"
#include "analysisui/AnalysisView.h"
#include "analysisui/CompareWindow.h"
#include "app/Form1.h"
#include "app/Startup.h"
#include "controls/ErrorReporter.h"
#include "controls/NEdit.h"
#include "controls/WorkerThread.h"
#include "render/ComparisonPicture.h"
#include "tests/analysisui/ShortRunFixture.h"
#include "tests/support/Child.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

namespace own = analysistext::compare;

constexpr QSize kSize(900, 640);

// What the comparison shows: which integrators are checked, and whether the picture is zoomed
// into the middle of the traces, where they fill the whole upper panel.
struct CompareRow {
  const char* name;
  bool euler;
  bool trapezoid;
  bool zoomed;
  friend void PrintTo(const CompareRow& row, std::ostream* out) { *out << row.name; }
};

const CompareRow kCompareRows[] = {
    {"Both", true, true, false},           {"OnlyEuler", true, false, false},
    {"OnlyTrapezoid", false, true, false}, {"OnlyExact", false, false, false},
    {"BothZoomed", true, true, true},      {"OnlyEulerZoomed", true, false, true},
};

QRgb Rgb(Method m) { return static_cast<QRgb>(MethodOf(m).colour) | 0xff000000u; }

// Pixels of `image` in `area` near a method's colour: its trace's core or its legend's line.
int PixelsOf(const QImage& image, Method m, const QRect& area) {
  const QRgb c = Rgb(m);
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      count += std::abs(qRed(p) - qRed(c)) <= 24 && std::abs(qGreen(p) - qGreen(c)) <= 24 &&
               std::abs(qBlue(p) - qBlue(c)) <= 24;
    }
  return count;
}

class CompareWindowTest : public test::ShortRunFixture<CompareRow> {
 protected:
  void SetUp() override {
    ShortRunFixture::SetUp();
    window = static_cast<CompareWindow*>(program->form1->analysisWindows().Window("compareAction"));
    test::Child<QAction>(*program->form1, "compareAction")->trigger();
    for (int i = 0; i < 6000 && window->Computing(); ++i) QTest::qWait(10);
    window->view()->resize(kSize);
  }

  QImage Shown() const {
    return window->view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  void Check(bool euler, bool trapezoid) {
    window->eulerBox->setChecked(euler);
    window->trapezoidBox->setChecked(trapezoid);
  }

  CompareWindow* window = nullptr;
};

TEST_P(CompareWindowTest, TheExactTraceIsOnTopEachIntegratorIsOptionalAndTheLegendIsFree) {
  const CompareRow& row = GetParam();
  ASSERT_FALSE(window->Computing());
  ASSERT_EQ(window->traces().size(), 2u);
  if (row.zoomed) {
    // A drag over the middle fifth of the upper panel.
    const QRect upper = ComparisonPanels(kSize).upper;
    const QPointF middle = QRectF(upper).center();
    const QPointF half(upper.width() / 10.0, upper.height() / 10.0);
    emit window->view()->dragged(middle - half, middle + half);
  }
  const QRect whole(QPoint(0, 0), kSize);

  // The exact trace alone, then with the row's integrators under it.
  Check(false, false);
  const QImage exact = Shown();
  EXPECT_EQ(PixelsOf(exact, Method::euler, whole), 0);
  EXPECT_EQ(PixelsOf(exact, Method::trapezoid, whole), 0);
  Check(row.euler, row.trapezoid);
  const QImage shown = Shown();

  // Each integrator's colour is in the picture exactly when its box is checked.
  EXPECT_EQ(PixelsOf(shown, Method::euler, whole) > 100, row.euler);
  EXPECT_EQ(PixelsOf(shown, Method::trapezoid, whole) > 100, row.trapezoid);

  // Every pixel of the exact trace keeps its colour where the others cross it.
  const QRect upper = ComparisonPanels(kSize).upper;
  const QRgb exactColour = Rgb(Method::exact);
  int traced = 0, covered = 0;
  for (int y = upper.top() + 1; y < upper.bottom(); ++y)
    for (int x = upper.left() + 1; x < upper.right(); ++x)
      if (exact.pixel(x, y) == exactColour) {
        ++traced;
        covered += shown.pixel(x, y) != exactColour;
      }
  EXPECT_GT(traced, 500);
  EXPECT_EQ(covered, 0);

  // The legend's box is as it is without any trace: no trace passes under it.
  const ComparisonView view{window->xVariable(), window->yVariable(), window->CurrentFrame().range,
                            window->Threshold(), own::kExact,         own::kTime,
                            own::kDistance,      window->Hidden()};
  const QRect legend = ComparisonLegend(kSize, view);
  ASSERT_TRUE(whole.contains(legend));
  // Beside the panels, so that no trace can pass under it, whatever the zoom.
  EXPECT_FALSE(legend.intersects(upper));
  EXPECT_FALSE(legend.intersects(ComparisonPanels(kSize).lower));
  QImage empty(kSize, QImage::Format_RGB32);
  {
    QPainter painter(&empty);
    painter.fillRect(empty.rect(), Qt::white);
    DrawComparison(painter, kSize, {}, view);
  }
  int differing = 0;
  for (int y = legend.top(); y <= legend.bottom(); ++y)
    for (int x = legend.left(); x <= legend.right(); ++x)
      differing += shown.pixel(x, y) != empty.pixel(x, y);
  EXPECT_EQ(differing, 0);
  // The legend names the shown integrators: their lines are in its box.
  EXPECT_EQ(PixelsOf(shown, Method::euler, legend) > 0, row.euler);
  EXPECT_EQ(PixelsOf(shown, Method::trapezoid, legend) > 0, row.trapezoid);
}

INSTANTIATE_TEST_SUITE_P(Windows, CompareWindowTest, testing::ValuesIn(kCompareRows),
                         test::RowName);

}  // namespace
}  // namespace chua
