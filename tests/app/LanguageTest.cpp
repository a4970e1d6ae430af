/*
 * Switches the program between Portuguese and English through its menu items and checks the texts
 * that menus, windows and the image export dialog then show. The chosen language must take effect
 * at once in the main window's menus and hold after a restart, which is imitated by destroying the
 * set of windows and building another. A table of windows is run in both languages, with the texts
 * gathered from the widgets themselves. The language and the translation folder are set outside
 * the windows, so the fixture puts them back after each test.
 */
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QMenu>
#include <QPushButton>

#include <string>
#include <string_view>
#include <tuple>

#include "analysisui/AnalysisMenu.h"
#include "analysisui/AnalysisWindow.h"
#include "analysisui/CircuitWindow.h"
#include "analysisui/ExploreWindow.h"
#include "app/Translation.h"
#include "controls/Language.h"
#include "tests/app/ProgramFixture.h"

namespace chua::test {
namespace {

class LanguageTest : public ProgramTest {
 protected:
  // The folder is named before the base class builds the windows, so it is already in place when
  // they are made.
  void SetUp() override {
    SetTranslationFolder(QStringLiteral(CHUA_STAGED_DATA_DIR "/translations"));
    ProgramTest::SetUp();
  }
  void TearDown() override {
    // The windows go first, so the change of language below has none of them left to act on.
    ProgramTest::TearDown();
    // The next tests start in Portuguese, as the program does.
    ChooseLanguage(kPortuguese);
    UseLanguage(kPortuguese);
    SetTranslationFolder(QString());
  }

  // The program closed and started again, with the settings it left.
  void Restart() {
    // Emptied first on purpose: assigning the new set directly would build it while the old one
    // was still alive, and two programs would overlap.
    windows.reset();
    windows = std::make_unique<ProgramWindows>();
  }

