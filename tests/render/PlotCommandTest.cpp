/*
 * Runs chua-sim's plot command through test::RunSim and judges it by exit status, error text and
 * the PNG it writes. The picture tests draw the same inputs in process with test::Picture and
 * expect equal pixels, so the command and the windows' drawing code cannot drift apart unnoticed.
 * A floating-point fault must exit with 1 and still leave a file, while a usage mistake must exit
 * with 2 and one line naming it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <vector>

#include "render/TraceInputs.h"
#include "render/TracePicture.h"
#include "tests/render/PictureFacts.h"
#include "tests/support/RowName.h"
#include "tests/support/RunSim.h"

namespace chua {
namespace {

struct Result {
  int status = -1;
  QString err;
};

// `chua-sim plot` with `args`, paths in their local 8-bit encoding.
Result RunSim(const QStringList& args) {
  std::vector<std::string> words{"plot"};
  // encodeName gives the bytes the file system expects, so a temporary directory with non-ASCII
  // characters in its path still works.
  for (const QString& arg : args) words.push_back(QFile::encodeName(arg).toStdString());
  const test::SimResult r = test::RunSim(words);
  return {r.status, QString::fromStdString(r.err)};
}

// GoogleTest builds a new fixture for each test, so plot.png always lies in a fresh directory and
// no test can read a picture left by another.
class PlotCommandTest : public testing::Test {
 protected:
  QString png() const { return dir_.filePath(QStringLiteral("plot.png")); }
  QTemporaryDir dir_;
};

TEST_F(PlotCommandTest, DefaultIsTheEulerWindowsPicture) {
  const Result r = RunSim({QStringLiteral("--png"), png()});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.isEmpty());
  const QImage expected = test::Picture(ProgramTraceInputs(), Method::euler, QSize(358, 326));
  // QImage's comparison is false for different formats, and a loaded PNG brings its own, so it is
  // converted first.
  EXPECT_EQ(QImage(png()).convertToFormat(expected.format()), expected);
}

// The exact solution's window picture at its designed size: the Euler window's.
TEST_F(PlotCommandTest, ExactMethodIsTheExactWindowsPicture) {
  const Result r = RunSim({"--method", "exact", "--set", "ciclos=5", "--png", png()});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  CircuitParams p;
  p.ciclos = 5;
  const QImage expected = test::Picture(ProgramTraceInputs(p), Method::exact, QSize(358, 326));
  EXPECT_EQ(QImage(png()).convertToFormat(expected.format()), expected);
  // Without this check, a command that ignored --method could still pass if both methods drew the
  // same picture.
  EXPECT_NE(expected, test::Picture(ProgramTraceInputs(p), Method::euler, QSize(358, 326)));
}

TEST_F(PlotCommandTest, OptionsChooseMethodQuantitiesSizeListingAndColour) {
  const Result r =
      RunSim({"--method", "trapezoid", "--set", "vmax=3", "--x", "tempo", "--y", "vin", "--size",
              "200x150", "--listing", "off", "--color", "FF0000", "--png", png()});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  CircuitParams p;
  p.vmax = 3.0L;
  TraceInputs inputs = ProgramTraceInputs(p, PlotVariable::tempo, PlotVariable::vin);
  inputs.listing = false;
  inputs.colour = QColor(255, 0, 0);
  const QImage expected = test::Picture(inputs, Method::trapezoid, QSize(200, 150));
  EXPECT_EQ(QImage(png()).convertToFormat(expected.format()), expected);
  // Two pictures without a trace would also be equal; this shows that the red trace is really
  // there.
  EXPECT_GT(test::CountPixels(expected, test::kRedPixel), 100);
}

TEST_F(PlotCommandTest, FaultWritesWhatWasDrawnAndExitsOne) {
  // L = 0 faults in the run's first division, after the axes are drawn, so the file must exist and
  // hold yellow pixels.
  const Result r = RunSim({"--set", "L=0", "--png", png()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("chua-sim: Floating point division by zero\n"));
  const QImage written(png());
  ASSERT_FALSE(written.isNull());
  EXPECT_GT(test::CountPixels(written, test::kYellowPixel), 0);
}

struct UsageCase {
  const char* name;
  friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
  QStringList args;
  const char* named;  // what the one-line message must name
};

// Each row carries a single mistake and is otherwise well formed, so the message can only be about
// that one. For the unknown parameter the expected name is Q, not the --set option that carried
// it.
const UsageCase kUsageCases[] = {
    {"UnknownQuantity", {"--x", "time", "--png", "a.png"}, "--x"},
    {"BadSize", {"--size", "358by326", "--png", "a.png"}, "--size"},
    {"ZeroSide", {"--size", "0x326", "--png", "a.png"}, "--size"},
    {"BadListing", {"--listing", "yes", "--png", "a.png"}, "--listing"},
    {"ShortColour", {"--color", "FFF", "--png", "a.png"}, "--color"},
    {"NotHexColour", {"--color", "GG0000", "--png", "a.png"}, "--color"},
    {"MissingPng", {"--x", "iL"}, "--png"},
    {"OptionOfAnotherCommand", {"--every", "2", "--png", "a.png"}, "--every"},
    {"UnknownParameter", {"--set", "Q=1", "--png", "a.png"}, "Q"},
};

class PlotUsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(PlotUsageTest, ExitsTwoWithOneLineNamingIt) {
  const Result r = RunSim(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.startsWith(QStringLiteral("chua-sim: ")));
  // A single newline means one line of message, with no usage text after it.
  EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1);
  EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().named))) << r.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Options, PlotUsageTest, testing::ValuesIn(kUsageCases), test::RowName);

}  // namespace
}  // namespace chua
