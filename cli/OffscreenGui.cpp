/*
 * Sets up Qt to draw without a display in a fixed order: the message handler, then the platform
 * variable, then the application, which reads that variable when it is built.
 */
#include "cli/OffscreenGui.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QMessageLogContext>
#include <QString>

#include <cstdio>

#include "cli/CommandOutput.h"
#include "cli/CommandSupport.h"

namespace chua::cli {
namespace {

void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "chua-sim: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

void StartOffscreenGui() {
  qInstallMessageHandler(QtMessage);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps references to argc and argv, so they are static like the application
  // itself. A second call finds it already built.
  static int argc = 1;
  static char name[] = "chua-sim";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
}

std::optional<int> StartPicture(const std::string& path, std::FILE* err,
                                std::optional<OutputFile>& png) {
  try {
    png.emplace(path);
  } catch (const FileError& e) {
    return Fail(err, CommandOutput::FailureText(path, e.what()), 1);
  }
  StartOffscreenGui();
  return std::nullopt;
}

}  // namespace chua::cli
