/*
 * Sets up Qt, shows the main window and runs the event loop.
 */
#include <QApplication>

#include "app/Form1.h"
#include "app/Startup.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  chua::SetUpApplication(app);
  // Declared after app, so the windows are destroyed before it.
  chua::ProgramWindows windows;
  windows.form1->show();
  return QApplication::exec();
}
