#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/DataFolder.h"
#include "app/Form1.h"
#include "model/Version.h"
#include "plot/PlotWindows.h"

namespace chua {

void SetUpApplication(QApplication& app) {
  // The name, not the display name: Qt appends a display name to every window caption.
  QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
  QApplication::setApplicationVersion(QString::fromUtf8(kVersion));
  // Ties the windows to the installed desktop entry and its icon.
  QGuiApplication::setDesktopFileName(QString::fromUtf8(kAppId));
  QApplication::setWindowIcon(QIcon::fromTheme(QString::fromUtf8(kAppId)));
  auto* translator = new QTranslator(&app);
  if (LoadQtTranslation(*translator, DataFolder())) QApplication::installTranslator(translator);
}

bool LoadQtTranslation(QTranslator& translator, const QString& dataFolder) {
  const QString name = QStringLiteral("qtbase_pt_BR");
  if (!dataFolder.isEmpty() &&
      translator.load(name, QDir(dataFolder).filePath(QStringLiteral("translations"))))
    return true;
  return translator.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

ProgramWindows::ProgramWindows()
    : form1(std::make_unique<TForm1>()),
      form2(std::make_unique<TForm2>()),
      form3(std::make_unique<TForm3>()),
      exact(std::make_unique<ExactWindow>()) {
  form1->AttachPlotWindows(form2.get(), form3.get());
  form1->AttachExactWindow(exact.get());
  // Only the main window's closing ends the program; a plot window closes into hiding.
  form2->setAttribute(Qt::WA_QuitOnClose, false);
  form3->setAttribute(Qt::WA_QuitOnClose, false);
  exact->setAttribute(Qt::WA_QuitOnClose, false);
}

ProgramWindows::~ProgramWindows() = default;

}  // namespace chua
