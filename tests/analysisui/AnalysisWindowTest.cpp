/*
 * Drives the analysis windows through the real main window: it types values, triggers menu items,
 * clicks, drags and exports, then compares what is shown or written with the library's values or
 * with chua-sim's output. Tests common to the windows run once per row of kWindowCases; those for
 * one window use EachWindowTest and name their menu item. Computations run on a worker thread, so
 * a test sets the fields, triggers the action and waits for the end before reading results. Error
 * messages are collected in the fixture, and a test that expects one must clear it before
 * TearDown.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <vector>

#include "analysisui/AnalysisMenu.h"
#include "analysisui/AnalysisTexts.h"
#include "analysisui/AnalysisView.h"
#include "analysisui/CompareWindow.h"
#include "analysisui/DiagramWindow.h"
#include "analysisui/ExploreWindow.h"
#include "analysisui/OrbitWindow.h"
#include "analysisui/PlaneWindow.h"
#include "analysisui/SectionWindow.h"
#include "analysisui/SettingFields.h"
#include "app/Form1.h"
#include "app/Startup.h"
#include "controls/ErrorReporter.h"
#include "controls/ExportDialog.h"
#include "controls/NEdit.h"
#include "controls/WorkerThread.h"
#include "io/AnalysisCsv.h"
#include "io/OrbitText.h"
#include "io/SessionFile.h"
#include "render/BranchPicture.h"
#include "tests/support/Child.h"
#include "tests/support/DialogUser.h"
#include "tests/support/RunSim.h"

namespace chua {
namespace {

// Types a value into a main-window field and leaves it, as the user would.
void Type(TNEdit* field, const QString& text) {
  // Setting the text moves no focus, so the validation that leaving the field would bring is
  // called by hand. Without it the tests would not follow the path of a user's edit.
  field->setText(text);
  field->ValidateOnExit();
}

// What the tests need to know of each window, whatever it computes.
struct WindowCase {
  const char* name;
  const char* item;  // the object name of its item in "Análise"
  CircuitParams (*requested)(AnalysisWindow*);
  // Small settings that finish in a moment, and settings that would run for minutes.
  void (*quick)(AnalysisWindow*, TForm1&);
  void (*endless)(AnalysisWindow*, TForm1&);
  // The chua-sim arguments of the computation asked for; none for a window without a command.
  std::vector<std::string> (*arguments)(AnalysisWindow*);
  // Whether a zoom computes the new range afresh (or only enlarges the picture).
  bool zoomComputes = true;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// messages instead of a dump of its bytes.
void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

// These casts are unchecked. They hold because each row of kWindowCases pairs its functions with
// the menu item of the matching window; a row with the wrong item would be undefined behaviour,
// not a failed test.
DiagramWindow* AsDiagram(AnalysisWindow* w) { return static_cast<DiagramWindow*>(w); }
PlaneWindow* AsPlane(AnalysisWindow* w) { return static_cast<PlaneWindow*>(w); }

SectionWindow* AsSection(AnalysisWindow* w) { return static_cast<SectionWindow*>(w); }

CompareWindow* AsCompare(AnalysisWindow* w) { return static_cast<CompareWindow*>(w); }
ExploreWindow* AsExplore(AnalysisWindow* w) { return static_cast<ExploreWindow*>(w); }

OrbitWindow* AsOrbit(AnalysisWindow* w) { return static_cast<OrbitWindow*>(w); }

// The comparison must stay first: CommandWindowTest takes the rows from the second on and calls
// their `arguments`, which is null here. Diagram and Plane leave out the last field and so keep
// zoomComputes true; the other rows set it to false. The lambdas capture nothing, which lets them
// convert to plain function pointers.
const WindowCase kWindowCases[] = {
    {"Compare", "compareAction", [](AnalysisWindow* w) { return AsCompare(w)->params(); },
     [](AnalysisWindow*, TForm1& f) {
       // The comparison's length is set in the main window, so this row's settings go to the form
       // and ignore the window argument.
       Type(test::Child<TNEdit>(f, "NEciclos"), QStringLiteral("20"));
     },
     [](AnalysisWindow*, TForm1& f) {
       // 100,000,000 cycles of 10,000 steps each make 1e12 steps, far more than a test could wait
       // for. It can end only by being cancelled.
       Type(test::Child<TNEdit>(f, "NEciclos"), QStringLiteral("100000000"));
       Type(test::Child<TNEdit>(f, "NEpontos"), QStringLiteral("10001"));
     },
     nullptr, false},
    {"Section", "sectionAction", [](AnalysisWindow* w) { return AsSection(w)->request().params; },
     [](AnalysisWindow* w, TForm1&) {
       AsSection(w)->transientField->setValue(20);
       AsSection(w)->periodsField->setValue(64);
     },
     [](AnalysisWindow* w, TForm1&) { AsSection(w)->transientField->setValue(100000000); },
     [](AnalysisWindow* w) { return CommandArguments(AsSection(w)->request()); }, false},
    {"Diagram", "diagramAction", [](AnalysisWindow* w) { return AsDiagram(w)->request().params; },
     [](AnalysisWindow* w, TForm1&) {
       // Six values of 20 + 16 periods each make 216 periods in all, on the coarse grid that SetUp
       // types in.
       AsDiagram(w)->countField->setValue(6);
       AsDiagram(w)->transientField->setValue(20);
       AsDiagram(w)->periodsField->setValue(16);
     },
     [](AnalysisWindow* w, TForm1&) {
       // The transient alone is 2000 · 1,000,000 = 2e9 periods, so the computation is still
       // running whenever the test looks.
       AsDiagram(w)->countField->setValue(2000);
       AsDiagram(w)->transientField->setValue(1000000);
     },
     [](AnalysisWindow* w) { return CommandArguments(AsDiagram(w)->request()); }},
    {"Plane", "planeAction", [](AnalysisWindow* w) { return AsPlane(w)->request().params; },
     [](AnalysisWindow* w, TForm1&) {
       // 4 · 3 = 12 cells of 36 periods each. The two counts differ, so an exchange of rows and
       // columns would change the exported data.
       AsPlane(w)->xCountField->setValue(4);
       AsPlane(w)->yCountField->setValue(3);
       AsPlane(w)->transientField->setValue(20);
       AsPlane(w)->periodsField->setValue(16);
     },
     [](AnalysisWindow* w, TForm1&) {
       AsPlane(w)->xCountField->setValue(200);
       AsPlane(w)->yCountField->setValue(200);
       AsPlane(w)->transientField->setValue(1000000);
     },
     [](AnalysisWindow* w) { return CommandArguments(AsPlane(w)->request()); }},
    {"Orbit", "orbitAction", [](AnalysisWindow* w) { return AsOrbit(w)->request().params; },
     [](AnalysisWindow* w, TForm1&) {
       // The orbit window has three lengths to shorten: the transient, the returns searched, and
       // the attractor's points, which are 2000 by default.
       AsOrbit(w)->transientField->setValue(20);
       AsOrbit(w)->returnsField->setValue(20);
       AsOrbit(w)->attractorField->setValue(64);
     },
     [](AnalysisWindow* w, TForm1&) { AsOrbit(w)->transientField->setValue(100000000); },
     [](AnalysisWindow* w) { return CommandArguments(AsOrbit(w)->request()); }, false},
    {"Explore", "exploreAction", [](AnalysisWindow* w) { return AsExplore(w)->request().params; },
     [](AnalysisWindow* w, TForm1&) {
       AsExplore(w)->transientField->setValue(20);
       AsExplore(w)->periodsField->setValue(64);
     },
     [](AnalysisWindow* w, TForm1&) { AsExplore(w)->transientField->setValue(100000000); },
     [](AnalysisWindow* w) { return CommandArguments(AsExplore(w)->request()); }, false},
};

// Exports the window's data as the user would, choosing `chosen` in the file dialog: the text
// of `written` (the file the window wrote), none when there is no such file.
std::optional<std::string> ExportedData(AnalysisWindow* window, const QString& chosen,
                                        const QString& written) {
  // Takes the place of running the dialog: it chooses the name and answers as if the user had
  // accepted. The window then goes on with its own handling of the name, such as adding a suffix,
  // which is why `chosen` and `written` can differ.
  window->runFileDialog = [&](QFileDialog* dialog) {
    dialog->selectFile(chosen);
    return true;
  };
  window->ExportDataClick();
  QFile file(written);
  // A file that cannot be opened is an answer, not a failure: callers use it to poll until there
  // is something to export, or to show that an export was refused.
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll().toStdString();
}

// A diagram of `count` values with a short transient and few samples, done in a moment.
void ShortDiagram(DiagramWindow* window, int count) {
  // Each value costs 10 + 8 = 18 periods. Tests that count a value's samples rely on the 8 set
  // here.
  window->countField->setValue(count);
  window->transientField->setValue(10);
  window->periodsField->setValue(8);
}

// The standard output of chua-sim with `args`, which must succeed.
std::string SimOutput(const std::vector<std::string>& args) {
  // EXPECT is used because GoogleTest's ASSERT macros work only in functions returning void. After
  // a failure the output is still returned, and the caller's comparison goes on with it.
  const test::SimResult r = test::RunSim(args);
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

class AnalysisWindowTest : public testing::TestWithParam<WindowCase> {
 protected:
  void SetUp() override {
    // Installed before the windows exist, so that no message, even one from their construction,
    // opens a modal box that would block the test.
    SetErrorReporter([this](const QString& message) { reported.append(message); });
    program = std::make_unique<ProgramWindows>();
    // A coarse grid keeps every computation short: 100 steps per source period.
    Type(Find<TNEdit>("NEpontos"), QStringLiteral("101"));
    // The trapezoid has its own grid field, so both must be made coarse for the windows to be
    // quick whichever method they use.
    Type(Find<TNEdit>("NEpct"), QStringLiteral("101"));
  }
  void TearDown() override {
    // The order matters. The windows go first, since destroying them must also end any
    // computation; then no worker may be left. The reporter captures this fixture, so it is
    // removed only once no window can call it. Last, any message that a test did not expect and
    // clear fails it.
    program.reset();
    EXPECT_EQ(WorkerThread::Live(), 0);
    SetErrorReporter({});
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QStringLiteral("\n")).toStdString();
  }

  TForm1& form1() { return *program->form1; }
  template <class Widget>
  Widget* Find(const char* name, std::source_location where = std::source_location::current()) {
    // The default argument for `where` is evaluated at the call, so a missing widget is reported
    // at the test's own line and not in this helper.
    return test::Child<Widget>(form1(), name, where);
  }
  // The window of the menu item `item`, made now if it was never opened; the test stops when
  // the item has no window of type W.
  template <class W = AnalysisWindow>
  W* WindowOf(const char* item, std::source_location where = std::source_location::current()) {
    // The lookup gives null both for an item without a window and for a window of another type
    // than W, so one message covers both cases.
    if (W* window = form1().analysisWindows().Window<W>(item)) return window;
    const std::string message = std::string("no window of type ") +
                                W::staticMetaObject.className() + " for the item " + item;
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << message;
    // A function that returns a pointer cannot use ASSERT, so after recording the failure it
    // throws. GoogleTest catches the exception and ends the test before the null pointer is used.
    throw test::MissingChild(message);
  }
  AnalysisWindow* Window() { return WindowOf(GetParam().item); }

  // Opens the window from its menu item with `settings` applied first.
  AnalysisWindow* OpenWith(void (*settings)(AnalysisWindow*, TForm1&)) {
    // Window() makes the window without opening it, so its fields can be filled first. Triggering
    // the item then shows it and starts the computation with those settings; filling them
    // afterwards would leave the first run on the defaults.
    settings(Window(), form1());
    Find<QAction>(GetParam().item)->trigger();
    return Window();
  }

  static void WaitUntilDone(AnalysisWindow* window) {
    // Waits at most 6000 · 10 ms, about a minute. qWait runs the event loop meanwhile, which lets
    // results queued by the worker reach the window; a plain sleep would hold them back.
    for (int i = 0; i < 6000 && window->Computing(); ++i) QTest::qWait(10);
    // A fatal failure here returns from this helper only, not from the test that called it.
    ASSERT_FALSE(window->Computing());
  }

  // Held by pointer so that a test can replace the whole set of windows, which the table loops do
  // to start every row from default fields.
  std::unique_ptr<ProgramWindows> program;
  QStringList reported;
};

TEST_P(AnalysisWindowTest, OpensFromItsMenuItemWithTheMainWindowsValues) {
  const QList<QAction*> items = Find<QMenu>("analysisMenu")->actions();
  EXPECT_TRUE(items.contains(Find<QAction>(GetParam().item)));
  Type(Find<TNEdit>("NEF"), QStringLiteral("0.62"));
  Type(Find<TNEdit>("NER"), QStringLiteral("1.8"));
  // The fields were typed before the item is triggered, so the request checked below must hold
  // these values and the 101 points from SetUp.
  AnalysisWindow* window = OpenWith(GetParam().quick);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->Computing());
  const CircuitParams p = GetParam().requested(window);
  // The comparison is exact in long double: the typed decimal must be converted at full precision,
  // since going through double would give another value.
  EXPECT_EQ(p.F, 0.62L);
  EXPECT_EQ(p.R, 1.8L);
  EXPECT_EQ(p.pontos, 101.0L);
  WaitUntilDone(window);
  // The worker must be gone once the window says it is done, not only when the window is
  // destroyed.
  EXPECT_EQ(WorkerThread::Live(), 0);
}

struct StopCase {
  const char* name;
  void (*stop)(AnalysisWindow*);
};

const StopCase kStopCases[] = {
    {"Cancelar", [](AnalysisWindow* w) { QTest::mouseClick(w->cancelButton(), Qt::LeftButton); }},
    {"Closing", [](AnalysisWindow* w) { w->close(); }},
};

TEST_P(AnalysisWindowTest, CancelAndCloseStopTheComputationAndLeaveNoThread) {
  // Both ways of stopping are tried on the same window, so the second pass also shows that a
  // stopped window can be opened and computed again.
  for (const StopCase& c : kStopCases) {
    SCOPED_TRACE(c.name);
    AnalysisWindow* window = OpenWith(GetParam().endless);
    ASSERT_TRUE(window->Computing());
    EXPECT_EQ(WorkerThread::Live(), 1);
    EXPECT_TRUE(window->cancelButton()->isVisible());
    QTest::qWait(150);  // well under way
    // Checked again after the pause: if the computation had ended by itself, the stop below would
    // prove nothing.
    ASSERT_TRUE(window->Computing());
    // The main window answers meanwhile.
    Type(Find<TNEdit>("NEL"), QStringLiteral("1.5"));
    EXPECT_EQ(Find<TNEdit>("NEL")->panel_real(), 1.5L);
    const auto before = std::chrono::steady_clock::now();
    // No event loop runs between the stop and the checks after it. Both the button and the closing
    // must therefore wait for the worker to end before they return.
    c.stop(window);
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_FALSE(window->Computing());
    EXPECT_EQ(WorkerThread::Live(), 0);
    EXPECT_FALSE(window->cancelButton()->isVisible());
    // The time taken is only recorded in the test report; no limit is set on it, so a slow machine
    // does not fail the test.
    RecordProperty(
        std::string(c.name) + "_ms",
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
  }
}

TEST_P(AnalysisWindowTest, EditingTheMainWindowDuringAComputationChangesNothingInIt) {
  Type(Find<TNEdit>("NEF"), QStringLiteral("0.61"));
  AnalysisWindow* window = OpenWith(GetParam().quick);
  ASSERT_TRUE(window->Computing());
  // This edit comes after the computation has read its values. A window that read the form again
  // while running or exporting would show 0.7 and 201 below.
  Type(Find<TNEdit>("NEF"), QStringLiteral("0.7"));
  Type(Find<TNEdit>("NEpontos"), QStringLiteral("201"));
  WaitUntilDone(window);
  const CircuitParams p = GetParam().requested(window);
  EXPECT_EQ(p.F, 0.61L);
  EXPECT_EQ(p.pontos, 101.0L);
  if (!GetParam().arguments) return;  // no command to compare with
  // The results are those of the values read at the start: chua-sim with them agrees.
  const std::vector<std::string> args = GetParam().arguments(window);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("dados.csv"));
  // The chosen name already ends in .csv, so the file written is the file chosen.
  const std::optional<std::string> text = ExportedData(window, file, file);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("# F 0.61"), std::string::npos);
  // The command's whole output must appear as one unbroken piece of the export, so one differing
  // digit in any row fails the test.
  EXPECT_NE(text->find(SimOutput(args)), std::string::npos);
}

TEST_P(AnalysisWindowTest, SavesThePictureAsPngOrSvgByTheChosenType) {
  AnalysisWindow* window = OpenWith(GetParam().quick);
  window->resize(700, 560);
  WaitUntilDone(window);
  QTemporaryDir dir;
  struct Answer {
    QString filter, name, saved;
  };
  // The chosen type supplies a suffix only where the name has none. In the third answer the typed
  // .svg wins over the PNG filter, and the file must really hold SVG.
  const Answer answers[] = {{kPngFilter, "figura", "figura.png"},
                            {kSvgFilter, "figura", "figura.svg"},
                            {kPngFilter, "outra.svg", "outra.svg"}};
  for (const Answer& a : answers) {
    window->runFileDialog = [&](QFileDialog* dialog) {
      dialog->selectNameFilter(a.filter);
      dialog->selectFile(dir.filePath(a.name));
      return true;
    };
    window->SaveImageClick();
    QFile file(dir.filePath(a.saved));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << a.saved.toStdString();
    const QByteArray bytes = file.readAll();
    if (a.saved.endsWith(QStringLiteral(".svg"))) {
      EXPECT_TRUE(bytes.contains("<svg")) << a.saved.toStdString();
      continue;
    }
    const QImage picture = QImage::fromData(bytes, "PNG");
    // The picture is as large as the view, so the resize above decides how many pixels there are
    // to search for colour.
    ASSERT_EQ(picture.size(), window->view()->size());
    // Something besides the white ground and the black axes is drawn: the results.
    int coloured = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        // White, black and greys have saturation 0 on a scale that ends at 255. A threshold of 80
        // also leaves out faintly tinted pixels, so what is counted is drawn in a clear colour.
        coloured += c.saturation() > 80 ? 1 : 0;
      }
    EXPECT_GT(coloured, 5);
  }
}

struct DialogCase {
  const char* name;
  const char* filter;  // "": the data dialog; otherwise the image dialog with this type
  const char* existing;  // a name in the folder holding "old" ("name>target": a link), or ""
  const char* typed;
  bool replace;          // the answer when asked
  const char* question;  // the file the dialog asks about, "" when it asks nothing
  const char* written;   // the name that gets the export, "" for none in the folder
};

// Each row gives what stands in the folder, what is typed and how the question is answered, then
// the question expected and the file that should change. Where `written` is empty and a plain file
// existed, that file must still hold "old".
const DialogCase kDialogCases[] = {
    {"newNameGetsTheSuffix", "", "", "dados", true, "", "dados.csv"},
    {"replacingIsAskedAboutTheSuffixedName", "", "dados.csv", "dados", false, "dados.csv", ""},
    {"replacingTheSuffixedNameWhenConfirmed", "", "dados.csv", "dados", true, "dados.csv",
     "dados.csv"},
    {"anImageTypeGivesItsSuffix", "Imagem SVG (*.svg)", "figura.svg", "figura", false,
     "figura.svg", ""},
    // A name that stands as it is keeps it: no "dados.csv" beside "dados".
    {"aStandingNameIsKept", "", "dados", "dados", true, "dados", "dados"},
    // A device behind a link is written through: nothing new in the folder.
    {"aLinkToADeviceIsWrittenThrough", "", "sink>/dev/null", "sink", true, "sink", ""},
};

TEST_P(AnalysisWindowTest, ExportDialogsAskAboutTheFileReallyWritten) {
  AnalysisWindow* window = OpenWith(GetParam().quick);
  WaitUntilDone(window);
  // The dialog itself runs here, unlike in the other export tests, because its question about
  // replacing a file is what is being tested.
  window->runFileDialog = [](QFileDialog* dialog) { return dialog->exec() == QDialog::Accepted; };
  for (const DialogCase& c : kDialogCases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString existing = QString::fromUtf8(c.existing);
    QStringList expected;
    // A name with '>' describes a link. For "sink>/dev/null" the arrow is at index 4, so the link
    // is "sink" and its target is "/dev/null".
    if (const qsizetype arrow = existing.indexOf(u'>'); arrow >= 0) {
      ASSERT_TRUE(QFile::link(existing.mid(arrow + 1), dir.filePath(existing.left(arrow))));
      expected << existing.left(arrow);
    } else if (!existing.isEmpty()) {
      QFile file(dir.filePath(existing));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("old");
      expected << existing;
    }
    const QString written = QString::fromUtf8(c.written);
    // A replaced file is already in the list; adding it twice would make the comparison with the
    // folder fail.
    if (!written.isEmpty() && !expected.contains(written)) expected << written;
    expected.sort();
    const bool image = *c.filter != 0;
    {
      // Made before the click, because the dialog's exec() does not return until the dialog is
      // closed: whatever answers it must already be waiting.
      test::DialogUser user(dir.filePath(QString::fromUtf8(c.typed)), QString::fromUtf8(c.filter),
                      c.replace);
      if (image)
        window->SaveImageClick();
      else
        window->ExportDataClick();
      const QString question = QString::fromUtf8(c.question);
      // The question must begin with the full name including its suffix. Asking about "dados"
      // while writing "dados.csv" would replace a file the user was never asked about.
      if (question.isEmpty())
        EXPECT_TRUE(user.question().isEmpty()) << user.question().toStdString();
      else
        EXPECT_TRUE(user.question().startsWith(question + QStringLiteral(" already exists")))
            << user.question().toStdString();
    }
    // The whole folder is compared, so a stray extra file fails too. QDir::System is needed for
    // the link to /dev/null, which the listing would otherwise leave out as a device.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              expected);
    for (const QString& name : expected) {
      QFile file(dir.filePath(name));
      // What is written to the device cannot be read back, so for the link it is enough that it
      // still stands alone in the folder.
      if (QFileInfo(file).isSymLink()) continue;
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QByteArray bytes = file.readAll();
      // A data export begins with a "#" line, which tells it from the earlier content. This holds
      // because the rows with an image type expect nothing to be written.
      if (name == written)
        EXPECT_TRUE(bytes.startsWith("#")) << name.toStdString();
      else
        EXPECT_EQ(bytes, "old") << name.toStdString();
    }
  }
}

// The windows whose results a chua-sim command computes too.
class CommandWindowTest : public AnalysisWindowTest {};

TEST_P(CommandWindowTest, ExportedDataAreTheCommandsOutputAfterTheCommandAndTheValues) {
  // A value other than the default shows that the exported values are those in use, not a fixed
  // list.
  Type(Find<TNEdit>("NEm1"), QStringLiteral("0.72"));
  AnalysisWindow* window = OpenWith(GetParam().quick);
  WaitUntilDone(window);
  QTemporaryDir dir;
  const std::optional<std::string> exported =
      ExportedData(window, dir.filePath(QStringLiteral("dados")),
                   dir.filePath(QStringLiteral("dados.csv")));  // the suffix of the type added
  ASSERT_TRUE(exported);
  const std::string& text = *exported;

  // The first line is the command that reproduces the rest; the circuit's values follow.
  const std::size_t end = text.find('\n');
  // Searching backwards from position 0 can match only at the very start, so this means "begins
  // with".
  ASSERT_EQ(text.rfind("# chua-sim ", 0), 0u);
  std::vector<std::string> args;
  // "# chua-sim " has 11 characters; what follows up to the line's end is split at single spaces.
  // No argument may therefore contain a space, or the words would not match the arguments below.
  const QStringList words =
      QString::fromStdString(text.substr(11, end - 11)).split(QLatin1Char(' '));
  for (const QString& w : words) args.push_back(w.toStdString());
  EXPECT_EQ(args, GetParam().arguments(window));
  std::size_t body = end + 1;
  int valueLines = 0;
  // Steps from line to line while they begin with "# ". On leaving the loop, `body` is at the
  // first line without that mark, where the command's own output starts.
  while (text.compare(body, 2, "# ") == 0) {
    body = text.find('\n', body) + 1;
    ++valueLines;
  }
  EXPECT_EQ(valueLines, 15);
  EXPECT_NE(text.find("# m1 0.72"), std::string::npos);
  // The command is run with the arguments read from the file, so the exported first line is proved
  // to reproduce the rest byte for byte.
  EXPECT_EQ(text.substr(body), SimOutput(args));
}

TEST_P(AnalysisWindowTest, DraggingZoomsAndVoltarGoesBack) {
  AnalysisWindow* window = OpenWith(GetParam().quick);
  window->resize(800, 640);
  WaitUntilDone(window);
  const auto arguments = [&] {
    // The comparison has no command, so it gives an empty list each time and the equality check
    // after Voltar then holds without saying anything; the range check at the end still covers it.
    return GetParam().arguments ? GetParam().arguments(window) : std::vector<std::string>();
  };
  const std::vector<std::string> whole = arguments();
  EXPECT_FALSE(window->backButton()->isEnabled());
  const PlotFrame frame = window->CurrentFrame();
  // From a quarter of the plot to its centre: the rectangle covers a quarter of each axis, away
  // from the edges.
  const QPoint a = frame.area.topLeft() + QPoint(frame.area.width() / 4, frame.area.height() / 4);
  const QPoint b = frame.area.center();
  QTest::mousePress(window->view(), Qt::LeftButton, {}, a);
  QTest::mouseRelease(window->view(), Qt::LeftButton, {}, b);
  EXPECT_TRUE(window->backButton()->isEnabled());
  if (GetParam().zoomComputes) {
    EXPECT_TRUE(window->Computing());
    const std::vector<std::string> zoomed = arguments();
    EXPECT_NE(zoomed, whole);
    // The horizontal range is the one under the rectangle: --from A, or --x NAME A B NX.
    const bool plane = whole[0] == "plane";
    // The option's value is one word after --from but two after --x, since the parameter's name
    // comes in between.
    const auto at = [&](const std::vector<std::string>& args) {
      const auto it = std::find(args.begin(), args.end(), plane ? "--x" : "--from");
      return std::stold(*(it + (plane ? 2 : 1)));
    };
    // Exact equality asks two things: the new range starts at the value under the pressed pixel,
    // and the argument's text carries enough digits to give back the same long double.
    EXPECT_EQ(at(zoomed), frame.XAt(a.x()));
    WaitUntilDone(window);
  } else {
    EXPECT_FALSE(window->Computing());
    // Where only the picture is enlarged, the frame as it was before the drag says which range the
    // two corners stand for; the new frame must have exactly that one.
    ViewRange expected;
    ASSERT_TRUE(frame.RangeOf(a, b, expected));
    EXPECT_EQ(window->CurrentFrame().range, expected);
  }
  QTest::mouseClick(window->backButton(), Qt::LeftButton);
  EXPECT_EQ(arguments(), whole);
  // One zoom leaves one step to go back, so Voltar is disabled again at once, before a
  // recomputation that it may have started is over.
  EXPECT_FALSE(window->backButton()->isEnabled());
  WaitUntilDone(window);
  EXPECT_EQ(window->CurrentFrame().range, frame.range);
}

TEST_P(AnalysisWindowTest, TheStatusLineShowsTheNewPictureUnderTheMouseAfterAZoom) {
  AnalysisWindow* window = OpenWith(GetParam().quick);
  window->resize(800, 640);
  WaitUntilDone(window);
  const PlotFrame frame = window->CurrentFrame();
  // Five eighths of the way across and down, so the point is outside the rectangle dragged below
  // but still inside the plot. The values under it are bound to change with the zoom.
  const QPoint at = frame.area.center() + QPoint(frame.area.width() / 8, frame.area.height() / 8);
  const auto moveTo = [&](QPoint point) {
    // Sent straight to the view, so the position does not depend on where the real pointer is on
    // the screen.
    QMouseEvent move(QEvent::MouseMove, point, window->view()->mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window->view(), &move);
  };
  moveTo(at);
  const QString before = window->positionLabel()->text();
  ASSERT_FALSE(before.isEmpty());
  // A zoom, and the computation it starts if any, change what lies under the resting mouse.
  const QPoint a = frame.area.topLeft() + QPoint(frame.area.width() / 4, frame.area.height() / 4);
  QTest::mousePress(window->view(), Qt::LeftButton, {}, a);
  QTest::mouseRelease(window->view(), Qt::LeftButton, {}, frame.area.center());
  WaitUntilDone(window);
  // No mouse move was sent since the zoom, so the window must have refreshed the text itself. The
  // move to the same point afterwards must give the same text, which shows that the refreshed one
  // belongs to the new picture.
  const QString after = window->positionLabel()->text();
  EXPECT_NE(after, before);
  moveTo(at);
  EXPECT_EQ(window->positionLabel()->text(), after);
}

TEST_P(AnalysisWindowTest, RepeatedZoomingStopsAtTheSmallestRange) {
  AnalysisWindow* window = OpenWith(GetParam().quick);
  window->resize(800, 640);
  WaitUntilDone(window);
  // Each drag keeps a quarter of either axis: 1e-15 of the values is reached in about 25.
  int zooms = 0;
  // A quarter kept per drag gives 0.25^25, about 9e-16, after 25 drags. The limit of 60 ends the
  // loop if the range never stops shrinking, and the check after it then fails.
  for (; zooms < 60; ++zooms) {
    const PlotFrame frame = window->CurrentFrame();
    const QPoint a = frame.area.topLeft() + QPoint(frame.area.width() / 4, frame.area.height() / 4);
    QTest::mousePress(window->view(), Qt::LeftButton, {}, a);
    QTest::mouseRelease(window->view(), Qt::LeftButton, {}, frame.area.center());
    WaitUntilDone(window);
    // Drawing is forced at every depth, because ticks whose spacing nears the rounding of the
    // values are where drawing could loop or fail.
    window->view()->grab();  // the picture, axes and ticks drawn at this range
    // An unchanged range means the drag was not followed: the smallest range has been reached.
    if (window->CurrentFrame().range == frame.range) break;
  }
  EXPECT_LT(zooms, 60);
  const ViewRange last = window->CurrentFrame().range;
  for (const auto& [from, to] : {std::pair{last.x0, last.x1}, std::pair{last.y0, last.y1}}) {
    const long double size = std::max(std::fabs(from), std::fabs(to));
    // The limit is relative to the larger end of the axis, since that sets the spacing of the
    // numbers. The factor 0.999 allows for rounding.
    EXPECT_GE(to - from, kSmallestZoom * size * 0.999L) << static_cast<double>(from);
    // Since a drag divides the width by four, a range that can shrink no further should be within
    // about four times the limit. The factor 8 leaves room for corners that fall on whole pixels.
    EXPECT_LT(to - from, kSmallestZoom * size * 8) << static_cast<double>(from);
  }
}

// The row's name becomes the last part of the test's name, so it must be unique in the table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Windows, AnalysisWindowTest, testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });
// Every window but the comparison, which is first.
INSTANTIATE_TEST_SUITE_P(Windows, CommandWindowTest,
                         testing::ValuesIn(std::begin(kWindowCases) + 1, std::end(kWindowCases)),
                         [](const auto& info) { return std::string(info.param.name); });

// What one window alone does: its double click, failures, figures and export.
class EachWindowTest : public AnalysisWindowTest {};

struct PartialCase {
  const char* name;
  const char* item;  // the menu item that opens the window
  // Sets the window to a computation of `points` points that lasts a few seconds.
  void (*settings)(AnalysisWindow*, std::size_t& points);
  std::size_t rowsPerPoint;
};

const PartialCase kPartialCases[] = {
    {"Diagram", "diagramAction",
     [](AnalysisWindow* w, std::size_t& points) {
       auto* window = static_cast<DiagramWindow*>(w);
       window->countField->setValue(400);
       // 400 values of 20,002 periods are about eight million periods: long enough to export in
       // the middle. With 2 samples per value, each finished value gives two rows.
       window->transientField->setValue(20000);
       window->periodsField->setValue(2);
       points = 400;
     },
     2},
    {"Plane", "planeAction",
     [](AnalysisWindow* w, std::size_t& points) {
       auto* window = static_cast<PlaneWindow*>(w);
       // 20 · 20 cells make the same 400 points as the diagram, but a cell gives one row however
       // many periods it samples.
       window->xCountField->setValue(20);
       window->yCountField->setValue(20);
       window->transientField->setValue(20000);
       window->periodsField->setValue(2);
       points = 400;
     },
     1},
};

// Data exported while the window computes say first that they are a part, and which points
// are missing; the line naming the run (which gives every point) comes after it.
TEST_F(EachWindowTest, DataExportedWhileComputingAreMarkedPartial) {
  for (const PartialCase& c : kPartialCases) {
    SCOPED_TRACE(c.name);
    std::size_t points = 0;
    // GetParam() may not be called in a TEST_F, so Window() and OpenWith() cannot be used here;
    // the item comes from the row.
    AnalysisWindow* window = WindowOf(c.item);
    c.settings(window, points);
    Find<QAction>(c.item)->trigger();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("parte.csv"));
    std::optional<std::string> text;
    // Tries to export every 10 ms until a file appears, for 3000 rounds at most. It must succeed
    // while points are still missing, which the check on Computing() after the loop confirms.
    for (int i = 0; i < 3000 && window->Computing() && !text; ++i) {
      QTest::qWait(10);
      text = ExportedData(window, file, file);
    }
    ASSERT_TRUE(window->Computing()) << "done before any export: the case is too short";
    ASSERT_TRUE(text);
    // The text is already in memory, so the rest of the computation is of no use and need not be
    // waited for.
    window->Cancel();
    const std::string first = text->substr(0, text->find('\n'));
    std::size_t done = 0, total = 0;
    // sscanf returns the number of values it converted, so 2 means that both counts were read.
    ASSERT_EQ(std::sscanf(first.c_str(), "# partial export: %zu of %zu points computed; missing: ",
                          &done, &total),
              2)
        << first;
    EXPECT_EQ(total, points);
    EXPECT_LT(done, total);
    // The missing ones, counted from the list of ranges.
    std::size_t missing = 0;
    const std::string list = first.substr(first.find("missing: ") + 9);
    // Reads a list such as "3-7, 9": the range gives 7 - 3 + 1 = 5, the single number 1, so 6 are
    // missing. The range must be tried first, because the pattern for one number would also match
    // the "3" of "3-7" and stop at the dash. %n stores the characters used and is not counted in
    // the return value.
    for (std::size_t at = 0; at < list.size();) {
      std::size_t from = 0, to = 0;
      int used = 0;
      if (std::sscanf(list.c_str() + at, "%zu-%zu%n", &from, &to, &used) == 2)
        missing += to - from + 1;
      else if (std::sscanf(list.c_str() + at, "%zu%n", &from, &used) == 1)
        ++missing;
      else
        break;
      at += static_cast<std::size_t>(used);
      if (list.compare(at, 2, ", ") == 0) at += 2;
    }
    EXPECT_EQ(missing, total - done);
    const std::size_t second = text->find('\n') + 1;
    // Comparing 11 characters at the start of the second line fixes the order: the notice of a
    // partial export comes first, then the command.
    EXPECT_EQ(text->compare(second, 11, "# chua-sim "), 0);
    // As many rows as points done.
    const std::size_t columns = text->find(c.rowsPerPoint == 1 ? "x,y,period" : "value,k,iL");
    ASSERT_NE(columns, std::string::npos);
    // Starts after the column line's own newline, so each newline counted from here on ends one
    // row of data.
    const std::string rows = text->substr(text->find('\n', columns) + 1);
    EXPECT_EQ(static_cast<std::size_t>(std::count(rows.begin(), rows.end(), '\n')),
              done * c.rowsPerPoint);
  }
}

TEST_F(EachWindowTest, AnaliseMenuListsTheWindowsAfterTheExactSolution) {
  QStringList titles;
  // The order is compared as well as the texts, because a user finds the items by their place in
  // the menu.
  for (const QAction* item : Find<QMenu>("analysisMenu")->actions()) titles << item->text();
  EXPECT_EQ(
      titles,
      QStringList({QStringLiteral("Solução exata"), QStringLiteral("Comparar métodos"),
                   QStringLiteral("Seção estroboscópica"), QStringLiteral("Diagrama de bifurcação"),
                   QStringLiteral("Mapa de parâmetros"), QStringLiteral("Órbitas periódicas"),
                   QStringLiteral("Explorar"), QStringLiteral("Circuito")}));
  // Each lookup names the window's class, so the loop also checks that every one of these items
  // opens the type meant for it.
  for (AnalysisWindow* w : {static_cast<AnalysisWindow*>(WindowOf<CompareWindow>("compareAction")),
                            static_cast<AnalysisWindow*>(WindowOf<OrbitWindow>("orbitAction")),
                            static_cast<AnalysisWindow*>(WindowOf<SectionWindow>("sectionAction")),
                            static_cast<AnalysisWindow*>(WindowOf<DiagramWindow>("diagramAction")),
                            static_cast<AnalysisWindow*>(WindowOf<PlaneWindow>("planeAction")),
                            static_cast<AnalysisWindow*>(WindowOf<ExploreWindow>("exploreAction"))}) {
    EXPECT_EQ(w->computeButton()->text(), QStringLiteral("Calcular"));
    EXPECT_EQ(w->backButton()->text(), QStringLiteral("Voltar"));
    EXPECT_EQ(w->cancelButton()->text(), QStringLiteral("Cancelar"));
  }
}

TEST_F(EachWindowTest, ExportsStartFromPortugueseNames) {
  const struct {
    const char* item;
    const char* stem;
  } rows[] = {{"compareAction", "comparar-metodos"},
              {"sectionAction", "secao-estroboscopica"},
              {"diagramAction", "diagrama-de-bifurcacao"},
              {"planeAction", "mapa-de-parametros"},
              {"orbitAction", "orbitas-periodicas"},
              {"exploreAction", "explorar"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.item);
    AnalysisWindow* window = WindowOf(row.item);
    // value(0) gives an empty string when nothing is selected, so a dialog without a proposed name
    // fails the comparison instead of reading past the list. Neither dialog is run here.
    EXPECT_EQ(QFileInfo(window->dataDialog()->selectedFiles().value(0)).fileName().toStdString(),
              std::string(row.stem) + ".csv");
    EXPECT_EQ(QFileInfo(window->imageDialog()->selectedFiles().value(0)).fileName().toStdString(),
              std::string(row.stem) + ".png");
  }
}

TEST_F(EachWindowTest, EveryKindIsAMenuItemWhoseWindowIsMadeOnceAndTitledAsTheItem) {
  const QList<QAction*> items = Find<QMenu>("analysisMenu")->actions();
  const std::span<const AnalysisWindowKind> kinds = AnalysisWindowKinds();
  // After the exact one, and before "Circuito", which is no analysis window.
  ASSERT_EQ(static_cast<std::size_t>(items.size()), kinds.size() + 2);
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    SCOPED_TRACE(kinds[k].item);
    // The exact solution's item stands first and is no kind of its own, so kind k is item k + 1.
    const QAction* item = items[static_cast<qsizetype>(k) + 1];
    EXPECT_EQ(item->objectName(), QString::fromLatin1(kinds[k].item));
    EXPECT_EQ(item->text(), *kinds[k].menuText);
    AnalysisWindow* window = WindowOf(kinds[k].item);
    EXPECT_EQ(window->parent(), &form1());
    EXPECT_EQ(window->windowTitle(), item->text());
    // Asking for a window makes it without showing it; the tests that fill fields before opening a
    // window depend on this.
    EXPECT_FALSE(window->isVisible());
    // A second request must give the same object, or settings made through one pointer would be
    // lost to the window that the menu opens.
    EXPECT_EQ(WindowOf(kinds[k].item), window);
  }
  EXPECT_EQ(form1().analysisWindows().Window("exactAction"), nullptr);
  // A window of another type gives null rather than a badly cast pointer; WindowOf turns that null
  // into a failure.
  EXPECT_EQ(form1().analysisWindows().Window<PlaneWindow>("diagramAction"), nullptr);
}

TEST_F(EachWindowTest, TheDiagramOnTheExactFlowIsTheCommandsToo) {
  DiagramWindow* window = WindowOf<DiagramWindow>("diagramAction");
  ShortDiagram(window, 3);
  // findText gives -1 for an unknown text, which would leave nothing chosen without any error. The
  // check of the request's method further down catches that.
  window->methodChooser->setCurrentIndex(
      window->methodChooser->findText(QStringLiteral("Solução exata")));
  Find<QAction>("diagramAction")->trigger();
  WaitUntilDone(window);
  EXPECT_EQ(window->request().method, Method::exact);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("exato.csv"));
  const std::optional<std::string> exported = ExportedData(window, file, file);
  ASSERT_TRUE(exported);
  const std::string& text = *exported;
  const std::vector<std::string> args = CommandArguments(window->request());
  EXPECT_EQ(args[2], "exact");
  const std::string rows = SimOutput(args);
  // The output must hold more than the column line, or the comparison after it could pass with no
  // data at all.
  ASSERT_GT(rows.size(), std::string(kDiagramColumns).size());
  // The export must end with the command's whole output; what stands before it is the heading.
  EXPECT_EQ(text.substr(text.size() - rows.size()), rows);
}

TEST_F(EachWindowTest, DoubleClickOnTheDiagramEntersTheNearestValueIntoItsField) {
  DiagramWindow* window = WindowOf<DiagramWindow>("diagramAction");
  ShortDiagram(window, 5);
  window->paramChooser->setCurrentIndex(window->paramChooser->findText(QStringLiteral("R")));
  ShowReal(window->fromField, 1.5L);
  ShowReal(window->toField, 1.9L);
  Find<QAction>("diagramAction")->trigger();
  window->resize(800, 640);
  WaitUntilDone(window);
  const PlotFrame frame = window->CurrentFrame();
  // A little right of the third value, 1.7: the nearest is still the third.
  const QPoint at(static_cast<int>(frame.PixelX(1.71L)), frame.area.center().y());
  QTest::mouseDClick(window->view(), Qt::LeftButton, {}, at);
  // Compared with SweepValue and not with 1.7L, because a value computed from the range's ends may
  // differ from the literal in its last bit.
  EXPECT_EQ(Find<TNEdit>("NER")->panel_real(), SweepValue(window->request().settings.sweep, 2));
  EXPECT_EQ(Find<TNEdit>("NER")->text(), ShortestText(Find<TNEdit>("NER")->panel_real()));
}

TEST_F(EachWindowTest, DoubleClickOnTheMapEntersBothValues) {
  PlaneWindow* window = WindowOf<PlaneWindow>("planeAction");
  window->xCountField->setValue(3);
  window->yCountField->setValue(3);
  window->transientField->setValue(10);
  window->periodsField->setValue(8);
  // Three values per axis: 0.5, 0.6, 0.7 across and 1.0, 1.1, 1.2 up. The click goes to the last
  // column and the lowest row, so an exchanged or reversed axis would enter other numbers.
  ShowReal(window->xFromField, 0.5L);
  ShowReal(window->xToField, 0.7L);
  ShowReal(window->yFromField, 1.0L);
  ShowReal(window->yToField, 1.2L);
  Find<QAction>("planeAction")->trigger();
  window->resize(800, 640);
  WaitUntilDone(window);
  const PlotFrame frame = window->CurrentFrame();
  const QPoint at(static_cast<int>(frame.PixelX(0.7L)), static_cast<int>(frame.PixelY(1.0L)));
  QTest::mouseDClick(window->view(), Qt::LeftButton, {}, at);
  EXPECT_EQ(Find<TNEdit>("NEF")->panel_real(), 0.7L);
  EXPECT_EQ(Find<TNEdit>("NEw")->panel_real(), 1.0L);
  // The field shows a short decimal, not the long tail of digits of the nearest binary number.
  EXPECT_EQ(Find<TNEdit>("NEF")->text(), QStringLiteral("0.7"));
}

// A value whose exponents cannot be told from rounding is named in the status line, and the
// others keep theirs.
TEST_F(EachWindowTest, AValueWithoutExponentsIsNamedInTheStatusLine) {
  DiagramWindow* window = WindowOf<DiagramWindow>("diagramAction");
  ShortDiagram(window, 2);
  window->paramChooser->setCurrentIndex(window->paramChooser->findText(QStringLiteral("w")));
  ShowReal(window->fromField, 1.0L);
  // With w = 1e30 the source period is about 6e-30. Two values take both ends of the range, so one
  // is ordinary and the other is beyond what the exponents can resolve.
  ShowReal(window->toField, 1e30L);
  Find<QAction>("diagramAction")->trigger();
  WaitUntilDone(window);
  const QString shown = window->faultLabel()->text();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("w="))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral(": ") + analysistext::kUnresolved)) << shown.toStdString();
  ASSERT_EQ(window->values().size(), 2u);
  EXPECT_FALSE(std::isnan(window->values()[0]->exponents.lambda1));
  // A NaN marks exponents that could not be told. It must be tested with isnan, since a NaN is not
  // equal even to itself.
  EXPECT_TRUE(std::isnan(window->values()[1]->exponents.lambda1));
}

TEST_F(EachWindowTest, AFaultingValueIsNamedInTheStatusLineAndTheOthersGoOn) {
  DiagramWindow* window = WindowOf<DiagramWindow>("diagramAction");
  ShortDiagram(window, 3);
  window->paramChooser->setCurrentIndex(window->paramChooser->findText(QStringLiteral("L")));
  // Three values from 0 to 1 are 0, 0.5 and 1. Only the first divides by zero, and it comes first,
  // so the test shows that the fault does not end the sweep.
  ShowReal(window->fromField, 0.0L);
  ShowReal(window->toField, 1.0L);
  Find<QAction>("diagramAction")->trigger();
  WaitUntilDone(window);
  EXPECT_EQ(window->faultLabel()->text(),
            QStringLiteral("Falha em L=0: Floating point division by zero"));
  ASSERT_EQ(window->values().size(), 3u);
  // A faulting value is still a finished one: its entry exists and carries the fault's text, so it
  // can be told from a value not yet computed.
  for (const auto& v : window->values()) ASSERT_TRUE(v.has_value());
  EXPECT_FALSE(window->values()[0]->fault.empty());
  EXPECT_TRUE(window->values()[1]->fault.empty());
  EXPECT_EQ(window->values()[2]->samples.size(), 8u);
  // No error box: TearDown checks that nothing was reported.
}

// A circuit without section times (w ≤ 0, in the main window or in a swept range) is refused
// with the window's own text in the error box, before anything is computed.
struct NoSectionTimeRow {
  const char* name;
  const char* w;                        // typed into the main window's w
  const char* item;                     // the window's item in "Análise"
  void (*settings)(AnalysisWindow*);    // the window's own settings, made before it starts
  // An address into the windows' texts, read only when the test compares the message.
  const QString* message;
};

const NoSectionTimeRow kNoSectionTimes[] = {
    {"CompareAtZeroW", "0", "compareAction", [](AnalysisWindow*) {}, &analysistext::kWPositive},
    {"SectionAtNegativeW", "-1", "sectionAction", [](AnalysisWindow*) {},
     &analysistext::kWPositive},
    {"DiagramOverFAtNegativeW", "-1", "diagramAction",
     [](AnalysisWindow* w) { ShortDiagram(AsDiagram(w), 3); }, &analysistext::kWPositive},
    {"DiagramOverWFromBelowZero", "1.1", "diagramAction",
     [](AnalysisWindow* w) {
       // The main window's w is a good 1.1 here; the fault lies in the swept values -1, 0 and 1.
       // This is why the message differs from the one for the typed w.
       DiagramWindow* d = AsDiagram(w);
       ShortDiagram(d, 3);
       d->paramChooser->setCurrentIndex(d->paramChooser->findText(QStringLiteral("w")));
       ShowReal(d->fromField, -1.0L);
       ShowReal(d->toField, 1.0L);
     },
     &analysistext::kSweptWPositive},
    {"PlaneOverWFromZero", "1.1", "planeAction",
     [](AnalysisWindow* w) {
       ShowReal(AsPlane(w)->yFromField, 0.0L);
       ShowReal(AsPlane(w)->yToField, 1.0L);
     },
     &analysistext::kSweptWPositive},
    {"PlaneOverFAndRAtZeroW", "0", "planeAction",
     [](AnalysisWindow* w) {
       // With R in place of w on the vertical axis, the zero typed into the main window is used
       // for every cell, so the message is again the one for a single w.
       QComboBox* y = AsPlane(w)->yChooser;
       y->setCurrentIndex(y->findText(QStringLiteral("R")));
     },
     &analysistext::kWPositive},
};

TEST_F(EachWindowTest, ACircuitWithoutSectionTimesIsRefusedBeforeAnyWork) {
  for (const NoSectionTimeRow& row : kNoSectionTimes) {
    SCOPED_TRACE(row.name);
    // Fresh windows for each row, so that no field keeps the row before. The new set is built
    // before the old one is destroyed.
    program = std::make_unique<ProgramWindows>();
    Type(Find<TNEdit>("NEw"), QString::fromLatin1(row.w));
    AnalysisWindow* window = WindowOf(row.item);
    row.settings(window);
    Find<QAction>(row.item)->trigger();
    EXPECT_FALSE(window->Computing());
    // Comparing the whole list asks for exactly one message, not merely for the right one among
    // others.
    EXPECT_EQ(reported, QStringList{*row.message});
    // Needed twice over: the next row compares the whole list, and TearDown fails on any message
    // left in it.
    reported.clear();
  }
}

// Settings that give no section are refused in the windows' Portuguese (chua-sim says the
// same in English).
struct SectionRefusalRow {
  const char* name;
  const char* item;
  void (*settings)(AnalysisWindow*, TForm1&);
  const char* message;
};

// Each row breaks one rule: 7.0 is past 2π, about 6.283; pontos = 100.5 gives 99.5 steps per
// period; pct = 10.25 gives 9.25. The two grid rows also choose the method whose field they spoil,
// since the other method's grid does not matter.
const SectionRefusalRow kSectionRefusals[] = {
    {"PhaseOf2Pi", "sectionAction",
     [](AnalysisWindow* w, TForm1&) { ShowReal(AsSection(w)->phaseField, 7.0L); },
     "A fase deve ser de 0 até menos que 2π"},
    {"EulerOnAGridOfNoWholeSteps", "sectionAction",
     [](AnalysisWindow* w, TForm1& f) {
       Type(test::Child<TNEdit>(f, "NEpontos"), QStringLiteral("100.5"));
       QComboBox* method = AsSection(w)->methodChooser;
       // The method is found by the enum value stored with the item, so the row does not depend on
       // the text shown for it.
       method->setCurrentIndex(method->findData(static_cast<int>(Method::euler)));
     },
     "A seção com o Método de Euler precisa que pontos − 1 seja um número inteiro de passos"},
    {"TrapezoidInTheDiagram", "diagramAction",
     [](AnalysisWindow* w, TForm1& f) {
       ShortDiagram(AsDiagram(w), 3);
       Type(test::Child<TNEdit>(f, "NEpct"), QStringLiteral("10.25"));
       QComboBox* method = AsDiagram(w)->methodChooser;
       method->setCurrentIndex(method->findData(static_cast<int>(Method::trapezoid)));
     },
     "A seção com o Método dos trapézios precisa que pct − 1 seja um número inteiro de passos"},
};

TEST_F(EachWindowTest, SettingsWithoutASectionAreRefusedInPortuguese) {
  for (const SectionRefusalRow& row : kSectionRefusals) {
    SCOPED_TRACE(row.name);
    program = std::make_unique<ProgramWindows>();
    AnalysisWindow* window = WindowOf(row.item);
    // The settings run on the new windows, so both the window and the form are fetched after the
    // replacement above.
    row.settings(window, form1());
    Find<QAction>(row.item)->trigger();
    EXPECT_FALSE(window->Computing());
    EXPECT_EQ(reported, QStringList{QString::fromUtf8(row.message)});
    reported.clear();
  }
}

// Zooming a map over w past its lowest cell's edge below zero is refused the same way, and
// leaves the map as it was.
TEST_F(EachWindowTest, AZoomOfTheMapBelowZeroWIsRefused) {
  PlaneWindow* window = WindowOf<PlaneWindow>("planeAction");
  window->xCountField->setValue(2);
  window->yCountField->setValue(2);
  window->transientField->setValue(5);
  window->periodsField->setValue(4);
  // Two rows at 0.01 and 1.0 lie 0.99 apart, so the lower cell's edge is near 0.01 - 0.495 =
  // -0.485. The map itself is accepted, as its two computed values of w are positive.
  ShowReal(window->yFromField, 0.01L);
  ShowReal(window->yToField, 1.0L);
  Find<QAction>("planeAction")->trigger();
  window->resize(800, 640);
  WaitUntilDone(window);
  const PlotFrame frame = window->CurrentFrame();
  ASSERT_LT(frame.range.y0, 0.0L);  // the lower cell reaches half a cell below 0.01
  const std::vector<std::string> before = CommandArguments(window->request());
  // The drag runs down to the bottom edge, so the range asked for takes in the part below zero.
  QTest::mousePress(window->view(), Qt::LeftButton, {}, frame.area.center());
  QTest::mouseRelease(window->view(), Qt::LeftButton, {}, frame.area.bottomRight());
  EXPECT_EQ(reported, QStringList{analysistext::kSweptWPositive});
  reported.clear();
  EXPECT_FALSE(window->Computing());
  // A refused zoom must leave no step to go back to, or Voltar would return to a range that was
  // never left.
  EXPECT_FALSE(window->backButton()->isEnabled());
  EXPECT_EQ(CommandArguments(window->request()), before);
}

TEST_F(EachWindowTest, TheComparisonShowsBothIntegratorsAndExportsTheirDistances) {
  Type(Find<TNEdit>("NEciclos"), QStringLiteral("20"));
  CompareWindow* window = WindowOf<CompareWindow>("compareAction");
  Find<QAction>("compareAction")->trigger();
  WaitUntilDone(window);
  ASSERT_EQ(window->traces().size(), 2u);
  EXPECT_EQ(window->traces()[0].method, Method::euler);
  EXPECT_EQ(window->traces()[1].method, Method::trapezoid);
  for (const ComparedTrace& t : window->traces()) {
    EXPECT_TRUE(t.fault.empty());
    ASSERT_FALSE(t.states.empty());
    // Every state is paired with the exact solution at its own time, which is what lets the
    // distance be taken row by row.
    EXPECT_EQ(t.states.size(), t.exact.size());
    EXPECT_EQ(t.states.back().t, t.exact.back().t);
  }
  EXPECT_GT(window->Threshold(), 0.0L);
  const QString label = window->divergenceLabel->text();
  EXPECT_TRUE(label.contains(QStringLiteral("tempo de divergência (Método de Euler): ")));
  EXPECT_TRUE(label.contains(QStringLiteral("tempo de divergência (Método dos trapézios): ")));

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("comparacao.csv"));
  const std::optional<std::string> exported = ExportedData(window, file, file);
  ASSERT_TRUE(exported);
  // Empty parts are skipped, so the newline that ends the file does not count as one more row.
  const QStringList lines =
      QString::fromStdString(*exported).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const qsizetype columns =
      lines.indexOf(QStringLiteral("method,t,iL,vC,exact_iL,exact_vC,distance"));
  // Index 15 means that exactly the fifteen value lines stand before the columns. This export has
  // no command line, as no chua-sim command is tied to this window.
  ASSERT_EQ(columns, 15);  // after the fifteen values
  EXPECT_EQ(lines[0], QStringLiteral("# L 1"));
  const std::size_t rows = window->traces()[0].states.size() + window->traces()[1].states.size();
  EXPECT_EQ(static_cast<std::size_t>(lines.size() - columns - 1), rows);
  // The first row is the initial state, where every method is exact.
  EXPECT_TRUE(lines[columns + 1].startsWith(QStringLiteral("euler,0,0,1,0,1,0")))
      << lines[columns + 1].toStdString();
}

// The section's status line says why it has no exponents, in the window's words: the exact
// solution's refusal keeps its Portuguese, and a source period too short for exponents is named.
struct SectionNoteRow {
  const char* name;
  const char* field;  // the main window's field typed into
  const char* value;
  QString note;
};

// The first row gives a diode for which the exact solution is refused; the second gives a period
// near 6e-30. Either way the samples are not to blame for the missing exponents, so the label must
// name the cause.
const SectionNoteRow kSectionNotes[] = {
    {"JumpingDiode", "NEE1", "-1",
     analysistext::kFaultsAt.arg(analysistext::section::kTitle,
                                 QStringLiteral("Com E1 negativo e m1 diferente de m2 a "
                                                "característica do diodo salta em v = 0: a "
                                                "solução exata não se aplica"))},
    {"PeriodsRoundToNothing", "NEw", "1e30", analysistext::kUnresolved},
};

TEST_F(EachWindowTest, TheSectionNamesWhyItHasNoExponents) {
  for (const SectionNoteRow& row : kSectionNotes) {
    SCOPED_TRACE(row.name);
    program = std::make_unique<ProgramWindows>();
    Type(Find<TNEdit>(row.field), QString::fromLatin1(row.value));
    SectionWindow* window = WindowOf<SectionWindow>("sectionAction");
    // The exact solution is chosen in both rows because the refusal in the first belongs to that
    // method alone.
    window->methodChooser->setCurrentIndex(
        window->methodChooser->findText(QStringLiteral("Solução exata")));
    window->transientField->setValue(5);
    window->periodsField->setValue(8);
    Find<QAction>("sectionAction")->trigger();
    WaitUntilDone(window);
    EXPECT_EQ(window->faultLabel()->text(), row.note);
    // The summary must exist even so: missing exponents appear as NaN inside it, not as a missing
    // result.
    ASSERT_TRUE(window->summary().has_value());
    EXPECT_TRUE(std::isnan(window->summary()->exponents.lambda1));
  }
}

TEST_F(EachWindowTest, TheSectionShowsThePeriodAndExponentsOfTheLyapunovCommand) {
  SectionWindow* window = WindowOf<SectionWindow>("sectionAction");
  window->transientField->setValue(50);
  window->periodsField->setValue(40);
  Find<QAction>("sectionAction")->trigger();
  WaitUntilDone(window);
  ASSERT_TRUE(window->summary().has_value());
  EXPECT_EQ(window->samples().size(), 40u);
  // `lyapunov` takes the same values but no phase (the phase is 0 here), and its stopping
  // rule rather than the samples shown.
  std::vector<std::string> args = CommandArguments(window->request());
  // Turns the section's command into the one for exponents: the first word is replaced, then each
  // option named in the loop is erased together with its value, two words at a time.
  args[0] = "lyapunov";
  for (const char* option : {"--phase", "--periods"}) {
    const auto found = std::find(args.begin(), args.end(), option);
    ASSERT_NE(found, args.end());
    args.erase(found, found + 2);
  }
  const QStringList lines = QString::fromStdString(SimOutput(args)).split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 4);
  // A line is a name, a space and its values. section(' ', 1) drops the name, and stold reads the
  // number that follows and ignores the rest.
  const long double lambda1 = std::stold(lines[0].section(QLatin1Char(' '), 1).toStdString());
  const long double lambda2 = std::stold(lines[1].section(QLatin1Char(' '), 1).toStdString());
  // Equal to the last bit: window and command must do the same arithmetic, and the printed text
  // must keep every digit needed to read the number back.
  EXPECT_EQ(window->summary()->exponents.lambda1, lambda1);
  EXPECT_EQ(window->summary()->exponents.lambda2, lambda2);
  EXPECT_EQ(window->lambda1Label->text(),
            QStringLiteral("λ1 = %1 ± %2")
                .arg(QString::number(static_cast<double>(lambda1), 'g', 6),
                     QString::number(static_cast<double>(window->summary()->exponents.halfWidth),
                                     'g', 6)));
  ASSERT_GE(lines.size(), 6);
  EXPECT_EQ(lines[4], QStringLiteral("periods %1").arg(window->summary()->exponents.periods));
  EXPECT_EQ(lines[5], QStringLiteral("precision 0.02 met"));
  const QString period = lines[3].section(QLatin1Char(' '), 1);
  // The command prints "none" where the window says "nenhum". The window may also call the motion
  // "caos", which has no counterpart on that line and is accepted as it is.
  EXPECT_TRUE(
      window->periodLabel->text().endsWith(period == "none" ? QStringLiteral("nenhum") : period) ||
      window->periodLabel->text().endsWith(QStringLiteral("caos")))
      << window->periodLabel->text().toStdString();
}

// What the window shows of the orbit it found: the labels beside the picture, and the
// closed orbit through the orbit's points.
struct OrbitShownRow {
  const char* name;
  const char* F;       // typed into the main window
  int period;
  bool fromGuess;      // from iL(0) = 1.9, vC(0) = -2.9 rather than the attractor
  const char* itinerary;
  const char* stability;
  const char* point;   // the start of the point label
};

// The first two rows must reach the same saddle from different starts, so they share the expected
// labels. The last row fixes only the form of its point label.
const OrbitShownRow kOrbitShownRows[] = {
    // The default circuit's saddle inside its chaotic attractor, as `orbit --period 1` finds it.
    {"DefaultSaddle", "0.6", 1, false, "LC", "instável", "x* = (1.92918, "},
    {"DefaultSaddleFromTheGuess", "0.6", 1, true, "LC", "instável", "x* = (1.92918, "},
    {"StablePeriodTwo", "0.58", 2, false, "CUCU", "estável", "x* = ("},
};

TEST_F(EachWindowTest, TheOrbitWindowShowsTheOrbitOfTheOrbitCommand) {
  for (const OrbitShownRow& row : kOrbitShownRows) {
    SCOPED_TRACE(row.name);
    program = std::make_unique<ProgramWindows>();
    Type(Find<TNEdit>("NEpontos"), QStringLiteral("101"));
    Type(Find<TNEdit>("NEF"), QString::fromLatin1(row.F));
    if (row.fromGuess) {  // beside the saddle; the attractor search starts elsewhere then
      Type(Find<TNEdit>("NEiL0"), QStringLiteral("1.9"));
      Type(Find<TNEdit>("NEvC0"), QStringLiteral("-2.9"));
    }
    OrbitWindow* window = WindowOf<OrbitWindow>("orbitAction");
    window->periodField->setValue(row.period);
    // Checking the box makes the search start from the initial state typed above; unchecked, the
    // request must carry no guess, which is compared below.
    window->guessBox->setChecked(row.fromGuess);
    Find<QAction>("orbitAction")->trigger();
    WaitUntilDone(window);
    EXPECT_EQ(window->faultLabel()->text(), QString());
    ASSERT_TRUE(window->orbit().has_value());
    const PeriodicOrbit& orbit = *window->orbit();
    EXPECT_EQ(window->request().guess.has_value(), row.fromGuess);
    // The same orbit, to the last bit, as the command with the same values prints.
    const std::string lines = SimOutput(CommandArguments(window->request()));
    // The lines the library would write for this orbit must be the command's output character for
    // character, so point, multipliers and residuals are covered without being listed here.
    EXPECT_EQ(OrbitLines(orbit), lines);
    EXPECT_EQ(window->itineraryLabel->text(),
              QStringLiteral("Itinerário: ") + QString::fromLatin1(row.itinerary));
    EXPECT_EQ(window->stabilityLabel->text(),
              QStringLiteral("Estabilidade: ") + QString::fromUtf8(row.stability));
    EXPECT_TRUE(window->pointLabel->text().startsWith(QString::fromLatin1(row.point)))
        << window->pointLabel->text().toStdString();
    const Multiplier& mu = orbit.multipliers[0];
    EXPECT_TRUE(window->multiplierLabels[0]->text().contains(
        QStringLiteral("|μ1| = ") + QString::number(static_cast<double>(mu.Modulus()), 'g', 6)))
        << window->multiplierLabels[0]->text().toStdString();
    EXPECT_TRUE(window->multiplierLabels[1]->text().startsWith(QStringLiteral("μ2 = ")));
    // The closed orbit starts and ends on the orbit's first point and passes its others.
    const std::vector<CircuitState>& curve = window->curve();
    ASSERT_GT(curve.size(), 2u);
    EXPECT_EQ(curve.front().iL, orbit.points[0].iL);
    EXPECT_EQ(curve.back().vC, orbit.points[0].vC);
    if (row.period == 2) {
      // In a curve of 2m + 1 points index m is half way. For an orbit of period 2 that is one
      // source period after the start, where the second point lies. The small tolerance allows for
      // the curve and the points being computed along different paths.
      const CircuitState& half = curve[(curve.size() - 1) / 2];
      EXPECT_NEAR(half.iL, orbit.points[1].iL, 1e-12L);
      EXPECT_NEAR(half.vC, orbit.points[1].vC, 1e-12L);
    }
    // The attractor's field was not touched, so this is its default number of points.
    EXPECT_EQ(window->attractor().size(), 2000u);
  }
}

// Newton's method finding nothing is said in the status line, in the window's words, and
// nothing is shown as found.
TEST_F(EachWindowTest, TheOrbitWindowSaysWhenNewtonFails) {
  Type(Find<TNEdit>("NEF"), QStringLiteral("0.595"));
  OrbitWindow* window = WindowOf<OrbitWindow>("orbitAction");
  window->periodField->setValue(2);
  Find<QAction>("orbitAction")->trigger();
  WaitUntilDone(window);
  EXPECT_FALSE(window->orbit().has_value());
  const QString shown = window->faultLabel()->text();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("O método de Newton não convergiu (último resíduo ")))
      << shown.toStdString();
  const test::SimResult command = test::RunSim(CommandArguments(window->request()));
  // The command fails on the same values with status 1, so RunSim is called directly: SimOutput
  // would count that status as an error.
  EXPECT_EQ(command.status, 1);
  // The headings stay with nothing after them, so no result of an earlier orbit can be taken for
  // this one.
  EXPECT_EQ(window->itineraryLabel->text(), QStringLiteral("Itinerário: "));
  EXPECT_EQ(window->stabilityLabel->text(), QStringLiteral("Estabilidade: "));
  EXPECT_FALSE(window->attractor().empty());  // the attractor is still drawn
  // Nothing to export: no orbit.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("orbita.csv"));
  // With no orbit the export must not leave even an empty file behind.
  EXPECT_FALSE(ExportedData(window, file, file));
  reported.clear();  // the export's own refusal, if it reports one
}

// The orbit window's settings go into a session's text and come back into a fresh window.
TEST_F(EachWindowTest, TheOrbitWindowsSettingsComeBackFromASession) {
  OrbitWindow* window = WindowOf<OrbitWindow>("orbitAction");
  window->periodField->setValue(3);
  window->transientField->setValue(50);
  window->returnsField->setValue(70);
  window->attractorField->setValue(500);
  ShowReal(window->phaseField, 0.25L);
  window->guessBox->setChecked(true);
  Session session;
  // The entry already has a line of its own before the window adds its settings to it.
  session.windows.push_back({"orbit", {{"open", "yes"}}});
  window->SaveSettings(session.windows.back());
  // Passing through text and back tests the writing and the reading together, including the number
  // in the phase field.
  const Session read = ParseSession(SessionText(session));
  ASSERT_EQ(read.windows.size(), 1u);
  // This destroys the first window, so `window` must not be used from here on.
  program = std::make_unique<ProgramWindows>();
  OrbitWindow* fresh = WindowOf<OrbitWindow>("orbitAction");
  // The defaults are checked before the session is applied; otherwise the values below might have
  // been there all along.
  EXPECT_EQ(fresh->periodField->value(), 1);
  EXPECT_FALSE(fresh->guessBox->isChecked());
  fresh->ApplySettings(read.windows.front());
  EXPECT_EQ(fresh->periodField->value(), 3);
  EXPECT_EQ(fresh->transientField->value(), 50);
  EXPECT_EQ(fresh->returnsField->value(), 70);
  EXPECT_EQ(fresh->attractorField->value(), 500);
  EXPECT_EQ(RealValue(fresh->phaseField), 0.25L);
  EXPECT_TRUE(fresh->guessBox->isChecked());
}

// A right click on a computed point of the diagram offers "Continuar órbita"; the branch
// through it is continued over the diagram's range, drawn over the scan, and its bifurcations
// are listed in the status line.
TEST_F(EachWindowTest, ARightClickOnTheDiagramContinuesTheOrbitThroughThePoint) {
  DiagramWindow* window = WindowOf<DiagramWindow>("diagramAction");
  window->countField->setValue(5);
  window->transientField->setValue(200);
  window->periodsField->setValue(8);
  // Five values from 0.5 to 0.6 are 0.025 apart, so index 2 is 0.55.
  ShowReal(window->fromField, 0.5L);
  ShowReal(window->toField, 0.6L);
  Find<QAction>("diagramAction")->trigger();
  window->resize(800, 640);
  WaitUntilDone(window);
  // Kept to tell the branch's pixels from those the scan had already drawn.
  const QImage before = window->view()->grab().toImage();
  const CircuitResult& v = *window->values()[2];  // F = 0.55: the stable period-1 orbit
  const PlotFrame frame = window->CurrentFrame();
  // The click goes to the pixel of a computed sample, since the branch to follow is the one
  // through that point.
  const QPoint at(static_cast<int>(frame.PixelX(v.value)),
                  static_cast<int>(frame.PixelY(v.samples.front().vC)));
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, window->view()->mapToGlobal(at));
  QApplication::sendEvent(window->view(), &event);
  auto* menu = window->findChild<QMenu*>(QStringLiteral("menuDoPonto"));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  QAction* item = menu->findChild<QAction*>(QStringLiteral("continuarOrbita"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QStringLiteral("Continuar órbita"));
  // The export's items follow it.
  EXPECT_EQ(menu->actions().size(), 4);
  // The menu is hidden before its item is triggered, as it would be after a real click, so that it
  // does not stay open over the later steps.
  menu->hide();
  item->trigger();
  EXPECT_TRUE(window->Computing());
  WaitUntilDone(window);
  EXPECT_EQ(window->faultLabel()->text(), QString());
  ASSERT_TRUE(window->branch().has_value());
  const Branch& branch = *window->branch();
  EXPECT_EQ(window->branchRequest().value, v.value);
  EXPECT_EQ(window->branchRequest().settings.orbit.period, 1);
  // The continuation starts inside the range at 0.55 and must reach both ends exactly, which shows
  // that it runs in both directions.
  EXPECT_EQ(branch.points.front().value, 0.5L);
  EXPECT_EQ(branch.points.back().value, 0.6L);
  const QString status = test::Child<QLabel>(*window, "estado")->text();
  EXPECT_EQ(status, QStringLiteral("Bifurcações: duplicação de período F=0.5734563"))
      << status.toStdString();
  // Drawn over the scan: pixels of the branch's colour where there were none.
  const QImage after = window->view()->grab().toImage();
  int added = 0;
  // Counts pixels that have the branch's colour now and had another before, so anything in the
  // scan of that same colour is not counted.
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      added += after.pixel(x, y) == BranchColour().rgb() && before.pixel(x, y) != after.pixel(x, y);
  EXPECT_GT(added, 100);
  // Computing the diagram again drops the branch.
  Find<QAction>("diagramAction")->trigger();
  // Checked straight after the trigger, before the new scan ends: an old branch must not be drawn
  // over the first new points.
  EXPECT_FALSE(window->branch().has_value());
  WaitUntilDone(window);
}

// Over iL(0) or vC(0) there is no branch to follow: the error box says so and nothing starts.
TEST_F(EachWindowTest, NoOrbitIsContinuedOverTheInitialState) {
  DiagramWindow* window = WindowOf<DiagramWindow>("diagramAction");
  ShortDiagram(window, 3);
  // The values are -1, 0 and 1, so the click at 0 lands on the middle one. The initial state is
  // not part of the circuit's equations, so changing it moves no periodic orbit and there is
  // nothing to follow.
  window->paramChooser->setCurrentIndex(window->paramChooser->findText(QStringLiteral("vC0")));
  ShowReal(window->fromField, -1.0L);
  ShowReal(window->toField, 1.0L);
  Find<QAction>("diagramAction")->trigger();
  WaitUntilDone(window);
  const PlotFrame frame = window->CurrentFrame();
  const QPoint at(static_cast<int>(frame.PixelX(0.0L)), frame.area.center().y());
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, window->view()->mapToGlobal(at));
  QApplication::sendEvent(window->view(), &event);
  auto* menu = window->findChild<QMenu*>(QStringLiteral("menuDoPonto"));
  ASSERT_NE(menu, nullptr);
  QAction* item = menu->findChild<QAction*>(QStringLiteral("continuarOrbita"));
  // The item is still offered here; the refusal comes when it is chosen.
  ASSERT_NE(item, nullptr);
  menu->hide();
  item->trigger();
  EXPECT_FALSE(window->Computing());
  EXPECT_EQ(reported, QStringList{analysistext::diagram::kInitialNoOrbits});
  // The message was expected, so it is removed before TearDown looks for unexpected ones.
  reported.clear();
}

}  // namespace
}  // namespace chua
