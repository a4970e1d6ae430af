#include "app/Startup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/Form1.h"
#include "plot/PlotWindows.h"

namespace chua {

void SetUpApplication(QApplication& app) {
  // The name, not the display name: Qt appends a display name to every window caption.
  QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_pt_BR"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(translator);
}

ProgramWindows::ProgramWindows()
    : form1(std::make_unique<TForm1>()),
      form2(std::make_unique<TForm2>()),
      form3(std::make_unique<TForm3>()) {
  form1->AttachPlotWindows(form2.get(), form3.get());
  // Only the main window's closing ends the program; a plot window closes into hiding.
  form2->setAttribute(Qt::WA_QuitOnClose, false);
  form3->setAttribute(Qt::WA_QuitOnClose, false);
}

ProgramWindows::~ProgramWindows() = default;

}  // namespace chua
