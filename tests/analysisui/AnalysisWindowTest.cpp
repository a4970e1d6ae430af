#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysisui/AnalysisMenu.h"
#include "analysisui/AnalysisView.h"
#include "analysisui/CompareWindow.h"
#include "analysisui/DiagramWindow.h"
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

namespace chua {
namespace {

// Types a value into a main-window field and leaves it, as the user would.
void Type(TNEdit* field, const QString& text) {
  field->setText(text);
  field->ValidateOnExit();
}

// What the tests need to know of each window, whatever it computes.
struct WindowCase {
  const char* name;
  QAction* AnalysisWindows::*action;
  AnalysisWindow* (*window)(AnalysisWindows&);
  CircuitParams (*requested)(AnalysisWindow*);
  // Small settings that finish in a moment, and settings that would run for minutes.
  void (*quick)(AnalysisWindow*, TForm1&);
  void (*endless)(AnalysisWindow*, TForm1&);
  // The chua-sim arguments of the computation asked for; none for a window without a command.
  std::vector<std::string> (*arguments)(AnalysisWindow*);
  // Whether a zoom computes the new range afresh (or only enlarges the picture).
  bool zoomComputes = true;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

DiagramWindow* AsDiagram(AnalysisWindow* w) { return static_cast<DiagramWindow*>(w); }
PlaneWindow* AsPlane(AnalysisWindow* w) { return static_cast<PlaneWindow*>(w); }

SectionWindow* AsSection(AnalysisWindow* w) { return static_cast<SectionWindow*>(w); }

CompareWindow* AsCompare(AnalysisWindow* w) { return static_cast<CompareWindow*>(w); }

const WindowCase kWindowCases[] = {
    {"Compare", &AnalysisWindows::compareAction,
     [](AnalysisWindows& w) -> AnalysisWindow* { return w.Compare(); },
     [](AnalysisWindow* w) { return AsCompare(w)->params(); },
     [](AnalysisWindow*, TForm1& f) { Type(f.NEciclos, QStringLiteral("20")); },
     [](AnalysisWindow*, TForm1& f) {
       Type(f.NEciclos, QStringLiteral("100000000"));
       Type(f.NEpontos, QStringLiteral("10001"));
     },
     nullptr, false},
    {"Section", &AnalysisWindows::sectionAction,
     [](AnalysisWindows& w) -> AnalysisWindow* { return w.Section(); },
     [](AnalysisWindow* w) { return AsSection(w)->request().params; },
     [](AnalysisWindow* w, TForm1&) {
       AsSection(w)->transientField->setValue(20);
       AsSection(w)->periodsField->setValue(64);
     },
     [](AnalysisWindow* w, TForm1&) { AsSection(w)->transientField->setValue(100000000); },
     [](AnalysisWindow* w) { return CommandArguments(AsSection(w)->request()); }, false},
    {"Diagram", &AnalysisWindows::diagramAction,
     [](AnalysisWindows& w) -> AnalysisWindow* { return w.Diagram(); },
     [](AnalysisWindow* w) { return AsDiagram(w)->request().params; },
     [](AnalysisWindow* w, TForm1&) {
       AsDiagram(w)->countField->setValue(6);
       AsDiagram(w)->transientField->setValue(20);
       AsDiagram(w)->periodsField->setValue(16);
     },
     [](AnalysisWindow* w, TForm1&) {
       AsDiagram(w)->countField->setValue(2000);
       AsDiagram(w)->transientField->setValue(1000000);
     },
     [](AnalysisWindow* w) { return CommandArguments(AsDiagram(w)->request()); }},
    {"Plane", &AnalysisWindows::planeAction,
     [](AnalysisWindows& w) -> AnalysisWindow* { return w.Plane(); },
     [](AnalysisWindow* w) { return AsPlane(w)->request().params; },
     [](AnalysisWindow* w, TForm1&) {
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
};

// Exports the window's data as the user would, choosing `chosen` in the file dialog: the text
// of `written` (the file the window wrote), none when there is no such file.
std::optional<std::string> ExportedData(AnalysisWindow* window, const QString& chosen,
                                        const QString& written) {
  window->runFileDialog = [&](QFileDialog* dialog) {
    dialog->selectFile(chosen);
    return true;
  };
  window->ExportDataClick();
  QFile file(written);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll().toStdString();
}

// A diagram of `count` values with a short transient and few samples, done in a moment.
void ShortDiagram(DiagramWindow* window, int count) {
  window->countField->setValue(count);
  window->transientField->setValue(10);
  window->periodsField->setValue(8);
}

// The standard output of chua-sim with `args`.
std::string RunSim(const std::vector<std::string>& args) {
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  QProcess process;
  process.start(QStringLiteral(CHUA_SIM_PATH), list);
  process.waitForFinished(120000);
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput().toStdString();
}

class AnalysisWindowTest : public testing::TestWithParam<WindowCase> {
 protected:
  void SetUp() override {
    SetErrorReporter([this](const QString& message) { reported.append(message); });
    program = std::make_unique<ProgramWindows>();
    // A coarse grid keeps every computation short: 100 steps per source period.
    Type(form1().NEpontos, QStringLiteral("101"));
    Type(form1().NEpct, QStringLiteral("101"));
  }
  void TearDown() override {
    program.reset();
    EXPECT_EQ(WorkerThread::Live(), 0);
    SetErrorReporter({});
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QStringLiteral("\n")).toStdString();
  }

  TForm1& form1() { return *program->form1; }
  AnalysisWindows& windows() { return *form1().analysisWindows; }
  AnalysisWindow* Window() { return GetParam().window(windows()); }

  // Opens the window from its menu item with `settings` applied first.
  AnalysisWindow* OpenWith(void (*settings)(AnalysisWindow*, TForm1&)) {
    settings(Window(), form1());
    (windows().*GetParam().action)->trigger();
    return Window();
  }

  static void WaitUntilDone(AnalysisWindow* window) {
    for (int i = 0; i < 6000 && window->Computing(); ++i) QTest::qWait(10);
    ASSERT_FALSE(window->Computing());
  }

  std::unique_ptr<ProgramWindows> program;
  QStringList reported;
};

TEST_P(AnalysisWindowTest, OpensFromItsMenuItemWithTheMainWindowsValues) {
  const QList<QAction*> items = form1().analysisMenu->actions();
  EXPECT_TRUE(items.contains(windows().*GetParam().action));
  Type(form1().NEF, QStringLiteral("0.62"));
  Type(form1().NER, QStringLiteral("1.8"));
  AnalysisWindow* window = OpenWith(GetParam().quick);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->Computing());
  const CircuitParams p = GetParam().requested(window);
  EXPECT_EQ(p.F, 0.62L);
  EXPECT_EQ(p.R, 1.8L);
  EXPECT_EQ(p.pontos, 101.0L);
  WaitUntilDone(window);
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
  for (const StopCase& c : kStopCases) {
    SCOPED_TRACE(c.name);
    AnalysisWindow* window = OpenWith(GetParam().endless);
    ASSERT_TRUE(window->Computing());
    EXPECT_EQ(WorkerThread::Live(), 1);
    EXPECT_TRUE(window->cancelButton()->isVisible());
    QTest::qWait(150);  // well under way
    ASSERT_TRUE(window->Computing());
    // The main window answers meanwhile.
    Type(form1().NEL, QStringLiteral("1.5"));
    EXPECT_EQ(form1().NEL->panel_real(), 1.5L);
    const auto before = std::chrono::steady_clock::now();
    c.stop(window);
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_FALSE(window->Computing());
    EXPECT_EQ(WorkerThread::Live(), 0);
    EXPECT_FALSE(window->cancelButton()->isVisible());
    RecordProperty(
        std::string(c.name) + "_ms",
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
  }
}

TEST_P(AnalysisWindowTest, EditingTheMainWindowDuringAComputationChangesNothingInIt) {
  Type(form1().NEF, QStringLiteral("0.61"));
  AnalysisWindow* window = OpenWith(GetParam().quick);
  ASSERT_TRUE(window->Computing());
  Type(form1().NEF, QStringLiteral("0.7"));
  Type(form1().NEpontos, QStringLiteral("201"));
  WaitUntilDone(window);
  const CircuitParams p = GetParam().requested(window);
  EXPECT_EQ(p.F, 0.61L);
  EXPECT_EQ(p.pontos, 101.0L);
  if (!GetParam().arguments) return;  // no command to compare with
  // The results are those of the values read at the start: chua-sim with them agrees.
  const std::vector<std::string> args = GetParam().arguments(window);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("dados.csv"));
  const std::optional<std::string> text = ExportedData(window, file, file);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("# F 0.61"), std::string::npos);
  EXPECT_NE(text->find(RunSim(args)), std::string::npos);
}

TEST_P(AnalysisWindowTest, SavesThePictureAsPngOrSvgByTheChosenType) {
  AnalysisWindow* window = OpenWith(GetParam().quick);
  window->resize(700, 560);
  WaitUntilDone(window);
  QTemporaryDir dir;
  struct Answer {
    QString filter, name, saved;
  };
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
    ASSERT_EQ(picture.size(), window->view()->size());
    // Something besides the white ground and the black axes is drawn: the results.
    int coloured = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        coloured += c.saturation() > 80 ? 1 : 0;
      }
    EXPECT_GT(coloured, 5);
  }
}

