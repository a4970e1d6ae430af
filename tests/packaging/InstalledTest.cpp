/*
 * Checks an installed copy of the program as a package would deliver it: which files exist, what
 * they hold, and whether the programs run from there. One table of files drives both the check of
 * each file and the check that nothing else was installed. The command tests run the built and the
 * installed runner with the same arguments and compare status, output and written files. The rest
 * compares data, manual pages and changelog with their sources, and starts the desktop program. An
 * install into CHUA_INSTALL_ROOT must come before these tests.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "app/DataFolder.h"
#include "app/Startup.h"

// The tree that `cmake --install` lays under a temporary root with the prefix /usr, as the
// Debian package does, and its programs run from there.
namespace chua::test {
namespace {

const QString kPrefix = QStringLiteral(CHUA_INSTALL_ROOT "/usr");
const QString kAppId = QStringLiteral(CHUA_APP_ID);
// The macro expands to a comma-separated list, from which the array takes its length.
constexpr std::array kIconSizes = {CHUA_ICON_SIZES};

QString Installed(const QString& path) { return kPrefix + QLatin1Char('/') + path; }

// A file that cannot be opened gives a marker text, so it differs from an empty one. Two
// unreadable files still compare equal, so a caller that compares two files has to rule the marker
// out where that matters.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

QStringList SourceExamples() {
  // Sorted by name, so that two listings can be compared directly.
  return QDir(QStringLiteral(CHUA_SOURCE_DIR "/examples"))
      .entryList({QStringLiteral("*.cha")}, QDir::Files, QDir::Name);
}

struct Result {
  // -1 stands for a program that did not exit normally, such as one ended by a signal.
  int status = -1;
  QByteArray out;
  QByteArray err;
};

// Runs a program to its end, for at most 60 seconds, and collects both outputs. The folder becomes
// its working directory, so files named by relative paths are written there; when empty, the
// test's own directory is used.
Result RunProgram(const QString& program, const QStringList& args, const QString& folder = {}) {
  QProcess process;
  if (!folder.isEmpty()) process.setWorkingDirectory(folder);
  process.start(program, args);
  if (!process.waitForFinished(60000)) process.kill();
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput(), process.readAllStandardError()};
}

// Each file the install must lay down, with whether it is a program.
struct FileCase {
  const char* name;
  // Relative to kPrefix, in the same form as the paths collected from the tree.
  QString path;
  // Checked in both directions: a data file with the executable bit set fails as well.
  bool program;
};

// Adding an installed file means adding a row here, or the check of the whole tree fails. The
// Python module is expected only when the build defines its path.
const FileCase kFileCases[] = {
    {"Program", QStringLiteral("bin/chua"), true},
    {"Runner", QStringLiteral("bin/chua-sim"), true},
    {"RunnerPictures", QStringLiteral(CHUA_PICTURES_DIR "/chua-sim-pictures.so"), false},
    {"DesktopEntry", QStringLiteral("share/applications/%1.desktop").arg(kAppId), false},
    {"Metainfo", QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId), false},
    {"ScalableIcon", QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kAppId), false},
    {"RunnerManual", QStringLiteral("share/man/man1/chua-sim.1.gz"), false},
    {"ProgramManual", QStringLiteral("share/man/man1/chua.1.gz"), false},
    {"Completion", QStringLiteral("share/bash-completion/completions/chua-sim"), false},
    {"QtTranslation", QStringLiteral("share/chua/translations/qtbase_pt_BR.qm"), false},
    {"EnglishInterface", QStringLiteral("share/chua/translations/chua_en.qm"), false},
    {"Licence", QStringLiteral("share/doc/chua/LICENSE"), false},
    {"Copyright", QStringLiteral("share/doc/chua/copyright"), false},
    {"Changelog", QStringLiteral("share/doc/chua/changelog.gz"), false},
#ifdef CHUA_PYTHON_MODULE
    {"PythonModule", QStringLiteral(CHUA_PYTHON_MODULE), false},
#endif
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// The first arg() replaces both places of %1 and the second fills %2, so size 48 gives a "48x48"
// folder.
QString IconPath(int size) {
  return QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId);
}

class InstalledFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(InstalledFileTest, IsInPlace) {
  const QFileInfo file(Installed(GetParam().path));
  // The size and the executable bit mean nothing without a regular file, so the test stops here.
  ASSERT_TRUE(file.isFile()) << file.filePath().toStdString();
  EXPECT_GT(file.size(), 0);
  EXPECT_EQ(file.isExecutable(), GetParam().program);
}

INSTANTIATE_TEST_SUITE_P(Tree, InstalledFileTest, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing else: no library, test or build file slips into the package.
TEST(InstalledTreeTest, HoldsExactlyTheFilesOfTheProgram) {
  // Built from the file table, the icon sizes and the example files in the source tree, so a new
  // example is expected without any change here.
  QStringList expected;
  for (const FileCase& c : kFileCases) expected.append(c.path);
  for (int size : kIconSizes) expected.append(IconPath(size));
  for (const QString& name : SourceExamples()) expected.append("share/chua/examples/" + name);
  expected.sort();

  QStringList found;
  // Hidden files are left out of a listing unless asked for, and a stray one must fail the test
  // too.
  QDirIterator it(kPrefix, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) found.append(QDir(kPrefix).relativeFilePath(it.next()));
  // The iterator promises no order, so both lists are sorted before they are compared.
  found.sort();
  EXPECT_EQ(found, expected);
}

// Each fixed-size icon: square at its size, transparent in the rounded corners, opaque inside.
class InstalledIconTest : public ::testing::TestWithParam<int> {};

TEST_P(InstalledIconTest, IsDrawnAtItsSize) {
  const int size = GetParam();
  const QImage icon(Installed(IconPath(size)));
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.size(), QSize(size, size));
  EXPECT_TRUE(icon.hasAlphaChannel());
  // Two opposite corners must be fully transparent and the point a quarter of the way in fully
  // opaque. At size 48 these are (0,0), (47,47) and (12,12).
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0);
  EXPECT_EQ(qAlpha(icon.pixel(size / 4, size / 4)), 255);
}

INSTANTIATE_TEST_SUITE_P(Sizes, InstalledIconTest, ::testing::ValuesIn(kIconSizes));

TEST(InstalledRunnerTest, NamesItsVersionAndLicence) {
  const Result r =
      RunProgram(Installed(QStringLiteral("bin/chua-sim")), {QStringLiteral("--version")});
  EXPECT_EQ(r.status, 0);
  const QList<QByteArray> lines = r.out.split('\n');
  // Guards the three lines read below; split() also returns the empty piece after a final newline.
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], QByteArray("chua-sim " CHUA_PROJECT_VERSION));
  EXPECT_EQ(lines[1], QByteArray("Headless companion of the Chua circuit simulator."));
  EXPECT_TRUE(lines[2].startsWith("License GPL-3.0-or-later")) << lines[2].toStdString();
}

TEST(InstalledRunnerTest, RunGivesTheReferenceRun) {
  const Result r =
      RunProgram(Installed(QStringLiteral("bin/chua-sim")),
                 {QStringLiteral("run"), QStringLiteral("--every"), QStringLiteral("1000")});
  EXPECT_EQ(r.status, 0);
  // Compared with a stored reference rather than with the built runner, so a change that affects
  // both runners alike is still noticed.
  EXPECT_EQ(r.out, ReadBytes(QStringLiteral(CHUA_TEST_DATA_DIR "/euler-default-every-1000.csv")));
}

// The installed runner does what the built one does, byte for byte, files included.
struct CommandCase {
  const char* name;
  QStringList args;
  // Relative to the folder in which the command runs.
  const char* written;  // the file the command writes, or null
};

// FailedRun is there for its status, which must equal the built runner's even when the command
// does not succeed.
const CommandCase kCommandCases[] = {
    {"Help", {"--help"}, nullptr},
    {"Info", {"info", "--set", "F=0.9"}, nullptr},
    {"TrapezoidRun", {"run", "--method", "trapezoid", "--every", "500"}, nullptr},
    {"FailedRun", {"run", "--set", "w=0"}, nullptr},
    {"Plot", {"plot", "--method", "trapezoid", "--png", "plot.png"}, "plot.png"},
    {"Diode", {"diode", "--set", "vmax=10", "--png", "diode.png"}, "diode.png"},
    {"Save", {"save", "copy.cha", "--set", "R=1.9"}, "copy.cha"},
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class InstalledCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(InstalledCommandTest, MatchesTheBuiltRunner) {
  const CommandCase& c = GetParam();
  // Each runner gets its own folder. In a shared one the second run would overwrite the first
  // one's file, and the file would be compared with itself.
  QTemporaryDir built, installed;
  ASSERT_TRUE(built.isValid() && installed.isValid());
  const Result expected = RunProgram(QStringLiteral(CHUA_SIM_PATH), c.args, built.path());
  const Result r = RunProgram(Installed(QStringLiteral("bin/chua-sim")), c.args, installed.path());
  // The status is held to the built runner's and not to zero, since a row may describe a failing
  // command.
  EXPECT_EQ(r.status, expected.status);
  EXPECT_EQ(r.out, expected.out);
  if (c.written) {
    const QByteArray file = ReadBytes(installed.filePath(QString::fromLatin1(c.written)));
    // Without this, a file that neither runner wrote would give the marker text twice and pass.
    EXPECT_NE(file, QByteArray("unreadable"));
    EXPECT_EQ(file, ReadBytes(built.filePath(QString::fromLatin1(c.written))));
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, InstalledCommandTest, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The desktop program starts from the installed tree and keeps running until it is closed.
TEST(InstalledProgramTest, StartsAndRuns) {
  QProcess program;
  program.start(Installed(QStringLiteral("bin/chua")), {});
  ASSERT_TRUE(program.waitForStarted(10000));
  // False is the good result here: after two seconds the program is still running. If it has
  // ended, its error output explains why.
  EXPECT_FALSE(program.waitForFinished(2000)) << program.readAllStandardError().toStdString();
  // Asks the program to close first, and kills it only if it has not ended within ten seconds.
  program.terminate();
  if (!program.waitForFinished(10000)) program.kill();
}

TEST(InstalledDataTest, ProgramFindsShareChua) {
  // The canonical path resolves links and "..", so the expected text does not depend on how the
  // install root was spelled.
  EXPECT_EQ(DataFolderBeside(Installed(QStringLiteral("bin"))),
            QFileInfo(Installed(QStringLiteral("share/chua"))).canonicalFilePath());
}

TEST(InstalledDataTest, QtTextsLoadFromTheInstalledCopy) {
  QTranslator translator;
  ASSERT_TRUE(LoadQtTranslation(translator, DataFolderBeside(Installed(QStringLiteral("bin")))));
  // A copy of the same translation that belongs to the system's Qt could load as well, so the path
  // shows which file was used.
  EXPECT_EQ(QFileInfo(translator.filePath()).canonicalFilePath(),
            QFileInfo(Installed(QStringLiteral("share/chua/translations/qtbase_pt_BR.qm")))
                .canonicalFilePath());
  // Looks up a real text, since a file that loads could still lack the translations needed.
  EXPECT_EQ(translator.translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
}

TEST(InstalledDataTest, ExamplesAreTheSourcesExamples) {
  const QString installed = DataFolderBeside(Installed(QStringLiteral("bin"))) + "/examples";
  // Comparing the names first catches a missing or an extra example; the loop then compares the
  // contents of each.
  EXPECT_EQ(QDir(installed).entryList({QStringLiteral("*.cha")}, QDir::Files, QDir::Name),
            SourceExamples());
  for (const QString& name : SourceExamples())
    EXPECT_EQ(ReadBytes(installed + '/' + name),
              ReadBytes(QStringLiteral(CHUA_SOURCE_DIR "/examples/") + name))
        << name.toStdString();
}

// The package's release history begins with this version.
TEST(InstalledChangelogTest, NamesThisVersionFirst) {
  const Result r = RunProgram(QStringLiteral("gzip"),
                              {QStringLiteral("-dc"), Installed("share/doc/chua/changelog.gz")});
  EXPECT_EQ(r.status, 0);
  // The closing bracket and blank are part of the match, so a longer version that merely begins
  // with this one is refused.
  EXPECT_TRUE(r.out.startsWith("chua (" CHUA_PROJECT_VERSION ") ")) << r.out.left(40).toStdString();
}

// The manual pages are the sources, compressed.
TEST(InstalledManualTest, PagesAreTheSources) {
  // The decompressed page is compared byte for byte, because the compressed bytes may vary with
  // the settings of gzip.
  for (const char* page : {"chua-sim.1", "chua.1"}) {
    const Result r = RunProgram(
        QStringLiteral("gzip"),
        {QStringLiteral("-dc"), Installed("share/man/man1/" + QString::fromLatin1(page) + ".gz")});
    EXPECT_EQ(r.status, 0) << page;
    EXPECT_EQ(r.out,
              ReadBytes(QStringLiteral(CHUA_SOURCE_DIR "/packaging/") + QString::fromLatin1(page)))
        << page;
  }
}

}  // namespace
}  // namespace chua::test
