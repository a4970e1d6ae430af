#include <QApplication>

#include <gtest/gtest.h>

#include "app/Startup.h"

// The program's own start-up, without the event loop.
int main(int argc, char* argv[]) {
  // Real widgets without a display, also when the tests are only being listed.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  chua::SetUpApplication(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
