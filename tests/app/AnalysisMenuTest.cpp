#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include "render/TracePicture.h"
#include "render/TracePlot.h"
#include "controls/ProgramSettings.h"
#include "tests/app/ProgramFixture.h"

namespace chua::test {
namespace {

class AnalysisMenuTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Two source periods keep each run short.
    Find<TNEdit>("NEciclos")->setPanelReal(2.0L);
    ShowMainWindow();
  }

  ExactWindow& exact() { return *windows->exact; }

  // Chooses "Análise → Solução exata" and waits until the window has painted.
  void ChooseExactSolution() {
    Find<QAction>("exactAction")->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&exact()));
    Settle();
  }

  static QImage Picture(const TraceInputs& inputs, Method method) {
    QImage picture = NewTracePicture(PlotArea(method));
    DrawTracePicture(picture, inputs, method);
    return picture;
  }
  // The exact window's plot of `inputs` at its size now.
  QImage Plot(TraceInputs inputs, Method method = Method::exact) {
    inputs.axes = true;
    QImage picture = NewTracePicture(exact().PBexact->size());
    DrawTraceView(picture, inputs, method);
    return picture;
  }
};

TEST_F(AnalysisMenuTest, FollowsTheFileMenuWithTheExactSolutionFirst) {
  const QList<QAction*> menus = form1().menuBar()->actions();
  ASSERT_GE(menus.size(), 2);
  EXPECT_EQ(menus[0]->text(), QStringLiteral("Arquivos"));
  EXPECT_EQ(menus[1]->text(), QStringLiteral("Análise"));
  EXPECT_EQ(menus[1]->menu(), Find<QMenu>("analysisMenu"));
  const QList<QAction*> items = Find<QMenu>("analysisMenu")->actions();
  ASSERT_FALSE(items.isEmpty());
  EXPECT_EQ(items[0], Find<QAction>("exactAction"));
  EXPECT_EQ(items[0]->text(), QStringLiteral("Solução exata"));
}

TEST_F(AnalysisMenuTest, ExactSolutionOpensItsWindowWithTheExactTrace) {
  ChooseExactSolution();
  EXPECT_TRUE(exact().isVisible());
  EXPECT_EQ(exact().windowTitle(), QStringLiteral("Solução exata"));
  EXPECT_EQ(exact().runCount(), 1);
  ASSERT_TRUE(exact().cache().valid());
  const TraceInputs inputs = form1().ReadTraceInputs();
  // The exact states' plot, not the Euler run's.
  EXPECT_EQ(exact().cache().picture(), Plot(inputs));
  EXPECT_NE(exact().cache().picture(), Plot(inputs, Method::euler));
  EXPECT_TRUE(form2().isHidden());
  EXPECT_EQ(form2().runCount(), 0);
  EXPECT_TRUE(reported.isEmpty());
}

TEST_F(AnalysisMenuTest, ListingIsTheEulerWindowsListing) {
  // At rest in the origin without a source both traces are the same single point, so the
  // pictures are the same pixels exactly when the listings (dt the Euler grid's) are.
  TraceInputs inputs = form1().ReadTraceInputs();
  inputs.params.F = 0;
  inputs.params.vC0 = 0;
  ASSERT_TRUE(inputs.listing);
  EXPECT_EQ(Picture(inputs, Method::exact), Picture(inputs, Method::euler));
  EXPECT_NE(Picture(inputs, Method::exact),
            Picture(inputs, Method::trapezoid).copy(0, 0, 358, 326));
}

TEST_F(AnalysisMenuTest, AFieldChangeShowsOnlyAfterChoosingItAgain) {
  ChooseExactSolution();
  const TraceInputs inputs = form1().ReadTraceInputs();
  Find<TNEdit>("NEvC0")->setPanelReal(-1.0L);
  // A new size draws the plot again, of the run it showed.
  exact().resize(exact().width() + 40, exact().height() + 30);
  Settle();
  EXPECT_EQ(exact().runCount(), 2);
  const QImage resized = exact().cache().picture();
  EXPECT_EQ(resized, Plot(inputs));

  ChooseExactSolution();
  EXPECT_EQ(exact().runCount(), 3);
  EXPECT_NE(exact().cache().picture(), resized);
}

TEST_F(AnalysisMenuTest, AFailedRunIsReportedOnceWithTheProgramsMessage) {
  Find<TNEdit>("NEL")->setPanelReal(0.0L);
  ChooseExactSolution();
  Settle();
  EXPECT_EQ(reported, QStringList({QStringLiteral("Floating point division by zero")}));
}

// The exact window opens clear of the main window's fields, where it was left if that fits.
class ExactWindowPlaceTest : public AnalysisMenuTest {
 protected:
  void SetUp() override {
    ProgramSettings()->clear();
    AnalysisMenuTest::SetUp();
  }
  void TearDown() override {
    AnalysisMenuTest::TearDown();
    ProgramSettings()->clear();
  }
  QRect Screen() { return form1().screen()->availableGeometry(); }
};

TEST_F(ExactWindowPlaceTest, OpensClearOfTheMainWindowsFields) {
  ASSERT_TRUE(exact().frameGeometry().intersects(form1().FieldsArea()));  // its designed place
  ChooseExactSolution();
  EXPECT_FALSE(exact().frameGeometry().intersects(form1().FieldsArea()));
  EXPECT_TRUE(Screen().contains(exact().frameGeometry()));
}

TEST_F(ExactWindowPlaceTest, ARememberedPlaceOffTheScreenIsBroughtBack) {
  const QRect screen = Screen();
  ProgramSettings()->setValue(QStringLiteral("janelas/ExactWindow"),
                              QRect(screen.right() + 500, screen.bottom() + 400, 300, 200));
  ChooseExactSolution();
  EXPECT_EQ(exact().size(), QSize(300, 200));
  EXPECT_TRUE(screen.contains(exact().frameGeometry()));
  EXPECT_FALSE(exact().frameGeometry().intersects(form1().FieldsArea()));
  // Closed, its place is kept for the next opening.
  const QRect place(screen.left() + 2, screen.bottom() - 240, 300, 200);
  exact().setGeometry(place);
  exact().close();
  ChooseExactSolution();
  EXPECT_EQ(exact().geometry(), place);
}

}  // namespace
}  // namespace chua::test
