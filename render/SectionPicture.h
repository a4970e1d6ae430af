#pragma once

#include <QPainter>
#include <QSize>

#include <span>

#include "model/CircuitParams.h"
#include "render/ViewRange.h"

namespace chua {

// The frame of the section's picture at `size` showing `shown`.
PlotFrame SectionFrame(QSize size, const ViewRange& shown);

// The stroboscopic section: every sample's (iL, vC) as a dot, with axes.
void DrawSection(QPainter& painter, QSize size, std::span<const CircuitState> samples,
                 const ViewRange& shown);

}  // namespace chua