// The windows whose results a chua-sim command computes too.
class CommandWindowTest : public AnalysisWindowTest {};

TEST_P(CommandWindowTest, ExportedDataAreTheCommandsOutputAfterTheCommandAndTheValues) {
  Type(form1().NEm1, QStringLiteral("0.72"));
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
  ASSERT_EQ(text.rfind("# chua-sim ", 0), 0u);
  std::vector<std::string> args;
  const QStringList words =
      QString::fromStdString(text.substr(11, end - 11)).split(QLatin1Char(' '));
  for (const QString& w : words) args.push_back(w.toStdString());
  EXPECT_EQ(args, GetParam().arguments(window));
  std::size_t body = end + 1;
  int valueLines = 0;
  while (text.compare(body, 2, "# ") == 0) {
    body = text.find('\n', body) + 1;
    ++valueLines;
  }
  EXPECT_EQ(valueLines, 15);
  EXPECT_NE(text.find("# m1 0.72"), std::string::npos);
  EXPECT_EQ(text.substr(body), RunSim(args));
}

TEST_P(AnalysisWindowTest, DraggingZoomsAndVoltarGoesBack) {
  AnalysisWindow* window = OpenWith(GetParam().quick);
  window->resize(800, 640);
  WaitUntilDone(window);
  const auto arguments = [&] {
    return GetParam().arguments ? GetParam().arguments(window) : std::vector<std::string>();
  };
  const std::vector<std::string> whole = arguments();
  EXPECT_FALSE(window->backButton()->isEnabled());
  const PlotFrame frame = window->CurrentFrame();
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
    const auto at = [&](const std::vector<std::string>& args) {
      const auto it = std::find(args.begin(), args.end(), plane ? "--x" : "--from");
      return std::stold(*(it + (plane ? 2 : 1)));
    };
    EXPECT_EQ(at(zoomed), frame.XAt(a.x()));
    WaitUntilDone(window);
  } else {
    EXPECT_FALSE(window->Computing());
    ViewRange expected;
    ASSERT_TRUE(frame.RangeOf(a, b, expected));
    EXPECT_EQ(window->CurrentFrame().range, expected);
  }
  QTest::mouseClick(window->backButton(), Qt::LeftButton);
  EXPECT_EQ(arguments(), whole);
  EXPECT_FALSE(window->backButton()->isEnabled());
  WaitUntilDone(window);
  EXPECT_EQ(window->CurrentFrame().range, frame.range);
}

