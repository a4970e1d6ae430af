#include <QGuiApplication>

#include <gtest/gtest.h>

// A Qt application takes the C library's locale from the environment, as it does for a user:
// here Brazilian Portuguese, from the locale the build generated (CHUA_TEST_LOCALE_DIR).
int main(int argc, char** argv) {
  qputenv("LOCPATH", CHUA_TEST_LOCALE_DIR);
  qputenv("LC_ALL", "pt_BR.UTF-8");
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
