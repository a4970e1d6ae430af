/*
 * Draws the diode preview into an image and writes it as PNG. StartPicture deals with the PNG
 * target before any drawing, and an arithmetic error while drawing is only kept, so that the
 * partial picture is still written before the status becomes 1.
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
#include "model/FloatError.h"
#include "render/DiodePreview.h"
#include "render/Png.h"

namespace chua::cli {

int DiodeCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  Options options;
  if (auto done = DiodePreamble(args, out, err, options)) return *done;

  std::optional<OutputFile> png;
  if (auto done = StartPicture(options.png, err, png)) return *done;
  const QSize size = options.width > 0 ? QSize(options.width, options.height) : kDiodePreviewSize;
  QImage picture = NewDiodePicture(size);
  std::string failure;
  {
    // Lives only in this block, so that painting has ended before WritePng reads the image.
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
    // When drawing and writing both fail, both messages are printed, the drawing error first.
    if (!failure.empty()) Fail(err, failure, 1);
    return Fail(err, CommandOutput::FailureText(options.png, e.what()), 1);
  }
  if (!failure.empty()) return Fail(err, failure, 1);
  return 0;
}

}  // namespace chua::cli
