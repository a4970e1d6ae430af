/*
 * Saves the program's state to a session file, opens it in a new set of windows and compares the
 * fields, and also follows the list of recent files. File dialogs are answered by a function set
 * on the main form, so the menu items run their usual path without a user. Windows and fields
 * belong to one ProgramWindows: once that is replaced, the pointers must be fetched again and the
 * dialog answer set again. The recent files live in the program's settings, which outlast the
 * windows and are therefore cleared before each test.
 */
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>

#include <string>

#include "analysisui/AnalysisMenu.h"
#include "analysisui/DiagramWindow.h"
#include "analysisui/PlaneWindow.h"
#include "analysisui/SectionWindow.h"
#include "analysisui/SettingFields.h"
#include "controls/ProgramSettings.h"
#include "controls/WorkerThread.h"
#include "io/CircuitFile.h"
#include "tests/app/ProgramFixture.h"

namespace chua::test {
namespace {

// Sets the text and runs the field's exit check directly, so the main window need not be shown or
// have the focus.
void Type(TNEdit* field, const QString& text) {
  field->setText(text);
  field->ValidateOnExit();
}

// Polls up to 6000 times with 10 ms waits, about a minute. qWait keeps the event loop running, so
// queued results can arrive meanwhile. A failed ASSERT leaves only this helper, and the calling
// test goes on.
void WaitUntilDone(AnalysisWindow* window) {
  for (int i = 0; i < 6000 && window->Computing(); ++i) QTest::qWait(10);
  ASSERT_FALSE(window->Computing());
}

// A window's combo box set to the item with `text`.
void Choose(QComboBox* chooser, const char* text) {
  // findText gives -1 for an unknown text, and setting that index would silently clear the choice,
  // hence the check before it is used.
  const int index = chooser->findText(QString::fromUtf8(text));
  ASSERT_GE(index, 0) << text;
  chooser->setCurrentIndex(index);
}

class SessionWindowTest : public ProgramTest {
 protected:
  // Each test starts without recent files.
  void SetUp() override {
    // Must come before the base class builds the windows, since a new set takes its recent files
    // from these settings.
    ProgramSettings()->clear();
    ProgramTest::SetUp();
  }
  void TearDown() override {
    ProgramTest::TearDown();
    // Checked after the windows are gone: a computation still going on must have been stopped with
    // its window.
    EXPECT_EQ(WorkerThread::Live(), 0);
  }
  // The program's file dialogs answer `path` at once.
  void Answer(TForm1& form, const QString& path) {
    // The path is captured by value because the function is called after Answer() has returned.
    form.runFileDialog = [path](QFileDialog* dialog) {
      dialog->selectFile(path);
      return true;
    };
  }
  SectionWindow* Section(TForm1& f) {
    return f.analysisWindows().Window<SectionWindow>("sectionAction");
  }
  PlaneWindow* Plane(TForm1& f) { return f.analysisWindows().Window<PlaneWindow>("planeAction"); }
  DiagramWindow* Diagram(TForm1& f) {
    return f.analysisWindows().Window<DiagramWindow>("diagramAction");
  }
  QTemporaryDir dir;
};

TEST_F(SessionWindowTest, ASavedSessionReopensTheWindowsAsTheyWere) {
  Type(Find<TNEdit>("NER"), QStringLiteral("1.7"));
  Type(Find<TNEdit>("NEpontos"), QStringLiteral("101"));
  SectionWindow* section = Section(form1());
  section->transientField->setValue(20);
  section->periodsField->setValue(64);
  ShowReal(section->phaseField, 0.5L);
  Choose(section->methodChooser, "Método de Euler");
  // Triggered only after the fields are filled, so the window opens with these values in place.
  Find<QAction>("sectionAction")->trigger();
  PlaneWindow* plane = Plane(form1());
  Choose(plane->xChooser, "R");
  ShowReal(plane->xFromField, 1.5L);
  // 1.8333... has no exact decimal or binary form, so the equality check after reopening holds
  // only if the field and the file carry the full precision of a long double.
  ShowReal(plane->xToField, 1.0L / 3.0L + 1.5L);
  plane->xCountField->setValue(3);
  plane->yCountField->setValue(2);
  plane->transientField->setValue(10);
  plane->periodsField->setValue(8);
  Choose(plane->measureChooser, "maior expoente (λ1)");
  Choose(plane->methodChooser, "Método dos trapézios");
  Find<QAction>("planeAction")->trigger();
  WaitUntilDone(section);
  WaitUntilDone(plane);

  const QString file = dir.filePath(QStringLiteral("estudo.sessao"));
  Answer(form1(), file);
  Find<QAction>("saveSessionAction")->trigger();
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const std::string text = saved.readAll().toStdString();
  // The first line with its line break is 15 characters long. A shorter text makes substr return
  // less, which fails the comparison without an exception.
  EXPECT_EQ(text.substr(0, 15), "chua-session 1\n");
  // The line breaks on both sides make this a match of whole lines: circuit.R=1.75 would not pass
  // for circuit.R=1.7.
  for (const char* line :
       {"\ncircuit.R=1.7\n", "\ncircuit.pontos=101\n", "\nsection.open=yes\n",
        "\nsection.method=euler\n", "\nsection.phase=0.5\n", "\nplane.x=R\n", "\nplane.xCount=3\n",
        "\nplane.measure=lyapunov\n", "\nplane.method=trapezoid\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // No diagram window was opened in this program, so the session holds nothing about one.
  EXPECT_EQ(text.find("diagram."), std::string::npos);

  // A fresh program, with a diagram open that the session does not hold.
  windows = std::make_unique<ProgramWindows>();
  DiagramWindow* diagram = Diagram(form1());
  // Small counts keep the diagram's run short.
  diagram->countField->setValue(2);
  diagram->transientField->setValue(2);
  diagram->periodsField->setValue(4);
  Find<QAction>("diagramAction")->trigger();
  Answer(form1(), file);
  Find<QAction>("openSessionAction")->trigger();
  EXPECT_TRUE(reported.isEmpty()) << reported.join(QStringLiteral("\n")).toStdString();
  EXPECT_EQ(Find<TNEdit>("NER")->panel_real(), 1.7L);
  EXPECT_EQ(Find<TNEdit>("NEpontos")->panel_real(), 101.0L);
  // Opening a session also puts away a window that was open but is not part of it.
  EXPECT_FALSE(diagram->isVisible());
  // The earlier pointers died with the first set of windows.
  section = Section(form1());
  plane = Plane(form1());
  EXPECT_TRUE(section->isVisible());
  EXPECT_TRUE(plane->isVisible());
  EXPECT_EQ(section->transientField->value(), 20);
  EXPECT_EQ(section->periodsField->value(), 64);
  EXPECT_EQ(RealValue(section->phaseField), 0.5L);
  EXPECT_EQ(ChosenMethod(section->methodChooser), Method::euler);
  EXPECT_EQ(ChosenParam(plane->xChooser), Param::R);
  EXPECT_EQ(RealValue(plane->xFromField), 1.5L);
  EXPECT_EQ(RealValue(plane->xToField), 1.0L / 3.0L + 1.5L);
  EXPECT_EQ(plane->xCountField->value(), 3);
  EXPECT_EQ(plane->yCountField->value(), 2);
  EXPECT_EQ(plane->measureChooser->currentIndex(), 1);
  EXPECT_EQ(ChosenMethod(plane->methodChooser), Method::trapezoid);
  // Computed afresh from the session's values.
  WaitUntilDone(section);
  WaitUntilDone(plane);
  // The request tells what the computation was given, which the field checks above cannot show.
  EXPECT_EQ(plane->request().params.R, 1.7L);
  EXPECT_EQ(plane->request().settings.x.count, 3u);
  EXPECT_EQ(plane->request().method, Method::trapezoid);
}

TEST_F(SessionWindowTest, ABadSessionChangesNothing) {
  const QString file = dir.filePath(QStringLiteral("nova.sessao"));
  QFile bad(file);
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The second line would set R to 9 if it were applied, so finding R still at 1.85 below shows
  // that the unknown version stopped the reading first.
  bad.write("chua-session 2\ncircuit.R=9\n");
  // Closed so that the bytes are written out before the program opens the file.
  bad.close();
  Answer(form1(), file);
  Find<QAction>("openSessionAction")->trigger();
  ASSERT_EQ(reported.size(), 1);
  EXPECT_EQ(reported[0],
            QStringLiteral("Versão de sessão não suportada: \"2\" (este programa lê a 1)"));
  EXPECT_EQ(Find<TNEdit>("NER")->panel_real(), 1.85L);
  // A file that could not be opened does not enter the recent list.
  EXPECT_TRUE(form1().recentFiles()->actions().isEmpty());
}

TEST_F(SessionWindowTest, RecentFilesListCircuitsAndSessionsNewestFirstAndOutliveTheProgram) {
  EXPECT_FALSE(form1().recentFiles()->isEnabled());
  const QString circuit = dir.filePath(QStringLiteral("meu.cha"));
  CircuitParams p;
  p.R = 1.25L;
  // encodeName turns the QString into the 8-bit form the system uses for file names.
  WriteCircuitFile(QFile::encodeName(circuit).toStdString(), CircuitFileValuesOf(p));
  Answer(form1(), circuit);
  // The circuit is read before the session is saved, so the session is the newer entry.
  form1().Ler1Click();
  const QString session = dir.filePath(QStringLiteral("estudo.sessao"));
  Answer(form1(), session);
  Find<QAction>("saveSessionAction")->trigger();
  EXPECT_TRUE(reported.isEmpty()) << reported.join(QStringLiteral("\n")).toStdString();

  windows = std::make_unique<ProgramWindows>();
  QMenu* recent = form1().recentFiles();
  EXPECT_TRUE(recent->isEnabled());
  QStringList shown;
  // A session is marked with (sessão) after its name, while a circuit shows the bare file name.
  for (const QAction* item : recent->actions()) shown << item->text();
  EXPECT_EQ(shown,
            QStringList({QStringLiteral("estudo.sessao (sessão)"), QStringLiteral("meu.cha")}));
  recent->actions()[1]->trigger();
  EXPECT_EQ(Find<TNEdit>("NER")->panel_real(), 1.25L);
  // Read again, the circuit file comes first.
  shown.clear();
  // The actions are asked for again, because opening the circuit has moved it to the front.
  for (const QAction* item : form1().recentFiles()->actions()) shown << item->text();
  EXPECT_EQ(shown.front(), QStringLiteral("meu.cha"));
  EXPECT_TRUE(reported.isEmpty());
}

}  // namespace
}  // namespace chua::test
