/*
 * Carries out two commands that each leave one file behind: a circuit's values as text, and its
 * diode characteristic as a PNG. Each command calls its preamble first, which either ends the
 * command with a status or fills the options the rest works from. Wrong usage found here gives
 * status 2, a failure in the work itself 1.
 */
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <optional>
#include <string>

#include "cli/CommandOutput.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/OffscreenGui.h"
#include "cli/Options.h"
#include "io/CircuitFile.h"
#include "model/FloatError.h"
#include "render/DiodePreview.h"
#include "render/Png.h"

namespace chua::cli {
namespace {

constexpr Accepted kSaveOptions[] = {{"--circuit", {}, Accepted::optional, "IN"}, {"--set"}};

constexpr char kSaveHelp[] =
    "Writes the ten circuit values (L C R m1 m2 E1 F iL0 vC0 w) to FILE as the program's\n"
    "\"Salvar\" does: the start-up values, or those of the circuit file IN, with every\n"
    "--set applied on top. An existing FILE is replaced only once the new one is complete.\n";

constexpr Accepted kDiodeOptions[] = {
    {"--set"}, {"--circuit"}, {"--size"}, {"--png", {}, Accepted::required}};

constexpr char kDiodeHelp[] =
    "Draws the main window's diode characteristic preview (233x233 unless told) from\n"
    "vmax, imax, R, m1, m2 and E1, and writes it as PNG. On an arithmetic error the\n"
    "picture drawn up to it is written all the same and the status is 1.\n";

}  // namespace

const CommandLine kSaveLine{.command = "save",
                            .words = "FILE",
                            .options = kSaveOptions,
                            .wordCompletion = Completion::files,
                            .wordExtension = "cha"};
const CommandLine kDiodeLine{.command = "diode", .options = kDiodeOptions};

std::optional<int> SavePreamble(const std::vector<std::string>& args, std::FILE* out,
                                std::FILE* err, Options& options) {
  // This call has to come first: it is what demands the FILE word, and front() below is undefined
  // on an empty list.
  if (auto done = StartCommand(kSaveLine, kSaveHelp, args, out, err, options, 1, "save needs FILE"))
    return done;
  // An empty argument still counts as a word, so it is refused separately.
  if (options.positional.front().empty()) return Fail(err, "save needs a file name", 2);
  return std::nullopt;
}

int SaveCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  Options options;
  if (auto done = SavePreamble(args, out, err, options)) return *done;
  try {
    WriteCircuitFile(options.positional.front(), CircuitFileValuesOf(options.params));
  } catch (const FileError& e) {
    return Fail(err, e.what(), 1);
  }
  return 0;
}

std::optional<int> DiodePreamble(const std::vector<std::string>& args, std::FILE* out,
                                 std::FILE* err, Options& options) {
  if (auto done = StartCommand(kDiodeLine, kDiodeHelp, args, out, err, options)) return done;
  if (options.png.empty()) return Fail(err, "diode needs --png FILE", 2);
  return std::nullopt;
}

int DiodeCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  Options options;
  if (auto done = DiodePreamble(args, out, err, options)) return *done;

  // A target that cannot be replaced is refused before any work.
  std::optional<OutputFile> png;
  // The optional lets the target be constructed inside the try and still be alive for WritePng.
  try {
    png.emplace(options.png);
  } catch (const FileError& e) {
    return Fail(err, CommandOutput::FailureText(options.png, e.what()), 1);
  }
  // Qt wants its GUI application before text is painted, so this precedes the painter.
  StartOffscreenGui();
  // Width 0 means no size was given; the height is then ignored too.
  const QSize size = options.width > 0 ? QSize(options.width, options.height) : kDiodePreviewSize;
  QImage picture = NewDiodePicture(size);
  std::string failure;
  {
    // The inner block destroys the painter, which ends painting, before the picture is read for
    // the PNG. The error is caught inside it, so whatever was drawn so far is kept.
    QPainter painter(&picture);
    try {
      DrawDiodePreview(painter, options.params, size);
    } catch (const FloatError& e) {
      failure = e.what();
    }
  }
  try {
    WritePng(picture, *png);
  } catch (const FileError& e) {
    // With both failures the arithmetic one is printed first; the status is 1 either way.
    if (!failure.empty()) Fail(err, failure, 1);
    return Fail(err, CommandOutput::FailureText(options.png, e.what()), 1);
  }
  // The PNG is complete by now, but the arithmetic error still decides the status.
  if (!failure.empty()) return Fail(err, failure, 1);
  return 0;
}

}  // namespace chua::cli
