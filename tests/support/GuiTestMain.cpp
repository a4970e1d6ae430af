#ifdef CHUA_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform warns about every window feature it lacks; other messages pass.
void DropPlatformNotices(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  defaultHandler(type, context, message);
}

}  // namespace

// Pictures and real widgets need an application object for the whole run, and no display: the
// offscreen platform is chosen (also when the tests are only being listed) unless one is set.
// Built with CHUA_TEST_LOCALE_DIR, the run is under Brazilian Portuguese settings, from the
// locale the build generated there: the application takes the C library's locale from the
// environment, as it does for a user.
int main(int argc, char** argv) {
#ifdef CHUA_TEST_LOCALE_DIR
  qputenv("LOCPATH", CHUA_TEST_LOCALE_DIR);
  qputenv("LC_ALL", "pt_BR.UTF-8");
#endif
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  defaultHandler = qInstallMessageHandler(DropPlatformNotices);
  TestApplication application(argc, argv);
  // The program's settings (recent files, windows' places) in a folder of this run alone:
  // never the user's, and never another test's running beside it.
  QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
