#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "render/TracePicture.h"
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
  // The picture `chua-sim plot --method exact` writes, and not the Euler window's.
  EXPECT_EQ(exact().cache().picture(), Picture(inputs, Method::exact));
  EXPECT_NE(exact().cache().picture(), Picture(inputs, Method::euler));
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
  const QImage before = exact().cache().picture();
  Find<TNEdit>("NEvC0")->setPanelReal(-1.0L);
  exact().resize(exact().width() + 40, exact().height() + 30);
  Settle();
  EXPECT_EQ(exact().runCount(), 1);
  EXPECT_EQ(exact().cache().picture(), before);

  ChooseExactSolution();
  EXPECT_EQ(exact().runCount(), 2);
  EXPECT_NE(exact().cache().picture(), before);
}

TEST_F(AnalysisMenuTest, AFailedRunIsReportedOnceWithTheProgramsMessage) {
  Find<TNEdit>("NEL")->setPanelReal(0.0L);
  ChooseExactSolution();
  Settle();
  EXPECT_EQ(reported, QStringList({QStringLiteral("Floating point division by zero")}));
}

}  // namespace
}  // namespace chua::test
