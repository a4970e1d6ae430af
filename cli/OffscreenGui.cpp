/*
 * Sets up the one Qt application object that the drawing commands need, with its messages
 * filtered.
 */
#include "cli/OffscreenGui.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QMessageLogContext>
#include <QString>

#include <cstdio>

namespace chua::cli {
namespace {

void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "chua-sim: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

void StartOffscreenGui() {
  // Installed before the application is constructed, so messages from its start-up are filtered
  // too.
  qInstallMessageHandler(QtMessage);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps references to argc and argv, so they must live as long as it does. Being
  // static, the object is built once, however often this is called.
  static int argc = 1;
  static char name[] = "chua-sim";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
}

}  // namespace chua::cli
