/*
 * Holds the circuit window against `chua-sim info`: for the same circuit both must give the same
 * eigenvalues and equilibria. Each case changes the main window's values while the circuit window
 * is open and names the arguments that describe the same circuit to the command. The command's
 * output is parsed into a map, and the expected cell texts are built from it with the same
 * formatting functions that are tested at the end. Further tests cover the menu position and the
 * display of a failed calculation.
 */
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysisui/CircuitWindow.h"
#include "io/CircuitFile.h"
#include "model/NumberText.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/RowName.h"
#include "tests/support/RunSim.h"

namespace chua::test {
namespace {

// A change of the main window's values while the window is open, and the chua-sim arguments
// that give the same circuit; `file` is a circuit file the change may write and read.
struct GlanceCase {
  const char* name;
  void (*change)(TForm1&, const std::string& file);
  // Such a case leaves `args` empty, because the path is known only once the test has made its
  // temporary directory.
  bool givesFile;  // the arguments are "--circuit FILE"
  std::vector<std::string> args;
};

void Type(TForm1& form, const char* field, const char* text) {
  auto* edit = Child<TNEdit>(form, field);
  edit->setText(QString::fromUtf8(text));
  // Called directly, in place of moving the focus out of the field.
  edit->ValidateOnExit();
}

const GlanceCase kGlanceCases[] = {
    {"StartUp", [](TForm1&, const std::string&) {}, false, {}},
    {"TypedR",
     [](TForm1& f, const std::string&) { Type(f, "NER", "0.9"); },
     false,
     {"--set", "R=0.9"}},
    {"TypedSlopes",
     [](TForm1& f, const std::string&) {
       Type(f, "NEm1", "0.3");
       Type(f, "NEm2", "0.8");
     },
     false,
     {"--set", "m1=0.3", "--set", "m2=0.8"}},
    {"ReadFile",
     [](TForm1& f, const std::string& file) {
       // Values not set here keep the defaults of CircuitParams.
       CircuitParams p;
       p.R = 1.2L;
       p.E1 = 0.5L;
       WriteCircuitFile(file, CircuitFileValuesOf(p));
       f.ReadExample(QString::fromStdString(file));
     },
     true,
     {}},
};

void PrintTo(const GlanceCase& c, std::ostream* out) { *out << c.name; }

// The "Piece name value" lines of `chua-sim info`, by "Piece name".
std::map<std::string, long double> InfoValues(const std::vector<std::string>& extra) {
  std::vector<std::string> args{"info"};
  args.insert(args.end(), extra.begin(), extra.end());
  const SimResult r = RunSim(args);
  // Not fatal, since ASSERT_EQ cannot be used in a function that returns a value. After a failed
  // command the lookups in the test fail as well.
  EXPECT_EQ(r.status, 0) << r.err;
  std::map<std::string, long double> values;
  std::istringstream lines(r.out);
  std::string piece, name, value;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    // Lines with fewer than three words are passed over.
    if (!(words >> piece >> name >> value)) continue;
    if (piece != "Lower" && piece != "Central" && piece != "Upper") continue;
    // Tests for a prefix: "Lower eigenvalue1_re -0.5" is kept as "Lower eigenvalue1_re", while a
    // name with the word further on is not.
    if (name.find("eigenvalue") != 0 && name.find("equilibrium") != 0) continue;
    // A value that is no number leaves its key out, which the test later reads as a piece without
    // an equilibrium.
    if (const std::optional<long double> v = ParseReal(value)) values[piece + " " + name] = *v;
  }
  return values;
}

// ProgramTest is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CircuitWindowTest : public ProgramTest, public testing::WithParamInterface<GlanceCase> {};

TEST_P(CircuitWindowTest, ShowsThePiecesAsChuaSimInfoGivesThem) {
  ShowMainWindow();
  Find<QAction>("circuitAction")->trigger();
  CircuitWindow* window = form1().circuit();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Circuito"));
  QTemporaryDir dir;
  const std::string file = dir.filePath(QStringLiteral("circuito.cha")).toStdString();
  // Must come before InfoValues, as the change may write the file that the command reads. It comes
  // after the window was opened, so the window has to follow it by itself.
  GetParam().change(form1(), file);
  const std::map<std::string, long double> info = InfoValues(
      GetParam().givesFile ? std::vector<std::string>{"--circuit", file} : GetParam().args);
  // In the order of the table's rows, and spelt as the command prints them.
  const char* pieces[] = {"Lower", "Central", "Upper"};
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(pieces[r]);
    const std::string at = std::string(pieces[r]) + " ";
    // at() throws if the command gave no such value, which fails the test instead of comparing
    // with a made-up zero.
    EXPECT_EQ(window->cell(r, 0)->text(),
              EigenvalueText(info.at(at + "eigenvalue1_re"), info.at(at + "eigenvalue1_im")));
    EXPECT_EQ(window->cell(r, 1)->text(),
              EigenvalueText(info.at(at + "eigenvalue2_re"), info.at(at + "eigenvalue2_im")));
    if (info.contains(at + "equilibrium_iL")) {
      EXPECT_EQ(window->cell(r, 2)->text(), QStringLiteral("(%1 A, %2 V)")
                                                .arg(GlanceNumber(info.at(at + "equilibrium_iL")),
                                                     GlanceNumber(info.at(at + "equilibrium_vC"))));
    } else {
      EXPECT_EQ(window->cell(r, 2)->text(), QStringLiteral("fora do trecho"));
    }
  }
  EXPECT_TRUE(window->faultLabel()->text().isEmpty());
  EXPECT_TRUE(reported.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Circuits, CircuitWindowTest, testing::ValuesIn(kGlanceCases), RowName);

using CircuitGlanceTest = ProgramTest;

TEST_F(CircuitGlanceTest, IsTheLastItemOfAnalise) {
  const QList<QAction*> items = Find<QMenu>("analysisMenu")->actions();
  ASSERT_FALSE(items.isEmpty());
  // An item added to the menu later has to go before this one.
  EXPECT_EQ(items.back(), Find<QAction>("circuitAction"));
  EXPECT_EQ(items.back()->text(), QStringLiteral("Circuito"));
}

TEST_F(CircuitGlanceTest, AValueThatCannotBeComputedShowsItsFaultInTheWindow) {
  ShowMainWindow();
  Find<QAction>("circuitAction")->trigger();
  CircuitWindow* window = form1().circuit();
  ASSERT_NE(window, nullptr);
  Type(form1(), "NEL", "0");
  EXPECT_EQ(window->faultLabel()->text(),
            QStringLiteral("Não foi possível calcular: Floating point division by zero"));
  EXPECT_EQ(window->cell(1, 0)->text(), QStringLiteral("—"));
  // The fault appears in the window alone and does not go through the error reporter.
  EXPECT_TRUE(reported.isEmpty());
  // A valid value must clear the fault and fill the cells again without reopening the window.
  Type(form1(), "NEL", "1");
  EXPECT_TRUE(window->faultLabel()->text().isEmpty());
  EXPECT_NE(window->cell(1, 0)->text(), QStringLiteral("—"));
}

TEST(GlanceTextTest, EigenvaluesAreWrittenWithTheirImaginaryPart) {
  EXPECT_EQ(EigenvalueText(-0.5L, 0.0L), QStringLiteral("-0.5"));
  EXPECT_EQ(EigenvalueText(-0.5L, 0.25L), QStringLiteral("-0.5 + 0.25·i"));
  // The sign between the parts is the typographic minus, while the real part keeps the plain
  // hyphen.
  EXPECT_EQ(EigenvalueText(-0.5L, -0.25L), QStringLiteral("-0.5 − 0.25·i"));
  // Negative zero loses its sign.
  EXPECT_EQ(GlanceNumber(-0.0L), QStringLiteral("0"));
}

}  // namespace
}  // namespace chua::test
