#pragma once

#include <QPainter>
#include <QSize>
#include <QString>

#include <span>

#include "analysis/Comparison.h"
#include "model/CircuitParams.h"
#include "render/MapPanels.h"
#include "render/ViewRange.h"

namespace chua {

// What the comparison's picture shows of its traces, and its words.
struct ComparisonView {
  PlotVariable x = PlotVariable::iL, y = PlotVariable::vC;  // the upper panel's projection
  ViewRange shown;                                          // the upper panel's range
  long double threshold = 0.0L;    // the distance of divergence (none drawn when not above zero)
  QString exactName;               // the exact solution's name in the legend
  QString timeName, distanceName;  // the lower panel's quantities
};

// The panels of that picture at `size`: the traces above, their distances below.
StackedPanels ComparisonPanels(QSize size);

// The comparison of the methods: each trace and the exact solution (under them) in the upper
// panel with a legend of every compared method, and below, each trace's log10 distance from
// the exact solution against time, the threshold dashed and each divergence time dotted.
void DrawComparison(QPainter& painter, QSize size, std::span<const ComparedTrace> traces,
                    const ComparisonView& view);

}  // namespace chua