  // Converted to UTF-8 std::string, which compares by content with the tables' C strings and
  // prints readably on failure.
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
  // Looks the items up by name on each call, so it still works after Restart() has destroyed the
  // earlier widgets.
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
  // Checked before any restart: the windows already open must change their menus at once.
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
  // Shows that the return to Portuguese is kept as well, and that the English choice stored
  // earlier does not come back.
  Restart();
  expect(kPortugueseMenus);
}

// A window's title and one of its own labels (or check boxes) in each language.
struct WindowTexts {
  // Becomes part of the test's name, so it may hold only letters and digits.
  const char* name;
  const char* item;  // the menu item that opens it
  const char* portugueseTitle;
  const char* englishTitle;
  // Compared with a widget's whole text, markup included, which is why the Circuit row keeps its
  // <b> tags.
  const char* portugueseLabel;
  const char* englishLabel;
};
constexpr WindowTexts kWindowTexts[] = {
    {"Compare", "compareAction", "Comparar métodos", "Compare methods", "Trapézios", "Trapezoids"},
    {"Section", "sectionAction", "Seção estroboscópica", "Stroboscopic section", "Fase (rad)",
     "Phase (rad)"},
    {"Diagram", "diagramAction", "Diagrama de bifurcação", "Bifurcation diagram",
     "Método dos trapézios", "Trapezoidal method"},
    {"Plane", "planeAction", "Mapa de parâmetros", "Parameter map", "maior expoente (λ1)",
     "largest exponent (λ1)"},
    {"Orbit", "orbitAction", "Órbitas periódicas", "Periodic orbits", "Pontos do atrator",
     "Attractor points"},
    {"Explore", "exploreAction", "Explorar", "Explore", "Traço (períodos)", "Trace (periods)"},
    {"ExactPlot", "exactAction", "Solução exata", "Exact solution", "Eixos e escalas",
     "Axes and scales"},
    {"Circuit", "circuitAction", "Circuito", "Circuit", "<b>trecho do diodo</b>",
     "<b>diode piece</b>"},
};

// The parameter pairs a row with a flag that is true for English: 8 rows in 2 languages give 16
// tests.
class LanguageWindowTest : public LanguageTest,
                           public testing::WithParamInterface<std::tuple<WindowTexts, bool>> {
 protected:
  // Windows come from three places: the exact solution plot belongs to the program's set of
  // windows, the circuit window is fetched from the main form after its item is triggered, and the
  // others are asked of the analysis menu by item name.
  QWidget* Open(const WindowTexts& w) {
    // The string_view makes this a comparison of characters; == on two C strings would compare
    // addresses.
    if (std::string_view(w.item) == "exactAction") return &*windows->exact;
    if (std::string_view(w.item) == "circuitAction") {
      Find<QAction>(w.item)->trigger();
      return form1().circuit();
    }
    return form1().analysisWindows().Window(w.item);
  }
};

// Every text a user reads in `window`'s labels, buttons, check boxes, choosers and menus.
QStringList Texts(const QWidget* window) {
  // findChildren searches at any depth, so widgets inside panels and nested layouts are found too.
  QStringList texts;
  for (const auto* label : window->findChildren<QLabel*>()) texts << label->text();
  for (const auto* button : window->findChildren<QAbstractButton*>()) texts << button->text();
  for (const auto* action : window->findChildren<QAction*>()) texts << action->text();
  for (const auto* chooser : window->findChildren<QComboBox*>())
    for (int i = 0; i < chooser->count(); ++i) texts << chooser->itemText(i);
  return texts;
}

TEST_P(LanguageWindowTest, TheWindowSpeaksTheChosenLanguage) {
  const auto& [w, english] = GetParam();
  if (english) {
    // Chosen, then the program started again in it: the plot windows are made at the start.
    Find<QAction>("englishAction")->trigger();
    Restart();
  }
  // Opened only after the restart, which would have left an earlier pointer dangling.
  QWidget* window = Open(w);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle().toStdString(), english ? w.englishTitle : w.portugueseTitle);
  const QStringList texts = Texts(window);
  // On a list, contains() looks for an entry equal to the whole text, so a longer label that
  // merely includes the words does not count.
  EXPECT_TRUE(texts.contains(QString::fromUtf8(english ? w.englishLabel : w.portugueseLabel)))
      << texts.join(QStringLiteral(" | ")).toStdString();
  if (english) {
    // Nothing left in Portuguese from the window's own texts.
    EXPECT_FALSE(texts.contains(QString::fromUtf8(w.portugueseLabel)));
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, LanguageWindowTest,
                         testing::Combine(testing::ValuesIn(kWindowTexts), testing::Bool()),
                         [](const auto& info) {
                           // Gives names such as Compare_English and Compare_Portuguese, unique
                           // for each pair.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_English" : "_Portuguese");
                         });

TEST_F(LanguageTest, TheExportDialogsTypesAreEnglishAndTheSvgTypeStillGivesSvg) {
  Find<QAction>("englishAction")->trigger();
  AnalysisWindow* window = form1().analysisWindows().Window("sectionAction");
  ASSERT_NE(window, nullptr);
  auto* dialog = window->findChild<QFileDialog*>(QStringLiteral("SDimagem"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->nameFilters(),
            QStringList({QStringLiteral("PNG image (*.png)"), QStringLiteral("SVG image (*.svg)")}));
  QTemporaryDir dir;
  // Stands in for the user: it picks the type and a file name, then returns true as an accepted
  // dialog would.
  window->runFileDialog = [&](QFileDialog* d) {
    d->selectNameFilter(QStringLiteral("SVG image (*.svg)"));
    // The name has no suffix. The file read below is figura.svg, so the suffix must come from the
    // chosen type, whose text is now English.
    d->selectFile(dir.filePath(QStringLiteral("figura")));
    return true;
  };
  window->SaveImageClick();
  QFile file(dir.filePath(QStringLiteral("figura.svg")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Looks at the content too, since a PNG saved under an .svg name would pass the check on the
  // name.
  EXPECT_TRUE(file.readAll().contains("<svg"));
}

}  // namespace
}  // namespace chua::test
