#pragma once

#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

#include "model/CircuitParams.h"
#include "render/AnalysisPicture.h"

namespace chua {

// The live exploration's picture: on the left the trace (iL, vC) as a line, on the right the
// stroboscopic section (iL, vC) as dots, each with its axes, on white, under a title line.
struct ExploreLayout {
  QRect traceArea, sectionArea;
  PictureAxis traceX, traceY, sectionX, sectionY;
};

// The panels at picture `size`, each axis over its points' extent widened by a twentieth
// each side ([-1, 1] for no points).
ExploreLayout LayOutExplore(QSize size, const std::vector<CircuitState>& trace,
                            const std::vector<CircuitState>& section);

void DrawExplorePicture(QPainter& painter, QSize size, const ExploreLayout& layout,
                        const std::vector<CircuitState>& trace,
                        const std::vector<CircuitState>& section, const QString& title);

}  // namespace chua
