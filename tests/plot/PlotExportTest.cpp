/*
 * Tests what the trace windows write to files: the picture as PNG or SVG, and the run's data as
 * CSV. The fixture draws a first run and replaces the window's questions by hooks that return
 * answer_ and every_, so a test sets these, triggers an action and reads the file back. Images are
 * complete when the action returns; data comes from a worker, so those tests wait or stop it
 * first. The data is checked against the output of chua-sim, run as its own process. One test puts
 * the real dialogs back.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include "controls/ErrorReporter.h"
#include "controls/WorkerThread.h"
#include "plot/PlotWindows.h"
#include "tests/plot/WindowKinds.h"
#include "tests/render/PictureFacts.h"
#include "tests/support/DialogUser.h"
#include "tests/support/RunSim.h"

namespace chua {
namespace {

// A file that can't be opened gives the same empty array as an empty file, so callers check for
// content they expect.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What chua-sim writes for `args`, run as a separate process.
QByteArray SimOutput(const QStringList& args) {
  // encodeName turns each argument into the bytes the system uses for file names. Only the
  // standard output is returned, so a failed process has to be noticed by what is in it.
  std::vector<std::string> words;
  for (const QString& arg : args) words.push_back(QFile::encodeName(arg).toStdString());
  return QByteArray::fromStdString(test::RunSim(words).out);
}

// A window of either kind after a run of the start-up inputs, with its dialogs answered by
// the test and a collector in place of the error box.
template <class Window>
class PlotExportFixture : public test::PlotWindowFixture<Window> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    this->Open([this](Window& window) {
      // The hooks read the members when they are called, so a test can change its answer before
      // each trigger.
      window.chooseFile = [this](TraceWindow::ExportKind) { return answer_; };
      window.askEvery = [this](QWidget*) { return every_; };
    });
    if (this->HasFatalFailure()) return;
    QApplication::processEvents();
    ASSERT_TRUE(this->window_->cache().valid());
  }

  // The base class takes the window down first; after that no export or run may have left a worker
  // thread behind.
  void TearDown() override {
    test::PlotWindowFixture<Window>::TearDown();
    EXPECT_EQ(WorkerThread::Live(), 0);
  }

  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  // qWaitFor keeps the event loop running, which the window needs to learn that its worker is
  // done. After 60 seconds the ASSERT fails, but it leaves only this helper, not the test.
  void WaitUntilWritten() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !this->window_->exporting(); }, 60000));
  }

  static QString methodName() { return test::WindowKind<Window>::CommandName(); }

  QTemporaryDir dir_;
  QString answer_;
  std::optional<std::uint64_t> every_ = 1;
};

// The picture's exports, made on the GUI thread, and the data's, made on a worker.
template <class Window>
class PlotImageExportTest : public PlotExportFixture<Window> {};
template <class Window>
class PlotDataExportTest : public PlotExportFixture<Window> {};

template <class Window>
class DesignedImageExportTest : public PlotExportFixture<Window> {};

using Windows = test::PlotWindowTypes;
TYPED_TEST_SUITE(PlotImageExportTest, Windows);
TYPED_TEST_SUITE(PlotDataExportTest, Windows);
using DesignedWindows = test::DesignedWindowTypes;
// A suite of its own because its list of windows is narrower: a picture embedded in the SVG is
// expected without axes, whereas a plot with axes goes out as vectors.
TYPED_TEST_SUITE(DesignedImageExportTest, DesignedWindows);

TYPED_TEST(PlotImageExportTest, RightClickOffersBothExportsOnceAPictureStands) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                          this->window_->mapToGlobal(QPoint(10, 10)));
  // sendEvent delivers the event before it returns, so the menu has to open without waiting for a
  // choice; otherwise the test would hang here.
  QApplication::sendEvent(this->window_.get(), &event);
  QMenu* menu = this->window_->exportMenu();
  EXPECT_TRUE(menu->isVisible());
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 4);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("Salvar imagem…"));
  EXPECT_EQ(actions[1]->text(), QStringLiteral("Exportar dados…"));
  EXPECT_EQ(actions[2]->text(), QStringLiteral("Eixos e escalas"));
  EXPECT_EQ(actions[3]->text(), QStringLiteral("Janela de tempo…"));
  EXPECT_TRUE(actions[2]->isCheckable());
  EXPECT_EQ(actions[2]->isChecked(), test::WindowKind<TypeParam>::kAxes);
  EXPECT_TRUE(actions[0]->isEnabled());
  EXPECT_TRUE(actions[1]->isEnabled());
  menu->hide();

  // A window that never drew has nothing to export.
  std::unique_ptr<TypeParam> fresh = std::make_unique<TypeParam>();
  // This window was not shown, so no paint has given it a picture. The actions are checked after
  // the event, when the menu has been asked for.
  QContextMenuEvent again(QContextMenuEvent::Mouse, QPoint(10, 10), QPoint(10, 10));
  QApplication::sendEvent(fresh.get(), &again);
  EXPECT_FALSE(fresh->saveImageAction->isEnabled());
  EXPECT_FALSE(fresh->exportDataAction->isEnabled());
  fresh->exportMenu()->hide();
}

struct ImageCase {
  const char* name;
  QSize size;  // the window's plot area at the save; empty: as designed
};

TYPED_TEST(PlotImageExportTest, PngHoldsThePictureAsShownAtTheWindowsSize) {
  // Both cases use the same window and file name, so the second save replaces the first. QSize()
  // is empty and skips the resize.
  for (const ImageCase& c : {ImageCase{"Designed", QSize()}, ImageCase{"Stretched", {500, 400}}}) {
    SCOPED_TRACE(c.name);
    if (!c.size.isEmpty()) {
      this->window_->resize(c.size);
      QApplication::processEvents();
    }
    this->answer_ = this->Path("picture.png");
    this->window_->saveImageAction->trigger();
    const QImage saved(this->answer_);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), this->box().size());
    // Both sides are brought to RGB32, so the comparison is of colours and not of alpha or of the
    // format the file was read in.
    const QImage shown = this->box().grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), shown);
    // Only at the designed size is the cached picture sure to have the box's size; after the
    // resize a window may show it stretched.
    if (c.size.isEmpty()) {
      EXPECT_EQ(saved.convertToFormat(this->window_->cache().picture().format()),
                this->window_->cache().picture());
    }
  }
  EXPECT_TRUE(this->reports_.empty());
}

TYPED_TEST(DesignedImageExportTest, SvgChosenByTheNameEmbedsThePicturePixelForPixel) {
  // The capital suffix checks that the type is recognised whatever the case of the name.
  this->answer_ = this->Path("picture.SVG");
  this->window_->saveImageAction->trigger();
  const QByteArray svg = ReadBytes(this->answer_);
  ASSERT_TRUE(svg.startsWith("<?xml")) << svg.left(100).toStdString();
  const QSize size = this->box().size();
  EXPECT_TRUE(svg.contains(
      QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(size.width()).arg(size.height()).toUtf8()));
  // The group takes base64 characters only, so it stops at the quote that closes the attribute.
  // PNG is lossless, which allows the decoded picture to be compared pixel for pixel.
  const QRegularExpression embedded(QStringLiteral("data:image/png;base64,([A-Za-z0-9+/=]+)"));
  const QRegularExpressionMatch match = embedded.match(QString::fromUtf8(svg));
  ASSERT_TRUE(match.hasMatch());
  const QImage picture = QImage::fromData(QByteArray::fromBase64(match.captured(1).toLatin1()));
  const QImage& expected = this->window_->cache().picture();
  // QImage's == treats images of different formats as unequal, hence the conversion first.
  EXPECT_EQ(picture.convertToFormat(expected.format()), expected);
}

TYPED_TEST(PlotImageExportTest, APlotGoesToAnSvgAsVectorGraphics) {
  // Every window's plot, the exact window's by default and the others' once asked for.
  this->window_->axesAction->setChecked(true);
  QApplication::processEvents();
  this->box().repaint();
  ASSERT_TRUE(this->window_->cache().valid());
  this->answer_ = this->Path("plot.svg");
  this->window_->saveImageAction->trigger();
  const QString svg = QString::fromUtf8(ReadBytes(this->answer_));
  ASSERT_TRUE(svg.startsWith(QStringLiteral("<?xml"))) << svg.left(100).toStdString();
  // An image element would mean that the plot had been embedded as pixels.
  EXPECT_FALSE(svg.contains(QStringLiteral("<image")));
  // The trace as polylines, and the ticks' numbers and the names as text.
  EXPECT_GE(svg.count(QStringLiteral("<polyline")), 1);
  EXPECT_TRUE(svg.contains(QStringLiteral(">vC<")));
  EXPECT_TRUE(svg.contains(QStringLiteral(">iL<")));
  EXPECT_TRUE(svg.contains(QStringLiteral(">0<")));
  EXPECT_TRUE(this->reports_.empty());
}

TYPED_TEST(PlotDataExportTest, DataIsWhatChuaSimRunWritesWithItsHeader) {
  this->inputs_.params.ciclos = 3;
  this->window_->cache().Invalidate();
  this->box().repaint();
  // Inputs changed after the picture was drawn do not change the data exported for it.
  this->inputs_.params.F = 0.1L;
  this->answer_ = this->Path("run.csv");
  this->every_ = 100;
  this->window_->exportDataAction->trigger();
  // True directly after the trigger, as the worker has only been started; the window learns of its
  // end through the event loop.
  EXPECT_TRUE(this->window_->exporting());
  this->WaitUntilWritten();
  const QByteArray expected = SimOutput(
      {"run", "--method", this->methodName(), "--set", "ciclos=3", "--every", "100", "--header"});
  // Without this check, a process that wrote nothing and an export that wrote nothing would
  // compare as equal.
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(ReadBytes(this->answer_), expected);
  EXPECT_TRUE(this->reports_.empty());
}

TYPED_TEST(PlotDataExportTest, StoppedExportIsAWholeFileOfTheRowsSoFar) {
  this->inputs_.params.ciclos = 1e7L;
  // With 0 the long run is still going when the repaint returns, so the CancelRun below has
  // something to cancel. The export that follows makes its own run.
  this->window_->quickRunSteps = 0;
  this->window_->cache().Invalidate();
  this->box().repaint();
  ASSERT_TRUE(this->window_->CancelRun());
  this->answer_ = this->Path("long.csv");
  this->every_ = 1000;
  this->window_->exportDataAction->trigger();
  ASSERT_TRUE(this->window_->exporting());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return this->window_->windowTitle().contains(QStringLiteral("exportando")); }, 5000));
  // Gives the worker time to write rows, since more than twenty lines are expected below.
  QTest::qWait(200);
  QTest::keyClick(this->window_.get(), Qt::Key_Escape);
  // Checked without waiting: by the time the key press returns, the export has stopped and its
  // thread is gone.
  EXPECT_FALSE(this->window_->exporting());
  EXPECT_EQ(WorkerThread::Live(), 0);
  EXPECT_FALSE(this->window_->windowTitle().contains(QStringLiteral("exportando")));

  const QList<QByteArray> lines = ReadBytes(this->answer_).split('\n');
  ASSERT_GT(lines.size(), 20);
  EXPECT_EQ(lines[0], "# L 1");
  EXPECT_EQ(lines[12], "# ciclos 10000000");
  EXPECT_EQ(lines[17], "step,t,iL,vC,vin");
  EXPECT_TRUE(lines.back().isEmpty());  // the file ends with a whole row
  // The bound leaves out that empty last element. Four commas make five fields, so a row cut short
  // would be found.
  for (qsizetype i = 18; i + 1 < lines.size(); ++i) ASSERT_EQ(lines[i].count(','), 4) << i;
  // The rows are those of the same run written by chua-sim: the states do not depend on
  // the end time, so a shorter run has the same rows up to its end.
  const QList<QByteArray> full =
      SimOutput({"run", "--method", this->methodName(), "--set", "ciclos=3", "--every", "1000"})
          .split('\n');
  ASSERT_GT(full.size(), 3);
  // Of 100 lines, 18 come before the rows and one is the empty end, which leaves 81. The short run
  // has no header: of 10 elements, one names the columns and one is the empty end, and its last
  // row is left out too, which gives 7. The smaller count is compared.
  const qsizetype rows = std::min(lines.size() - 19, full.size() - 3);  // whole rows, not last
  ASSERT_GT(rows, 0);
  for (qsizetype i = 0; i < rows; ++i) ASSERT_EQ(lines[18 + i], full[1 + i]) << i;
  EXPECT_TRUE(this->reports_.empty());
}

TYPED_TEST(PlotImageExportTest, AnUnwritableNameIsReportedAndLeavesNothing) {
  this->answer_ = this->Path("missing/folder/run.csv");
  this->window_->exportDataAction->trigger();
  // The failure is known when the trigger returns, without waiting for a worker.
  EXPECT_FALSE(this->window_->exporting());
  ASSERT_EQ(this->reports_.size(), 1u);
  this->answer_ = this->Path("missing/picture.png");
  this->window_->saveImageAction->trigger();
  ASSERT_EQ(this->reports_.size(), 2u);
  // Both kinds of export report the same text, and the check after it shows that no folder was
  // made on the way.
  EXPECT_EQ(this->reports_[0], this->reports_[1]);
  EXPECT_TRUE(QDir(this->dir_.path()).isEmpty());
}

// The real dialogs ask about the file that will be written: the typed name with the chosen
// type's suffix.
struct PlotDialogCase {
  // One use of a real dialog: the type chosen in it, the file already there, and whether the
  // question about replacing it is answered with yes.
  const char* name;
  TraceWindow::ExportKind kind;
  const char* filter;    // "" for the dialog's first type
  const char* existing;  // holding "old"
  bool replace;
};

const PlotDialogCase kPlotDialogCases[] = {
    {"imageKept", TraceWindow::ExportKind::image, "", "euler.png", false},
    {"svgKept", TraceWindow::ExportKind::image, "Imagem SVG (*.svg)", "euler.svg", false},
    {"dataReplaced", TraceWindow::ExportKind::data, "", "euler.csv", true},
};

TYPED_TEST(PlotImageExportTest, TheRealDialogsAskAboutTheSuffixedName) {
  TraceWindow* window = this->window_.get();
  // Puts the real dialog back in place of the fixture's hook.
  window->chooseFile = [window](TraceWindow::ExportKind kind) {
    return window->ChooseWithDialog(kind);
  };
  for (const PlotDialogCase& c : kPlotDialogCases) {
    SCOPED_TRACE(c.name);
    const QString existing = this->Path(c.existing);
    {
      // The inner block closes the file, so "old" is on disk before the dialog looks for it.
      QFile file(existing);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("old");
    }
    {
      // Has to exist before the trigger, which does not return until the dialog is answered. It
      // types "euler" without a suffix, yet the question must name the file with one.
      test::DialogUser user(this->Path("euler"), QString::fromLatin1(c.filter), c.replace);
      if (c.kind == TraceWindow::ExportKind::image)
        window->saveImageAction->trigger();
      else
        window->exportDataAction->trigger();
      EXPECT_TRUE(user.question().startsWith(QString::fromLatin1(c.existing) +
                                             QStringLiteral(" already exists")))
          << user.question().toStdString();
    }
    // Needed for the replaced data file, which a worker writes; after an image it returns at once.
    this->WaitUntilWritten();
    const QByteArray bytes = ReadBytes(existing);
    if (c.replace)
      EXPECT_TRUE(bytes.size() > 3 && bytes.contains("step,t,iL,vC,vin\n"))
          << bytes.left(40).toStdString();
    else
      EXPECT_EQ(bytes, "old");
    // Nothing beside it: no "euler" without the suffix.
    EXPECT_FALSE(QFile::exists(this->Path("euler")));
    QFile::remove(existing);
  }
  EXPECT_TRUE(this->reports_.empty());
}

}  // namespace
}  // namespace chua
