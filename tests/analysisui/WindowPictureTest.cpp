/*
 * Compares what each analysis window paints with an image the test draws itself from the same
 * results. Each table row supplies the steps that differ between windows, and one test body runs
 * them in a fixed order: settings, menu item, wait for the run, change of view, then grab and
 * compare at two sizes. Both images come from the same render code, so the test checks what a
 * window hands to that code, not how well it draws.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "analysisui/AnalysisMenu.h"
#include "analysisui/AnalysisTexts.h"
#include "analysisui/AnalysisView.h"
#include "analysisui/CompareWindow.h"
#include "analysisui/DiagramWindow.h"
#include "analysisui/PlaneWindow.h"
#include "analysisui/SectionWindow.h"
#include "analysisui/ValueLabels.h"
#include "app/Form1.h"
#include "app/Startup.h"
#include "controls/ErrorReporter.h"
#include "controls/NEdit.h"
#include "controls/WorkerThread.h"
#include "render/AnalysisPicture.h"
#include "render/ComparisonPicture.h"
#include "render/DiagramPicture.h"
#include "render/SectionPicture.h"
#include "tests/analysisui/ShortRunFixture.h"
#include "tests/support/Child.h"
#include "tests/support/RowName.h"

namespace chua {
namespace {

namespace text = analysistext;

// A window's picture is drawn by its render function from the window's results: what the
// window shows, grabbed from the screen, is the function's image of those results, pixel for
// pixel, at the picture's size.
struct PictureRow {
  const char* name;
  // Also decides the window's type: the callbacks of the row cast to it with static_cast,
  // unchecked, so item and callbacks must match.
  const char* item;  // the window's item in "Análise"
  // Small settings that finish in a moment.
  void (*settings)(AnalysisWindow*);
  // Changes what the finished window shows (nothing when null).
  void (*show)(AnalysisWindow*);
  // The render function's picture of the window's results, at `size`.
  void (*draw)(const AnalysisWindow*, QPainter&, QSize);
  // Keeps two equally blank images from passing as a match.
  int marks = 100;  // at least this many pixels in colour: the results are in the picture
  friend void PrintTo(const PictureRow& row, std::ostream* out) { *out << row.name; }
};

const DiagramWindow* AsDiagram(const AnalysisWindow* w) {
  return static_cast<const DiagramWindow*>(w);
}
const PlaneWindow* AsPlane(const AnalysisWindow* w) { return static_cast<const PlaneWindow*>(w); }

void DiagramSettings(AnalysisWindow* w) {
  auto* window = static_cast<DiagramWindow*>(w);
  // Set before the run starts, as the run takes its settings from the fields.
  window->countField->setValue(30);
  window->transientField->setValue(20);
  window->periodsField->setValue(16);
}

void DrawDiagram(const AnalysisWindow* w, QPainter& painter, QSize size) {
  const DiagramWindow* window = AsDiagram(w);
  // The range comes from the window's current frame and the flag from its chooser, so the expected
  // picture follows what the `show` step changed.
  DrawDiagramPanels(painter, size, window->values(),
                    {window->CurrentFrame().range, ParamName(window->request().param),
                     window->showChooser->currentIndex() == 1, QStringLiteral("λ1")});
}

void PlaneSettings(AnalysisWindow* w) {
  auto* window = static_cast<PlaneWindow*>(w);
  // 12 × 9 gives 108 points, few enough for a quick run.
  window->xCountField->setValue(12);
  window->yCountField->setValue(9);
  window->transientField->setValue(20);
  window->periodsField->setValue(16);
}

void DrawPlane(const AnalysisWindow* w, QPainter& painter, QSize size) {
  const PlaneWindow* window = AsPlane(w);
  const PlaneRequest& r = window->request();
  std::vector<PlaneCell> cells;
  // A point is empty until it has been computed; after a finished run none may be.
  for (const std::optional<PlanePoint>& p : window->points()) {
    EXPECT_TRUE(p.has_value());
    // A missing point still adds a cell. Skipping it would shift the later cells of the grid and
    // hide which one was missing.
    cells.push_back(p ? CellOf(*p) : PlaneCell{});
  }
  // The legend texts are part of the picture, so they must be the ones the window uses for its
  // measure, or the comparison fails on their pixels.
  DrawParameterPlane(
      painter, size, {r.settings.x.from, r.settings.x.to, ParamName(r.x)},
      {r.settings.y.from, r.settings.y.to, ParamName(r.y)}, r.settings.x.count, r.settings.y.count,
      cells, r.measure,
      {QString::fromUtf8(MeasureOf(r.measure).windowLegend), text::plane::kLegendChaos,
       text::plane::kLegendNone, text::plane::kLegendNote});
}

// Choosing index 1 in `show` switches a finished window to its other view, which must be drawn
// from the results already there.
const PictureRow kPictureRows[] = {
    {"Diagram", "diagramAction", DiagramSettings, nullptr, DrawDiagram},
    {"DiagramOfTheCurrent", "diagramAction", DiagramSettings,
     [](AnalysisWindow* w) { static_cast<DiagramWindow*>(w)->showChooser->setCurrentIndex(1); },
     DrawDiagram},
    {"PlaneOfThePeriod", "planeAction", PlaneSettings, nullptr, DrawPlane},
    {"PlaneOfLambda1", "planeAction", PlaneSettings,
     [](AnalysisWindow* w) { static_cast<PlaneWindow*>(w)->measureChooser->setCurrentIndex(1); },
     DrawPlane},
    {"Section", "sectionAction",
     [](AnalysisWindow* w) {
       auto* window = static_cast<SectionWindow*>(w);
       window->transientField->setValue(20);
       window->periodsField->setValue(300);
     },
     nullptr,
     [](const AnalysisWindow* w, QPainter& painter, QSize size) {
       const auto* window = static_cast<const SectionWindow*>(w);
       DrawSection(painter, size, window->samples(), window->CurrentFrame().range);
     },
     10},  // a periodic section: a few dots
    {"Comparison", "compareAction", [](AnalysisWindow*) {}, nullptr,
     [](const AnalysisWindow* w, QPainter& painter, QSize size) {
       const auto* window = static_cast<const CompareWindow*>(w);
       // The threshold and the hidden traces are state of the window and have to be passed along,
       // since they change what is drawn.
       DrawComparison(painter, size, window->traces(),
                      {window->xVariable(), window->yVariable(), window->CurrentFrame().range,
                       window->Threshold(), text::compare::kExact, text::compare::kTime,
                       text::compare::kDistance, window->Hidden()});
     }},
};

class WindowPictureTest : public test::ShortRunFixture<PictureRow> {};

TEST_P(WindowPictureTest, TheWindowShowsTheRenderFunctionsPictureOfItsResults) {
  const PictureRow& row = GetParam();
  AnalysisWindow* window = program->form1->analysisWindows().Window(row.item);
  ASSERT_NE(window, nullptr);
  row.settings(window);
  test::Child<QAction>(*program->form1, row.item)->trigger();
  for (int i = 0; i < 6000 && window->Computing(); ++i) QTest::qWait(10);
  // The wait gives up after about a minute; results of an unfinished run must not be compared.
  ASSERT_FALSE(window->Computing());
  if (row.show) row.show(window);
  // The second size is smaller than the first, so a picture kept from the first size cannot pass.
  for (const QSize size : {QSize(900, 640), QSize(500, 400)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    window->view()->resize(size);
    // Both images use the same opaque format, so equal colours give equal pixel values.
    const QImage shown = window->view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Fatal because the loops below read both images at the same coordinates. At a device pixel
    // ratio of 2 the first grab would measure 1800 × 1280 and stop here.
    ASSERT_EQ(shown.size(), size);
    // As the view paints: a white ground, then the picture.
    QImage drawn(size, QImage::Format_RGB32);
    {
      // The enclosing block ends the painter before the pixels are read.
      QPainter painter(&drawn);
      painter.fillRect(drawn.rect(), Qt::white);
      row.draw(window, painter, size);
    }
    int differing = 0, coloured = 0;
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) {
        const QRgb c = drawn.pixel(x, y);
        differing += shown.pixel(x, y) != c;
        // White, black and greys have three equal channels, so this counts only pixels of a real
        // colour.
        coloured += qRed(c) != qGreen(c) || qGreen(c) != qBlue(c);
      }
    // No tolerance: one differing pixel fails the test. The count shows whether a detail or the
    // whole picture is off.
    EXPECT_EQ(differing, 0);
    // A picture of the results: their colours, not only the white ground and black axes.
    EXPECT_GE(coloured, row.marks);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowPictureTest, testing::ValuesIn(kPictureRows),
                         test::RowName);

}  // namespace
}  // namespace chua