TEST_P(AnalysisWindowTest, RepeatedZoomingStopsAtTheSmallestRange) {
  AnalysisWindow* window = OpenWith(GetParam().quick);
  window->resize(800, 640);
  WaitUntilDone(window);
  // Each drag keeps a quarter of either axis: 1e-15 of the values is reached in about 25.
  int zooms = 0;
  for (; zooms < 60; ++zooms) {
    const PlotFrame frame = window->CurrentFrame();
    const QPoint a = frame.area.topLeft() + QPoint(frame.area.width() / 4, frame.area.height() / 4);
    QTest::mousePress(window->view(), Qt::LeftButton, {}, a);
    QTest::mouseRelease(window->view(), Qt::LeftButton, {}, frame.area.center());
    WaitUntilDone(window);
    window->view()->grab();  // the picture, axes and ticks drawn at this range
    if (window->CurrentFrame().range == frame.range) break;
  }
  EXPECT_LT(zooms, 60);
  const ViewRange last = window->CurrentFrame().range;
  for (const auto& [from, to] : {std::pair{last.x0, last.x1}, std::pair{last.y0, last.y1}}) {
    const long double size = std::max(std::fabs(from), std::fabs(to));
    EXPECT_GE(to - from, kSmallestZoom * size * 0.999L) << static_cast<double>(from);
    EXPECT_LT(to - from, kSmallestZoom * size * 8) << static_cast<double>(from);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, AnalysisWindowTest, testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });
