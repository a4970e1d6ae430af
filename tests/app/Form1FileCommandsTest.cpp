/*
 * Checks the main window's open and save commands from the dialog to the bytes on disk, the fields
 * and the reported messages. Most tests replace the dialog run with a function that picks a path
 * or cancels; the last one drives the real modal dialogs. Files live in a temporary folder made
 * anew for each test. The recurring rule is that a read either sets all ten fields or changes
 * none, and that a save writes stored values.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>

#include "io/CircuitFile.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/DefaultCircuitFile.h"
#include "tests/support/RowName.h"

namespace chua::test {
namespace {

const QByteArray kDefaultFile = test::kDefaultCircuitFile;

// The ten fields of a circuit file, in file order.
constexpr std::array<const char*, 10> kFileFields = {"NEL",  "NEC", "NER",   "NEm1",  "NEm2",
                                                     "NEE1", "NEF", "NEiL0", "NEvC0", "NEw"};

// The marker keeps a file that cannot be opened apart from an empty one, so a comparison then
// fails with a telling value.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "unreadable";
  return file.readAll();
}

// Returns void because ASSERT_TRUE needs that. A failure leaves just this helper: the test is
// marked failed but goes on. The file is closed, and so flushed, when the function ends.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

class Form1FileCommandsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(folder.isValid());
    ShowMainWindow();
    Settle();
  }

  QString Path(const QString& name) const { return folder.filePath(name); }

  // The next dialog run is confirmed with `path`; records the name the dialog started from.
  void Answer(const QString& path) {
    // Captures the path by value, since the function runs later, when a command opens its dialog.
    // It stays installed until replaced, so one answer would serve several commands. The starting
    // name has to be read before selectFile overwrites it.
    form1().runFileDialog = [this, path](QFileDialog* dialog) {
      dialogs.append(dialog->objectName());
      startNames.append(dialog->selectedFiles().value(0));
      dialog->selectFile(path);
      return true;
    };
  }

  void Cancel() {
    form1().runFileDialog = [this](QFileDialog* dialog) {
      dialogs.append(dialog->objectName());
      return false;
    };
  }

  TNEdit* Field(const char* name) { return Find<TNEdit>(name); }

  QStringList Texts() {
    QStringList texts;
    for (const char* name : kFileFields) texts.append(Field(name)->text());
    return texts;
  }

  std::array<long double, 10> Values() {
    std::array<long double, 10> values{};
    for (std::size_t i = 0; i < kFileFields.size(); ++i)
      values[i] = Field(kFileFields[i])->panel_real();
    return values;
  }

  QImage Preview() {
    return Find<PaintBox>("PBdiodo")->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  QTemporaryDir folder;
  QStringList dialogs;
  QStringList startNames;
};

TEST_F(Form1FileCommandsTest, EachLineOfTheFileIsShownByItsField) {
  EXPECT_EQ(form1().Field(kCircuitFileOrder[6])->objectName(), QStringLiteral("NEF"));
  EXPECT_EQ(form1().Field(kCircuitFileOrder[9])->objectName(), QStringLiteral("NEw"));
  for (std::size_t i = 0; i < kFileFields.size(); ++i)
    EXPECT_EQ(form1().Field(kCircuitFileOrder[i])->objectName(), QLatin1String(kFileFields[i]));
}

TEST_F(Form1FileCommandsTest, DialogsAreSetUpForCircuitFiles) {
  auto* open = Find<QFileDialog>("OD1");
  auto* save = Find<QFileDialog>("SD1");
  ASSERT_NE(open, nullptr);
  ASSERT_NE(save, nullptr);
  // Asking twice must give the same object: a dialog made anew for each run would forget the file
  // it was last used with.
  EXPECT_EQ(open, Find<QFileDialog>("OD1"));
  EXPECT_EQ(save, Find<QFileDialog>("SD1"));
  EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
  // AnyFile lets a name that does not exist through the dialog, so the read itself reports the
  // missing file.
  EXPECT_EQ(open->fileMode(), QFileDialog::AnyFile);
  EXPECT_FALSE(save->testOption(QFileDialog::DontConfirmOverwrite));
  for (QFileDialog* dialog : {open, save}) {
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Circuitos de Chua (*.cha)")});
    EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(QStringLiteral("/teste.cha")));
    EXPECT_TRUE(dialog->isHidden());
  }
}

TEST_F(Form1FileCommandsTest, SavingTheDefaultsWritesThe250ByteFile) {
  const QString path = Path(QStringLiteral("teste.cha"));
  Answer(path);
  form1().Salvar2Click();
  EXPECT_EQ(dialogs, QStringList{QStringLiteral("SD1")});
  EXPECT_EQ(ReadBytes(path), kDefaultFile);
  EXPECT_TRUE(reported.isEmpty());
}

TEST_F(Form1FileCommandsTest, SavingWritesTheStoredValuesNotTheTexts) {
  // setText changes what the field shows but not its stored value, so the 7 must not reach the
  // file.
  Field("NER")->setText(QStringLiteral("7"));
  const QString path = Path(QStringLiteral("stored.cha"));
  Answer(path);
  form1().Salvar2Click();
  EXPECT_EQ(ReadBytes(path), kDefaultFile);
}

TEST_F(Form1FileCommandsTest, ReadingBackRestoresEveryField) {
  const QString path = Path(QStringLiteral("teste.cha"));
  Answer(path);
  form1().Salvar2Click();
  const QStringList texts = Texts();
  const std::array<long double, 10> values = Values();
  // 42 differs from the saved values, so a field the read skipped would show up in the comparison.
  for (const char* name : kFileFields) Field(name)->setPanelReal(42.0L);
  Field("NEvmax")->setPanelReal(7.0L);

  Answer(path);
  form1().Ler1Click();
  EXPECT_EQ(dialogs.last(), QStringLiteral("OD1"));
  EXPECT_EQ(Texts(), texts);
  EXPECT_EQ(Values(), values);
  // The plotting window is not part of the file.
  EXPECT_EQ(Field("NEvmax")->panel_real(), 7.0L);
  EXPECT_TRUE(reported.isEmpty());
}

TEST_F(Form1FileCommandsTest, ReadingSetsTheFieldsInFileOrderAndRepaintsThePreview) {
  const QString path = Path(QStringLiteral("order.cha"));
  // Ten different numbers, each equal to its line, so two swapped fields could not go unnoticed: F
  // must be 7 and w 10.
  WriteBytes(path, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
  const QImage before = Preview();
  Answer(path);
  form1().Ler1Click();
  EXPECT_EQ(Texts(), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(form1().ReadCircuitParams().F, 7.0L);
  EXPECT_EQ(form1().ReadCircuitParams().w, 10.0L);
  // The repaint waits for the event loop, so the preview is compared after the pending events have
  // run.
  Settle();
  EXPECT_NE(Preview(), before);
  EXPECT_TRUE(reported.isEmpty());
}

TEST_F(Form1FileCommandsTest, FileSettingRZeroIsReadAndThePreviewReportsIt) {
  const QString path = Path(QStringLiteral("r0.cha"));
  WriteBytes(path, "1\n0.37\n0\n0.7\n0.4\n1\n0.6\n0\n1\n1.1\n");
  Answer(path);
  form1().Ler1Click();
  EXPECT_EQ(Field("NER")->panel_real(), 0.0L);
  // The last line is in its field although the third was zero: the read accepts the value, and the
  // fault arises later, when the preview is drawn.
  EXPECT_EQ(Field("NEw")->panel_real(), 1.1L);
  Settle();
  EXPECT_EQ(reported, QStringList{QStringLiteral("Floating point division by zero")});
}

struct FailedReadCase {
  const char* name;
  const char* file;  // null: no file at all
  const char* message;
};

void PrintTo(const FailedReadCase& row, std::ostream* os) { *os << row.name; }

// The four good lines before "1,5" must not reach the fields, so the whole file has to be parsed
// before the first field is set. The decimal comma is refused. Three numbers with CR LF endings
// fail for their count, not for their line ends.
const FailedReadCase kFailedReads[] = {
    {"threeNumbers", "5\r\n6\r\n7\r\n", "Read beyond end of file"},
    {"badFifthLine", "5\n6\n7\n8\n1,5\n9\n9\n9\n9\n9\n", "Invalid numeric input"},
    {"emptyFile", "", "Read beyond end of file"},
    {"missingFile", nullptr, "File not found"},
};

class Form1FailedReadTest : public Form1FileCommandsTest,
                            public ::testing::WithParamInterface<FailedReadCase> {};

TEST_P(Form1FailedReadTest, ReportsAndChangesNoField) {
  const FailedReadCase& c = GetParam();
  const QString path = Path(QStringLiteral("bad.cha"));
  if (c.file) WriteBytes(path, c.file);
  const QStringList texts = Texts();
  const std::array<long double, 10> values = Values();
  Answer(path);
  form1().Ler1Click();
  EXPECT_EQ(reported, QStringList{QString::fromLatin1(c.message)});
  EXPECT_EQ(Texts(), texts);
  EXPECT_EQ(Values(), values);
  // The failed read closed the file: saving over it works.
  Answer(path);
  form1().Salvar2Click();
  // The default bytes also confirm that the stored values came through the failed read unchanged,
  // since saving writes those.
  EXPECT_EQ(ReadBytes(path), kDefaultFile);
  EXPECT_EQ(reported.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, Form1FailedReadTest, ::testing::ValuesIn(kFailedReads),
                         test::RowName);

TEST_F(Form1FileCommandsTest, CancelledDialogsDoNothing) {
  Cancel();
  form1().Salvar2Click();
  form1().Ler1Click();
  EXPECT_EQ(dialogs, (QStringList{QStringLiteral("SD1"), QStringLiteral("OD1")}));
  EXPECT_TRUE(reported.isEmpty());
  // The folder was empty at the start, so a cancelled save must not even create an empty file.
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(Form1FileCommandsTest, SaveOverAReadOnlyFileIsRefused) {
  const QString path = Path(QStringLiteral("locked.cha"));
  WriteBytes(path, "keep");
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
  Answer(path);
  form1().Salvar2Click();
  EXPECT_EQ(reported, QStringList{QStringLiteral("File access denied")});
  // The old contents must survive, so the refusal has to come before the file is truncated.
  EXPECT_EQ(ReadBytes(path), "keep");
}

TEST_F(Form1FileCommandsTest, SaveIntoAMissingFolderIsAnInvalidFilename) {
  Answer(Path(QStringLiteral("absent/teste.cha")));
  form1().Salvar2Click();
  EXPECT_EQ(reported, QStringList{QStringLiteral("Invalid filename")});
}

// Something other than a regular file standing at the chosen name. The function pointer takes a
// lambda without captures, so each row can create its own kind of object at a path known only when
// the test runs.
struct NotAFileCase {
  const char* name;
  void (*make)(const QString& path);
  const char* message;      // of reading
  const char* saveMessage;  // "": saved, written through
};

void PrintTo(const NotAFileCase& row, std::ostream* os) { *os << row.name; }

const NotAFileCase kNotFiles[] = {
    // A pipe is written through when a program reads it; nobody does here.
    {"namedPipe", [](const QString& path) { ::mkfifo(QFile::encodeName(path).constData(), 0666); },
     "Is a named pipe", "Named pipe without a reader"},
    {"folder", [](const QString& path) { QDir().mkdir(path); }, "Is a directory",
     "Is a directory"},
    // A character device is written through, the link left as it is.
    {"devZeroThroughALink", [](const QString& path) { QFile::link("/dev/zero", path); },
     "Is a device", ""},
};

class Form1NotAFileTest : public Form1FileCommandsTest,
                          public ::testing::WithParamInterface<NotAFileCase> {};

// Reading returns at once (a pipe without a writer would block the window for good), and
// neither command changes a field or what stands at the name.
TEST_P(Form1NotAFileTest, ReadIsRefusedAndSaveWritesThroughOrIsRefusedAtOnce) {
  const QString path = Path(QStringLiteral("teste.cha"));
  GetParam().make(path);
  const QFileInfo before(path);
  const QStringList texts = Texts();
  Answer(path);
  form1().Ler1Click();
  Answer(path);
  form1().Salvar2Click();
  QStringList messages{QString::fromLatin1(GetParam().message)};
  // The read comes first, so its message leads the list. For the device the save succeeds silently
  // and the list holds one entry; for the pipe it holds two.
  if (*GetParam().saveMessage) messages << QString::fromLatin1(GetParam().saveMessage);
  EXPECT_EQ(reported, messages);
  EXPECT_EQ(Texts(), texts);
  const QFileInfo after(path);
  EXPECT_EQ(after.isSymLink(), before.isSymLink());
  EXPECT_EQ(after.isDir(), before.isDir());
  EXPECT_EQ(after.isFile(), before.isFile());
  // QDir::System is needed because Qt counts pipes and devices as system entries and would
  // otherwise leave them out. The exact list also shows that no temporary or replacement file was
  // left beside the name.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("teste.cha")});
}

INSTANTIATE_TEST_SUITE_P(Table, Form1NotAFileTest, ::testing::ValuesIn(kNotFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form1FileCommandsTest, EachDialogStartsFromItsOwnLastFile) {
  const QString saved = Path(QStringLiteral("saved.cha"));
  Answer(saved);
  form1().Salvar2Click();
  // The second save is there for its starting name: the first began at the default, this one must
  // begin at the file just saved.
  Answer(saved);
  form1().Salvar2Click();
  Answer(saved);
  form1().Ler1Click();
  ASSERT_EQ(startNames.size(), 3);
  EXPECT_TRUE(startNames[0].endsWith(QStringLiteral("/teste.cha")));
  EXPECT_EQ(startNames[1], saved);
  // The open dialog does not share the save dialog's name.
  EXPECT_TRUE(startNames[2].endsWith(QStringLiteral("/teste.cha")));
  EXPECT_EQ(Find<QFileDialog>("OD1")->selectedFiles().value(0), saved);
}

// Accepts the next file dialog with `path` once it is shown, as a user typing the name would.
void AcceptNextFileDialog(const QString& path) {
  // The command blocks in the dialog's own event loop, so the answer must be arranged beforehand.
  // That loop still runs timers, and the poll waits there until a visible file dialog is the
  // active modal widget.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, path] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    // Stopped before accepting, so that events handled meanwhile cannot answer twice. The timer is
    // deleted later because this code runs from its own signal.
    poll->stop();
    poll->deleteLater();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name) name->setText(path);
    // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
    // virtual, so the file dialog's own version still runs and takes the typed name.
    static_cast<QDialog*>(dialog)->accept();
  });
  poll->start(10);
}

TEST_F(Form1FileCommandsTest, TheRealDialogsRunModallyAndAnswerTheCommands) {
  const QString path = Path(QStringLiteral("modal.cha"));
  AcceptNextFileDialog(path);
  form1().Salvar2Click();
  EXPECT_EQ(ReadBytes(path), kDefaultFile);
  // Changes the fields after the save, so the 0.37 found below can come only from reading the file
  // back.
  for (const char* name : kFileFields) Field(name)->setPanelReal(3.0L);
  AcceptNextFileDialog(path);
  form1().Ler1Click();
  EXPECT_EQ(Field("NEC")->panel_real(), 0.37L);
  EXPECT_EQ(Find<QFileDialog>("OD1")->selectedFiles().value(0), path);
  EXPECT_TRUE(reported.isEmpty());
}

}  // namespace
}  // namespace chua::test
