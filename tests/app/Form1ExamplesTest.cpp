/*
 * Checks the submenu of example circuits: which files it lists, under which texts, and that
 * choosing an item fills the fields just as opening the file through the dialog does. The fixture
 * fills the menu from the staged data folder, while the expected names and values come from the
 * source tree, so the tests also show that the two folders agree. Items are found by object name,
 * which is the file's base name.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QTemporaryDir>

#include <array>
#include <ostream>
#include <string>

#include "io/CircuitFile.h"
#include "model/Params.h"
#include "tests/app/ProgramFixture.h"

namespace chua::test {
namespace {

// The example circuits as the source tree holds them, in name order.
QStringList SourceExamples() {
  return QDir(QStringLiteral(CHUA_SOURCE_DIR "/examples"))
      .entryList({QStringLiteral("*.cha")}, QDir::Files, QDir::Name);
}

class Form1ExamplesTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    form1().ListExamples(QStringLiteral(CHUA_STAGED_DATA_DIR "/examples"));
  }

  // The item of the example file `name` (without ".cha").
  QAction* Item(const QString& name) {
    // Searches the menu afresh on each call, because listing a folder again replaces the items.
    // Gives null when no item has the name.
    for (QAction* item : Find<QMenu>("examplesMenu")->actions())
      if (item->objectName() == name) return item;
    return nullptr;
  }

  QStringList FieldTexts() {
    QStringList texts;
    for (Param id : kCircuitFileOrder) texts.append(form1().Field(id)->text());
    return texts;
  }
};

TEST_F(Form1ExamplesTest, ListsEveryShippedCircuitUnderArquivos) {
  const QStringList sources = SourceExamples();
  // Without this bound, an empty or misplaced source folder would match an empty menu and the
  // comparison below would pass.
  ASSERT_GE(sources.size(), 6);
  EXPECT_EQ(Find<QMenu>("examplesMenu")->title(), QStringLiteral("Exemplos"));
  EXPECT_TRUE(
      Find<QMenu>("Salvar1")->actions().contains(Find<QMenu>("examplesMenu")->menuAction()));
  QStringList shown;
  for (QAction* item : Find<QMenu>("examplesMenu")->actions())
    shown.append(item->objectName() + ".cha");
  EXPECT_EQ(shown, sources);
  for (const char* name :
       {"circuito-inicial", "periodo-1", "periodo-2", "periodo-3", "caos", "transiente"})
    EXPECT_NE(Item(QString::fromLatin1(name)), nullptr) << name;
}

struct ExampleTitleRow {
  const char* name;  // the file, without ".cha"
  const char* text;  // its item's text
};

const ExampleTitleRow kExampleTitleRows[] = {
    {"circuito-inicial",
     "Circuito inicial — caos sobre os dois trechos externos do diodo (dupla espiral), F = 0,6"},
    {"periodo-1", "Período 1 — uma volta por período da fonte, iniciada sobre a órbita, F = 0,5"},
    {"periodo-2", "Período 2 — depois da primeira duplicação de período, F = 0,585"},
    {"periodo-3", "Período 3 — a janela larga entre as faixas caóticas, F = 0,7"},
    {"caos", "Caos — caos outra vez, logo além do circuito inicial, F = 0,61"},
    {"transiente",
     "Transitório — o circuito de período 1 iniciado em vC(0) = −2,5: um transitório visível, "
     "depois a órbita"},
};

TEST_F(Form1ExamplesTest, EachIsListedByItsTitleAndWhatItShows) {
  for (const ExampleTitleRow& row : kExampleTitleRows) {
    SCOPED_TRACE(row.name);
    QAction* item = Item(QString::fromLatin1(row.name));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), row.text);
    // The status tip must be the tail of the item's text, so the explanation shown in both places
    // cannot drift apart.
    EXPECT_TRUE(QString::fromUtf8(row.text).endsWith(item->statusTip()));
  }
}

TEST_F(Form1ExamplesTest, AFileWithoutATitleIsListedByItsName) {
  QTemporaryDir dir;
  // A known circuit under an unknown name: the title is looked up by file name, so the same
  // contents get no title here.
  QFile::copy(QStringLiteral(CHUA_SOURCE_DIR "/examples/caos.cha"), dir.filePath("outro.cha"));
  form1().ListExamples(dir.path());
  ASSERT_NE(Item(QStringLiteral("outro")), nullptr);
  EXPECT_EQ(Item(QStringLiteral("outro"))->text(), QStringLiteral("outro"));
}

TEST_F(Form1ExamplesTest, ChoosingOneReadsItAsLerDoes) {
  for (const QString& file : SourceExamples()) {
    SCOPED_TRACE(file.toStdString());
    const QString path = QStringLiteral(CHUA_SOURCE_DIR "/examples/") + file;
    // "Ler" with the same file gives the texts to expect.
    form1().runFileDialog = [&](QFileDialog* dialog) {
      // The lambda refers to this pass's path, so it is good for this pass alone; the next one
      // installs its own before opening the dialog.
      dialog->selectFile(path);
      return true;
    };
    form1().Ler1Click();
    const QStringList expected = FieldTexts();
    // Overwrites the fields with a value foreign to the examples, so an item that did nothing
    // could not pass on what the dialog left behind.
    for (Param id : kCircuitFileOrder) form1().Field(id)->setPanelReal(123.0L);

    QAction* item = Item(QFileInfo(file).completeBaseName());
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(FieldTexts(), expected);
    // Equal texts could hide a difference in digits that are not shown, so the stored values are
    // compared exactly with the parsed file as well.
    const CircuitFileValues values = ReadCircuitFile(path.toStdString());
    for (std::size_t i = 0; i < values.size(); ++i)
      EXPECT_EQ(form1().Field(kCircuitFileOrder[i])->panel_real(), values[i]);
  }
  EXPECT_TRUE(reported.isEmpty());
}

TEST_F(Form1ExamplesTest, TheStartUpExampleHoldsTheStartUpValues) {
  Item(QStringLiteral("circuito-inicial"))->trigger();
  // The defaults of a fresh CircuitParams are the reference. The comparison is exact, so the
  // decimals in the file must parse to the very same long double values.
  const CircuitParams startUp;
  for (Param id : kCircuitFileOrder)
    EXPECT_EQ(form1().Field(id)->panel_real(), ValueOf(startUp, id)) << ParamOf(id).name;
}

TEST_F(Form1ExamplesTest, NoFolderLeavesTheSubmenuEmptyAndDisabled) {
  // The fixture has already filled the menu, so this also checks that a new listing removes the
  // old items.
  form1().ListExamples(QString());
  EXPECT_TRUE(Find<QMenu>("examplesMenu")->actions().isEmpty());
  EXPECT_FALSE(Find<QMenu>("examplesMenu")->isEnabled());
  form1().ListExamples(QStringLiteral(CHUA_STAGED_DATA_DIR "/no-such-folder"));
  EXPECT_FALSE(Find<QMenu>("examplesMenu")->isEnabled());
}

}  // namespace
}  // namespace chua::test
