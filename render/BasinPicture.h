#pragma once

#include <QColor>
#include <QPainter>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/Attractor.h"
#include "render/AnalysisPicture.h"

namespace chua {

// A colour for each attractor of the list: a hue of its own, shared by a symmetric pair (the
// first of the pair deep, its partner pale); unbounded states dark grey.
std::vector<QColor> AttractorColours(const std::vector<Attractor>& attractors);

// A basin map of nx × ny initial states (state i at column i mod nx, row i div nx, y growing
// upwards), each in its attractor's colour (ids index `attractors`), the attractors' section
// points drawn over it (`xIsCurrent`: the x axis is iL) and a legend on the right.
void DrawBasins(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
                std::size_t nx, std::size_t ny, const std::vector<std::uint32_t>& ids,
                const std::vector<Attractor>& attractors, bool xIsCurrent);

}  // namespace chua
