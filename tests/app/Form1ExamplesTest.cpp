#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>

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

  QAction* Item(const QString& name) {
    for (QAction* item : Find<QMenu>("examplesMenu")->actions())
      if (item->text() == name) return item;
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
  ASSERT_GE(sources.size(), 6);
  EXPECT_EQ(Find<QMenu>("examplesMenu")->title(), QStringLiteral("Exemplos"));
  EXPECT_TRUE(
      Find<QMenu>("Salvar1")->actions().contains(Find<QMenu>("examplesMenu")->menuAction()));
  QStringList shown;
  for (QAction* item : Find<QMenu>("examplesMenu")->actions()) shown.append(item->text() + ".cha");
  EXPECT_EQ(shown, sources);
  for (const char* name :
       {"circuito-inicial", "periodo-1", "periodo-2", "periodo-3", "caos", "transiente"})
    EXPECT_NE(Item(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(Form1ExamplesTest, ChoosingOneReadsItAsLerDoes) {
  for (const QString& file : SourceExamples()) {
    SCOPED_TRACE(file.toStdString());
    const QString path = QStringLiteral(CHUA_SOURCE_DIR "/examples/") + file;
    // "Ler" with the same file gives the texts to expect.
    form1().runFileDialog = [&](QFileDialog* dialog) {
      dialog->selectFile(path);
      return true;
    };
    form1().Ler1Click();
    const QStringList expected = FieldTexts();
    for (Param id : kCircuitFileOrder) form1().Field(id)->setPanelReal(123.0L);

    QAction* item = Item(QFileInfo(file).completeBaseName());
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(FieldTexts(), expected);
    const CircuitFileValues values = ReadCircuitFile(path.toStdString());
    for (std::size_t i = 0; i < values.size(); ++i)
      EXPECT_EQ(form1().Field(kCircuitFileOrder[i])->panel_real(), values[i]);
  }
  EXPECT_TRUE(reported.isEmpty());
}

TEST_F(Form1ExamplesTest, TheStartUpExampleHoldsTheStartUpValues) {
  Item(QStringLiteral("circuito-inicial"))->trigger();
  const CircuitParams startUp;
  for (Param id : kCircuitFileOrder)
    EXPECT_EQ(form1().Field(id)->panel_real(), ValueOf(startUp, id)) << ParamOf(id).name;
}

TEST_F(Form1ExamplesTest, NoFolderLeavesTheSubmenuEmptyAndDisabled) {
  form1().ListExamples(QString());
  EXPECT_TRUE(Find<QMenu>("examplesMenu")->actions().isEmpty());
  EXPECT_FALSE(Find<QMenu>("examplesMenu")->isEnabled());
  form1().ListExamples(QStringLiteral(CHUA_STAGED_DATA_DIR "/no-such-folder"));
  EXPECT_FALSE(Find<QMenu>("examplesMenu")->isEnabled());
}

}  // namespace
}  // namespace chua::test