// Every window but the comparison, which is first.
INSTANTIATE_TEST_SUITE_P(Windows, CommandWindowTest,
                         testing::ValuesIn(std::begin(kWindowCases) + 1, std::end(kWindowCases)),
                         [](const auto& info) { return std::string(info.param.name); });

// What one window alone does: its double click, failures, figures and export.
class EachWindowTest : public AnalysisWindowTest {};

TEST_F(EachWindowTest, AnaliseMenuListsTheWindowsAfterTheExactSolution) {
  QStringList titles;
  for (const QAction* item : form1().analysisMenu->actions()) titles << item->text();
  EXPECT_EQ(
      titles,
      QStringList({QStringLiteral("Solução exata"), QStringLiteral("Comparar métodos"),
                   QStringLiteral("Seção estroboscópica"), QStringLiteral("Diagrama de bifurcação"),
                   QStringLiteral("Mapa de parâmetros")}));
  for (AnalysisWindow* w : {static_cast<AnalysisWindow*>(windows().Compare()),
                            static_cast<AnalysisWindow*>(windows().Section()),
                            static_cast<AnalysisWindow*>(windows().Diagram()),
                            static_cast<AnalysisWindow*>(windows().Plane())}) {
    EXPECT_EQ(w->computeButton()->text(), QStringLiteral("Calcular"));
    EXPECT_EQ(w->backButton()->text(), QStringLiteral("Voltar"));
    EXPECT_EQ(w->cancelButton()->text(), QStringLiteral("Cancelar"));
  }
}

TEST_F(EachWindowTest, TheDiagramOnTheExactFlowIsTheCommandsToo) {
  DiagramWindow* window = windows().Diagram();
  ShortDiagram(window, 3);
  window->methodChooser->setCurrentIndex(
      window->methodChooser->findText(QStringLiteral("Solução exata")));
  windows().diagramAction->trigger();
  WaitUntilDone(window);
  EXPECT_EQ(window->request().method, Method::exact);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("exato.csv"));
  const std::optional<std::string> exported = ExportedData(window, file, file);
  ASSERT_TRUE(exported);
  const std::string& text = *exported;
  const std::vector<std::string> args = CommandArguments(window->request());
  EXPECT_EQ(args[2], "exact");
  const std::string rows = RunSim(args);
  ASSERT_GT(rows.size(), std::string(kDiagramColumns).size());
  EXPECT_EQ(text.substr(text.size() - rows.size()), rows);
}

TEST_F(EachWindowTest, DoubleClickOnTheDiagramEntersTheNearestValueIntoItsField) {
  DiagramWindow* window = windows().Diagram();
  ShortDiagram(window, 5);
  window->paramChooser->setCurrentIndex(window->paramChooser->findText(QStringLiteral("R")));
  ShowReal(window->fromField, 1.5L);
  ShowReal(window->toField, 1.9L);
  windows().diagramAction->trigger();
  window->resize(800, 640);
  WaitUntilDone(window);
  const PlotFrame frame = window->CurrentFrame();
  // A little right of the third value, 1.7: the nearest is still the third.
  const QPoint at(static_cast<int>(frame.PixelX(1.71L)), frame.area.center().y());
  QTest::mouseDClick(window->view(), Qt::LeftButton, {}, at);
  EXPECT_EQ(form1().NER->panel_real(), SweepValue(window->request().settings.sweep, 2));
  EXPECT_EQ(form1().NER->text(), ShortestText(form1().NER->panel_real()));
}

TEST_F(EachWindowTest, DoubleClickOnTheMapEntersBothValues) {
  PlaneWindow* window = windows().Plane();
  window->xCountField->setValue(3);
  window->yCountField->setValue(3);
  window->transientField->setValue(10);
  window->periodsField->setValue(8);
  ShowReal(window->xFromField, 0.5L);
  ShowReal(window->xToField, 0.7L);
  ShowReal(window->yFromField, 1.0L);
  ShowReal(window->yToField, 1.2L);
  windows().planeAction->trigger();
  window->resize(800, 640);
  WaitUntilDone(window);
  const PlotFrame frame = window->CurrentFrame();
  const QPoint at(static_cast<int>(frame.PixelX(0.7L)), static_cast<int>(frame.PixelY(1.0L)));
  QTest::mouseDClick(window->view(), Qt::LeftButton, {}, at);
  EXPECT_EQ(form1().NEF->panel_real(), 0.7L);
  EXPECT_EQ(form1().NEw->panel_real(), 1.0L);
  EXPECT_EQ(form1().NEF->text(), QStringLiteral("0.7"));
}

