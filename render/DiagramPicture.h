#pragma once

#include <QPainter>
#include <QSize>
#include <QString>

#include <optional>
#include <span>

#include "analysis/OrbitDiagram.h"
#include "render/MapPanels.h"
#include "render/ViewRange.h"

namespace chua {

// What the diagram window's picture shows of its values.
struct DiagramPanelsView {
  ViewRange shown;       // the upper panel's range; the lower shares its horizontal one
  QString xName;         // the swept value's name
  bool current = false;  // the samples' iL rather than their vC
  QString lambdaName;    // the lower panel's quantity
};

// The panels of that picture at `size`: the section's samples above, λ1 below.
StackedPanels DiagramPanels(QSize size);

// The orbit diagram over two panels: every computed value's samples against it in the upper
// (values not yet computed are left out), and below, over the same horizontal range, its λ1
// joined from value to value (a line breaks where λ1 is missing), with a dashed zero.
void DrawDiagramPanels(QPainter& painter, QSize size,
                       std::span<const std::optional<CircuitResult>> values,
                       const DiagramPanelsView& view);

}  // namespace chua
