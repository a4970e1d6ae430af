/*
 * Checks how the data folder is found from the folder of the program's binary, in the build tree
 * and in an installed layout, and which folder Qt's Portuguese texts are then loaded from. The
 * build's own paths come in as CHUA_ macros, the other layouts are made in temporary folders.
 * Found paths are compared in canonical form, since the same folder can be reached through links.
 */
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/DataFolder.h"
#include "app/Startup.h"

namespace chua::test {
namespace {

QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// Sorted by name, so that two folders can be compared as lists whatever order the file system
// returns.
QStringList ExampleNames(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.cha")}, QDir::Files, QDir::Name);
}

// The program run from the build folder finds the data staged there.
TEST(DataFolderTest, ProgramInTheBuildFolderFindsTheStagedData) {
  const QString found = DataFolderBeside(QStringLiteral(CHUA_APP_BINARY_DIR));
  // Checked first: Canonical gives an empty string for a missing folder, and two empty strings
  // would compare equal below.
  ASSERT_FALSE(found.isEmpty());
  EXPECT_EQ(found, Canonical(QStringLiteral(CHUA_STAGED_DATA_DIR)));
  EXPECT_TRUE(QFile::exists(found + QStringLiteral("/translations/qtbase_pt_BR.qm")));
}

TEST(DataFolderTest, StagedExamplesAreTheSourcesExamples) {
  const QString source = QStringLiteral(CHUA_SOURCE_DIR "/examples");
  const QString staged = DataFolderBeside(QStringLiteral(CHUA_APP_BINARY_DIR)) + "/examples";
  EXPECT_EQ(ExampleNames(staged), ExampleNames(source));
  for (const QString& name : ExampleNames(source)) {
    QFile a(source + '/' + name), b(staged + '/' + name);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << name.toStdString();
    EXPECT_EQ(a.readAll(), b.readAll()) << name.toStdString();
  }
}

TEST(DataFolderTest, AProgramWithoutDataFindsNone) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("bin")));
  EXPECT_EQ(DataFolderBeside(folder.filePath(QStringLiteral("bin"))), QString());
}

// An installed layout made by hand: prefix/bin beside prefix/share/chua.
TEST(DataFolderTest, InstalledProgramFindsShareChua) {
  QTemporaryDir prefix;
  ASSERT_TRUE(prefix.isValid());
  QDir root(prefix.path());
  ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
  // The examples folder alone is enough for share/chua to be found; no translations are put beside
  // it here.
  ASSERT_TRUE(root.mkpath(QStringLiteral("share/chua/examples")));
  EXPECT_EQ(DataFolderBeside(root.filePath(QStringLiteral("bin"))),
            Canonical(root.filePath(QStringLiteral("share/chua"))));
}

// Where Qt's own Portuguese texts come from, and that they are the real ones.
struct TranslationCase {
  const char* name;
  bool withData;  // the staged data folder, or none
};

const TranslationCase kTranslationCases[] = {{"FromTheDataFolder", true},
                                             {"FromQtWithoutDataFolder", false}};

void PrintTo(const TranslationCase& c, std::ostream* os) { *os << c.name; }

class QtTranslationTest : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(QtTranslationTest, LoadsPortugueseTextsFromTheExpectedFolder) {
  const QString data =
      GetParam().withData ? DataFolderBeside(QStringLiteral(CHUA_APP_BINARY_DIR)) : QString();
  QTranslator translator;
  // With no data folder the load must still succeed, from Qt's own translations folder.
  ASSERT_TRUE(LoadQtTranslation(translator, data));
  const QString expectedFolder = GetParam().withData
                                     ? data + QStringLiteral("/translations")
                                     : QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // The translator keeps the path of the file it loaded, and the folder of that path tells which
  // source was used.
  EXPECT_EQ(Canonical(QFileInfo(translator.filePath()).path()), Canonical(expectedFolder));
  // A file can load and still lack the texts, so two known ones are looked up by context and
  // source text.
  EXPECT_EQ(translator.translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
  EXPECT_EQ(translator.translate("QColorDialog", "Select Color"), QStringLiteral("Selecionar cor"));
}

INSTANTIATE_TEST_SUITE_P(Sources, QtTranslationTest, ::testing::ValuesIn(kTranslationCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chua::test