TEST_F(EachWindowTest, AFaultingValueIsNamedInTheStatusLineAndTheOthersGoOn) {
  DiagramWindow* window = windows().Diagram();
  ShortDiagram(window, 3);
  window->paramChooser->setCurrentIndex(window->paramChooser->findText(QStringLiteral("L")));
  ShowReal(window->fromField, 0.0L);
  ShowReal(window->toField, 1.0L);
  windows().diagramAction->trigger();
  WaitUntilDone(window);
  EXPECT_EQ(window->faultLabel()->text(),
            QStringLiteral("Falha em L=0: Floating point division by zero"));
  ASSERT_EQ(window->values().size(), 3u);
  for (const auto& v : window->values()) ASSERT_TRUE(v.has_value());
  EXPECT_FALSE(window->values()[0]->fault.empty());
  EXPECT_TRUE(window->values()[1]->fault.empty());
  EXPECT_EQ(window->values()[2]->samples.size(), 8u);
  // No error box: TearDown checks that nothing was reported.
}

TEST_F(EachWindowTest, TheComparisonShowsBothIntegratorsAndExportsTheirDistances) {
  Type(form1().NEciclos, QStringLiteral("20"));
  CompareWindow* window = windows().Compare();
  windows().compareAction->trigger();
  WaitUntilDone(window);
  ASSERT_EQ(window->traces().size(), 2u);
  EXPECT_EQ(window->traces()[0].method, Method::euler);
  EXPECT_EQ(window->traces()[1].method, Method::trapezoid);
  for (const ComparedTrace& t : window->traces()) {
    EXPECT_TRUE(t.fault.empty());
    ASSERT_FALSE(t.states.empty());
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
  const QStringList lines =
      QString::fromStdString(*exported).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const qsizetype columns =
      lines.indexOf(QStringLiteral("method,t,iL,vC,exact_iL,exact_vC,distance"));
  ASSERT_EQ(columns, 15);  // after the fifteen values
  EXPECT_EQ(lines[0], QStringLiteral("# L 1"));
  const std::size_t rows = window->traces()[0].states.size() + window->traces()[1].states.size();
  EXPECT_EQ(static_cast<std::size_t>(lines.size() - columns - 1), rows);
  // The first row is the initial state, where every method is exact.
  EXPECT_TRUE(lines[columns + 1].startsWith(QStringLiteral("euler,0,0,1,0,1,0")))
      << lines[columns + 1].toStdString();
}

TEST_F(EachWindowTest, TheSectionShowsThePeriodAndExponentsOfTheLyapunovCommand) {
  SectionWindow* window = windows().Section();
  window->transientField->setValue(50);
  window->periodsField->setValue(40);
  windows().sectionAction->trigger();
  WaitUntilDone(window);
  ASSERT_TRUE(window->summary().has_value());
  EXPECT_EQ(window->samples().size(), 40u);
  // `lyapunov` takes the same values but no phase (the phase is 0 here).
  std::vector<std::string> args = CommandArguments(window->request());
  args[0] = "lyapunov";
  const auto phase = std::find(args.begin(), args.end(), "--phase");
  ASSERT_NE(phase, args.end());
  args.erase(phase, phase + 2);
  const QStringList lines = QString::fromStdString(RunSim(args)).split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 4);
  const long double lambda1 = std::stold(lines[0].section(QLatin1Char(' '), 1).toStdString());
  const long double lambda2 = std::stold(lines[1].section(QLatin1Char(' '), 1).toStdString());
  EXPECT_EQ(window->summary()->exponents.lambda1, lambda1);
  EXPECT_EQ(window->summary()->exponents.lambda2, lambda2);
  EXPECT_EQ(window->lambda1Label->text(),
            QStringLiteral("λ1 = %1 ± %2")
                .arg(QString::number(static_cast<double>(lambda1), 'g', 6),
                     QString::number(static_cast<double>(window->summary()->exponents.halfWidth),
                                     'g', 6)));
  const QString period = lines[3].section(QLatin1Char(' '), 1);
  EXPECT_TRUE(
      window->periodLabel->text().endsWith(period == "none" ? QStringLiteral("nenhum") : period) ||
      window->periodLabel->text().endsWith(QStringLiteral("caos")))
      << window->periodLabel->text().toStdString();
}

}  // namespace
}  // namespace chua
