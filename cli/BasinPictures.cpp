/*
 * Draws the attractor that each point of a two-value grid belongs to, handing SavePictures one
 * painting callback for the PNG and SVG names in the options.
 */
#include "cli/AnalysisPictures.h"
#include "cli/OffscreenGui.h"
#include "render/BasinPicture.h"

namespace chua::cli {

bool WriteBasinPictures(const AnalysisOptions& o, const std::vector<std::uint32_t>& ids,
                        const std::vector<Attractor>& attractors, std::string& message) {
  StartOffscreenGui();
  const PictureAxis x{o.x.from, o.x.to, QString::fromStdString(o.xName)};
  const PictureAxis y{o.y.from, o.y.to, QString::fromStdString(o.yName)};
  // A width of 0 or less means 800x600; the height alone never decides it.
  const QSize size = o.width > 0 ? QSize(o.width, o.height) : QSize(800, 600);
  return SavePictures(
      size,
      [&](QPainter& painter, QSize area) {
        DrawBasins(painter, area, x, y, o.x.count, o.y.count, ids, attractors, o.xName == "iL0");
      },
      o.png, o.svg, message);
}

}  // namespace chua::cli
