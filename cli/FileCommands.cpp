#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <string>

#include "CircuitFile.h"
#include "Commands.h"
#include "DiodePreview.h"
#include "FloatError.h"
#include "Options.h"

namespace chua::cli {
namespace {

constexpr char kSaveHelp[] =
    "usage: chua-sim save FILE [--circuit IN] [--set NAME=VALUE]...\n"
    "Writes the ten circuit values (L C R m1 m2 E1 F iL0 vC0 w) to FILE as the program's\n"
    "\"Salvar\" does: the start-up values, or those of the circuit file IN, with every\n"
    "--set applied on top. An existing FILE is replaced only once the new one is complete.\n";

constexpr char kDiodeHelp[] =
    "usage: chua-sim diode [--set NAME=VALUE]... [--circuit FILE] [--size WxH] --png FILE\n"
    "Draws the main window's diode characteristic preview (233x233 unless told) from\n"
    "vmax, imax, R, m1, m2 and E1, and writes it as PNG. On an arithmetic error the\n"
    "picture drawn up to it is written all the same and the status is 1.\n";

const QSize kPreviewSize(233, 233);

int Fail(std::FILE* err, const std::string& message, int status) {
  std::fprintf(err, "chua-sim: %s\n", message.c_str());
  return status;
}

// Qt needs an application object for fonts and painting; without a display it draws on the
// offscreen platform, unless the user chose a platform.
void StartGui() {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "chua-sim";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
}

}  // namespace

int SaveCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  Options options;
  try {
    options = ParseOptions(args, {"--set"});
  } catch (const UsageError& e) {
    return Fail(err, e.what(), 2);
  } catch (const FileError& e) {
    return Fail(err, e.what(), 1);
  }
  if (options.help) {
    std::fputs(kSaveHelp, out);
    return 0;
  }
  if (options.positional.size() != 1)
    return Fail(err, options.positional.empty()
                         ? std::string("save needs FILE")
                         : "unexpected argument '" + options.positional[1] + "'",
                2);
  try {
    WriteCircuitFile(options.positional.front(), CircuitFileValuesOf(options.params));
  } catch (const FileError& e) {
    return Fail(err, e.what(), 1);
  }
  return 0;
}

int DiodeCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  Options options;
  try {
    options = ParseOptions(args, {"--set", "--size", "--png"});
  } catch (const UsageError& e) {
    return Fail(err, e.what(), 2);
  } catch (const FileError& e) {
    return Fail(err, e.what(), 1);
  }
  if (options.help) {
    std::fputs(kDiodeHelp, out);
    return 0;
  }
  if (!options.positional.empty())
    return Fail(err, "unexpected argument '" + options.positional.front() + "'", 2);
  if (options.png.empty()) return Fail(err, "diode needs --png FILE", 2);

  StartGui();
  const QSize size = options.width > 0 ? QSize(options.width, options.height) : kPreviewSize;
  // Black, as the box stands before its first drawing.
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(QColor(0, 0, 0));
  std::string failure;
  {
    QPainter painter(&picture);
    try {
      DrawDiodePreview(painter, options.params, size);
    } catch (const FloatError& e) {
      failure = e.what();
    }
  }
  if (!picture.save(QString::fromStdString(options.png), "PNG"))
    return Fail(err, "cannot write '" + options.png + "'", 1);
  if (!failure.empty()) return Fail(err, failure, 1);
  return 0;
}

}  // namespace chua::cli
