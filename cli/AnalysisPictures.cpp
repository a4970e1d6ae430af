/*
 * Draws the results of the analysis commands into the --png and --svg files. Each function starts
 * the offscreen GUI first, builds the axes and a way to look up points or cells, and passes
 * SavePictures() a callback that paints at a given size. The data stays in its compact form and is
 * unpacked one point at a time while painting.
 */
#include "cli/AnalysisPictures.h"

#include <algorithm>

#include "cli/OffscreenGui.h"
#include "render/AnalysisPicture.h"
#include "render/BranchPicture.h"

namespace chua::cli {
namespace {

QSize PictureSize(const AnalysisOptions& o, QSize fallback) {
  // ParseSize() sets no side below 1, so a width of 0 means that no size was given.
  return o.width > 0 ? QSize(o.width, o.height) : fallback;
}

}  // namespace

bool WriteDiagramPictures(const AnalysisOptions& o, const DiagramPicturePoints& points,
                          const BranchTable* branches, std::string& message) {
  StartOffscreenGui();
  // The branch's stretch over the diagram's range is shown whole.
  BranchDrawing drawing;
  std::vector<long double> branchVC;
  if (branches) {
    drawing = DrawingOfTable(*branches);
    for (const BranchTable::Row& row : branches->rows)
      if (row.value >= o.sweep.from && row.value <= o.sweep.to) branchVC.push_back(row.vC);
  }
  const std::size_t samples = points.Samples();
  const PictureAxis x{o.sweep.from, o.sweep.to, QString::fromStdString(o.paramName)};
  // One index runs over both sources so that the axis covers them together: with 1000 samples, k =
  // 1003 reads branchVC[3].
  const PictureAxis y = SampleAxis(
      samples + branchVC.size(),
      [&](std::size_t k) { return k < samples ? points.VC(k) : branchVC[k - samples]; },
      QStringLiteral("vC"));
  std::size_t value = 0;
  // `value` only moves forward, so samples must be asked for in rising order. With values starting
  // at samples 0, 3 and 3 out of 5, k = 3 moves past the second value, which has no samples, and
  // stops at the third.
  auto point = [&](std::size_t k) {
    while (points.First(value + 1) <= k) ++value;
    return DiagramPoint{points.Value(value), points.VC(k)};
  };
  return SavePictures(
      PictureSize(o, QSize(800, 500)),
      [&](QPainter& painter, QSize size) {
        // Each painting starts again at sample 0; a position left over from an earlier one would
        // pair the samples with the wrong value.
        value = 0;
        DrawOrbitDiagram(painter, size, x, y, points.Samples(), point);
        if (branches) DrawBranches(painter, PlotArea(size, 0), x, y, drawing);
      },
      o.png, o.svg, message);
}

bool WriteBranchPictures(const AnalysisOptions& o, const Branch& branch, std::string& message) {
  StartOffscreenGui();
  const BranchDrawing drawing = DrawingOfBranch(branch, false, [&](const Bifurcation& b) {
    const QString kind = QString::fromLatin1(BifurcationName(b.kind));
    return MarkLabel(b.located ? kind : kind + QStringLiteral(" (not located)"), o.paramName,
                     b.value);
  });
  // The branch may have been followed downwards: a sweep from 5 to 2 still gets an axis from 2 to
  // 5.
  const PictureAxis x{std::min(o.sweep.from, o.sweep.to), std::max(o.sweep.from, o.sweep.to),
                      QString::fromStdString(o.paramName)};
  const PictureAxis y = BranchYAxis(drawing, QStringLiteral("vC"));
  return SavePictures(
      PictureSize(o, QSize(800, 500)),
      [&](QPainter& painter, QSize size) { DrawBranchPicture(painter, size, x, y, drawing); },
      o.png, o.svg, message);
}

bool WritePlanePictures(const AnalysisOptions& o, const PlanePictureCells& cells,
                        std::string& message) {
  StartOffscreenGui();
  auto cell = [&](std::size_t i) {
    PlaneCell c;
    const unsigned char code = cells.Code(i);
    // The low four bits hold the period and the flags sit above them: 0x04 is period 4 with no
    // flag, while 0x20 is chaotic and leaves the cell's period unset.
    if ((code & PlanePictureCells::kPeriod) != 0) c.period = code & PlanePictureCells::kPeriod;
    c.lambda1 = cells.Lambda1(i);
    c.chaotic = (code & PlanePictureCells::kChaotic) != 0;
    c.fault = (code & PlanePictureCells::kFault) != 0;
    return c;
  };
  const PictureAxis x{o.x.from, o.x.to, QString::fromStdString(o.xName)};
  const PictureAxis y{o.y.from, o.y.to, QString::fromStdString(o.yName)};
  return SavePictures(
      PictureSize(o, QSize(800, 600)),
      [&](QPainter& painter, QSize size) {
        DrawParameterPlane(painter, size, x, y, o.x.count, o.y.count, cell, o.measure,
                           LegendOf(o.measure));
      },
      o.png, o.svg, message);
}

}  // namespace chua::cli
