#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <string>

#include "analysisui/AnalysisMenu.h"
#include "analysisui/ExploreWindow.h"
#include "app/Translation.h"
#include "controls/Language.h"
#include "tests/app/ProgramFixture.h"

namespace chua::test {
namespace {

class LanguageTest : public ProgramTest {
 protected:
  void SetUp() override {
    SetTranslationFolder(QStringLiteral(CHUA_STAGED_DATA_DIR "/translations"));
    ProgramTest::SetUp();
  }
  void TearDown() override {
    ProgramTest::TearDown();
    // The next tests start in Portuguese, as the program does.
    ChooseLanguage(kPortuguese);
    UseLanguage(kPortuguese);
    SetTranslationFolder(QString());
  }

  // The program closed and started again, with the settings it left.
  void Restart() {
    windows.reset();
    windows = std::make_unique<ProgramWindows>();
  }

  std::string Title(const char* menu) { return Find<QMenu>(menu)->title().toStdString(); }
  std::string Text(const char* item) { return Find<QAction>(item)->text().toStdString(); }
};

// What the menus say in each language: the Portuguese texts as the program has always had them.
struct MenuTexts {
  const char* files;
  const char* analysis;
  const char* help;
  const char* exact;
  const char* explore;
};
constexpr MenuTexts kPortugueseMenus{"Arquivos", "Análise", "Ajuda", "Solução exata", "Explorar"};
constexpr MenuTexts kEnglishMenus{"Files", "Analysis", "Help", "Exact solution", "Explore"};

TEST_F(LanguageTest, EnglishIsChosenInAjudaIdiomaAndRememberedAcrossARestart) {
  const auto expect = [&](const MenuTexts& m) {
    EXPECT_EQ(Title("Salvar1"), m.files);
    EXPECT_EQ(Title("analysisMenu"), m.analysis);
    EXPECT_EQ(Title("helpMenu"), m.help);
    EXPECT_EQ(Text("exactAction"), m.exact);
    EXPECT_EQ(Text("exploreAction"), m.explore);
  };
  expect(kPortugueseMenus);
  EXPECT_TRUE(Find<QAction>("portugueseAction")->isChecked());

  Find<QAction>("englishAction")->trigger();
  expect(kEnglishMenus);
  EXPECT_TRUE(reported.isEmpty()) << reported.join(QStringLiteral("\n")).toStdString();

  Restart();
  expect(kEnglishMenus);
  EXPECT_TRUE(Find<QAction>("englishAction")->isChecked());
  // The new windows speak it too.
  auto* explore = form1().analysisWindows().Window<ExploreWindow>("exploreAction");
  ASSERT_NE(explore, nullptr);
  EXPECT_EQ(explore->windowTitle(), QStringLiteral("Explore"));
  EXPECT_EQ(explore->computeButton()->text(), QStringLiteral("Compute"));

  Find<QAction>("portugueseAction")->trigger();
  expect(kPortugueseMenus);
  Restart();
  expect(kPortugueseMenus);
}

}  // namespace
}  // namespace chua::test
