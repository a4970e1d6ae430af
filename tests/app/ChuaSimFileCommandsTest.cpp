/*
 * Runs chua-sim commands that read or write files and checks their exit status, output and
 * resulting files. Each test gets its own temporary folder holding a circuit file with the values
 * 1 to 10, so a value's position can be read off the result. Saved circuits are compared with the
 * text or values the library yields, and diode pictures with a preview drawn here in the test. A
 * table then covers the failing commands, with the message and status expected of each.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <ostream>
#include <string>
#include <vector>

#include "io/CircuitFile.h"
#include "model/CircuitParams.h"
#include "model/FloatError.h"
#include "render/DiodePreview.h"
#include "tests/support/RowName.h"
#include "tests/support/RunSim.h"

namespace chua {
namespace {

using Result = test::SimResult;

// The arguments as the operating system passes them: paths in their local 8-bit encoding.
Result RunSim(const QStringList& args) {
  std::vector<std::string> words;
  for (const QString& arg : args) words.push_back(QFile::encodeName(arg).toStdString());
  return test::RunSim(words);
}

QStringList Lines(const std::string& text) {
  return QString::fromStdString(text).split(QLatin1Char('\n'));
}

// A file that cannot be opened yields the text "unreadable" rather than empty bytes, so a missing
// file shows up as a mismatch in the comparisons.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

// The QFile closes on return, which flushes the bytes before a command reads them. A failed ASSERT
// leaves only this helper; the caller goes on unless it is SetUp, after which the test body is
// skipped.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// The preview as the program draws it onto its black box.
QImage Preview(const CircuitParams& params, QSize size = QSize(233, 233)) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(0, 0, 0));
  QPainter painter(&image);
  // A floating point fault ends the drawing early, and the picture keeps what was painted up to
  // then. The fault test compares against exactly that partial picture.
  try {
    DrawDiodePreview(painter, params, size);
  } catch (const FloatError&) {
  }
  return image;
}

// QImage comparison also looks at the pixel format, so the loaded file is brought to the format
// Preview uses. A file that fails to load gives a null image, which equals no preview.
QImage Png(const QString& path) { return QImage(path).convertToFormat(QImage::Format_RGB32); }

class ChuaSimFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    WriteBytes(Path("one-to-ten.cha"), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
  }
  QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
  QTemporaryDir folder;
};

TEST_F(ChuaSimFileTest, SaveWritesTheProgramsFile) {
  const QString path = Path("teste.cha");
  const Result r = RunSim({"save", path});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadBytes(path).toStdString(), CircuitFileText(CircuitFileValuesOf(CircuitParams{})));
}

// One --set stands before --circuit and one after it. Both must win over the file: the third value
// 3 becomes 2.5 and the tenth value 10 becomes 0.5, while the other eight stay.
TEST_F(ChuaSimFileTest, SetsApplyOnTopOfTheCircuitFileWhateverTheirOrder) {
  const QString path = Path("out.cha");
  const Result r = RunSim(
      {"save", path, "--set", "R=2.5", "--circuit", Path("one-to-ten.cha"), "--set", "w=0.5"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadCircuitFile(QFile::encodeName(path).toStdString()),
            (CircuitFileValues{1, 2, 2.5L, 4, 5, 6, 7, 8, 9, 0.5L}));
}

TEST_F(ChuaSimFileTest, InfoAndRunStartFromTheCircuitFile) {
  const Result info = RunSim({"info", "--set", "vmax=3", "--circuit", Path("one-to-ten.cha")});
  ASSERT_EQ(info.status, 0) << info.err;
  const QStringList lines = Lines(info.out);
  EXPECT_TRUE(lines.contains(QStringLiteral("R 3")));
  EXPECT_TRUE(lines.contains(QStringLiteral("F 7")));
  EXPECT_TRUE(lines.contains(QStringLiteral("w 10")));
  EXPECT_TRUE(lines.contains(QStringLiteral("vmax 3")));
  // The run settings are not in the file: the start-up value stays.
  EXPECT_TRUE(lines.contains(QStringLiteral("imax 5")));

  // The small ciclos keeps the run short, and the line for step 0 is expected even with --every at
  // a million.
  const Result run = RunSim(
      {"run", "--circuit", Path("one-to-ten.cha"), "--set", "ciclos=0.01", "--every", "1000000"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Step 0 is the initial state iL(0) = 8, vC(0) = 9, vin = F = 7.
  EXPECT_TRUE(Lines(run.out).contains(QStringLiteral("0,0,8,9,7")));
}

TEST_F(ChuaSimFileTest, DiodeWritesThePreview) {
  const QString png = Path("d.png");
  Result r = RunSim({"diode", "--png", png});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Png(png), Preview(CircuitParams{}));

  // Writes to the same path again with another size, so a picture left from the first command
  // could not match.
  r = RunSim({"diode", "--circuit", Path("one-to-ten.cha"), "--set", "vmax=12", "--size", "300x200",
              "--png", png});
  ASSERT_EQ(r.status, 0) << r.err;
  CircuitParams p;
  // The file supplies ten values and vmax is not one of them, so it is set separately, as --set
  // does in the command.
  SetCircuitFileValues(p, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  p.vmax = 12;
  EXPECT_EQ(Png(png), Preview(p, QSize(300, 200)));
}

TEST_F(ChuaSimFileTest, DiodeFaultWritesWhatWasDrawnAndExitsOne) {
  const QString png = Path("r0.png");
  const Result r = RunSim({"diode", "--set", "R=0", "--png", png});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.Message(), "chua-sim: Floating point division by zero");
  CircuitParams p;
  p.R = 0;
  const QImage expected = Preview(p);
  EXPECT_EQ(Png(png), expected);
  // Guards the comparison above: two all-black pictures would be equal as well, so one yellow
  // pixel proves that something was drawn before the fault.
  EXPECT_EQ(expected.pixel(116, 5), qRgb(255, 255, 0));
}

struct FailureCase {
  const char* name;
  QStringList args;  // "@" stands for the test's folder
  int status;
  const char* message;
};

// GoogleTest finds this overload through the namespace of FailureCase and prints the row's name in
// place of its raw bytes.
void PrintTo(const FailureCase& row, std::ostream* os) { *os << row.name; }

// Status 1 goes with files that cannot be found, read, parsed or written, status 2 with a faulty
// command line. In badSetBeforeMissingFile both are wrong, and the expected status 2 shows that
// the --set value is checked before the circuit file is opened.
const FailureCase kFailures[] = {
    {"runMissingFile", {"run", "--circuit", "@/absent.cha"}, 1, "File not found"},
    {"infoMissingFolder", {"info", "--circuit", "@/absent/x.cha"}, 1, "Invalid filename"},
    {"plotShortFile",
     {"plot", "--circuit", "@/short.cha", "--png", "@/p.png"},
     1,
     "Read beyond end of file"},
    {"diodeBadNumber",
     {"diode", "--circuit", "@/comma.cha", "--png", "@/p.png"},
     1,
     "Invalid numeric input"},
    {"saveFromMissingFile", {"save", "@/x.cha", "--circuit", "@/absent.cha"}, 1, "File not found"},
    {"saveReadOnly", {"save", "@/locked.cha"}, 1, "File access denied"},
    {"saveMissingFolder", {"save", "@/absent/x.cha"}, 1, "Invalid filename"},
    {"badSetBeforeMissingFile",
     {"info", "--circuit", "@/absent.cha", "--set", "R=x"},
     2,
     "'x' is not a valid number"},
    {"saveWithoutFile", {"save"}, 2, "save needs FILE"},
    {"saveTwoFiles", {"save", "@/a.cha", "@/b.cha"}, 2, "unexpected argument '@/b.cha'"},
    {"diodeWithoutPng", {"diode"}, 2, "diode needs --png FILE"},
    {"saveTakesNoSize", {"save", "@/a.cha", "--size", "10x10"}, 2, "unknown option '--size'"},
};

// WithParamInterface adds the table row to the existing fixture; TestWithParam would bring in a
// second Test base class.
class ChuaSimFailureTest : public ChuaSimFileTest,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ChuaSimFailureTest, PrintsTheMessageAndExits) {
  const FailureCase& c = GetParam();
  // Prepared for every row, whichever of them it names: a file that ends after three values, one
  // with a decimal comma, and one without write permission.
  WriteBytes(Path("short.cha"), "1\n2\n3\n");
  WriteBytes(Path("comma.cha"), "1,5\n");
  WriteBytes(Path("locked.cha"), "keep");
  ASSERT_EQ(::chmod(QFile::encodeName(Path("locked.cha")).constData(), 0444), 0);
  QStringList args = c.args;
  args.replaceInStrings(QStringLiteral("@"), folder.path());
  const Result r = RunSim(args);
  EXPECT_EQ(r.status, c.status);
  // The message may name a path too, so its "@" is replaced just as in the arguments.
  EXPECT_EQ(
      r.Message(),
      "chua-sim: " + QString::fromLatin1(c.message).replace("@", folder.path()).toStdString());
  // A refused save must leave the old content in place, and the rows rejected for their arguments
  // must not have created a.cha first.
  EXPECT_EQ(ReadBytes(Path("locked.cha")), "keep");
  EXPECT_FALSE(QFile::exists(Path("a.cha")));
}

INSTANTIATE_TEST_SUITE_P(Table, ChuaSimFailureTest, ::testing::ValuesIn(kFailures), test::RowName);

}  // namespace
}  // namespace chua
