#pragma once

#include <QPainter>
#include <QSize>
#include <QString>

#include <span>
#include <vector>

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
  std::vector<Method> hidden;      // integrators whose traces are left out
  bool Shows(Method m) const;
};

// The panels of that picture at `size`: the traces above, their distances below, both left of
// the legend's column so that the legend never covers a trace.
StackedPanels ComparisonPanels(QSize size);

// The legend's box at `size`, beside the upper panel, for the methods `view` shows.
QRect ComparisonLegend(QSize size, const ComparisonView& view);

// The comparison of the methods: each shown integrator's trace and over them, thin, the exact
// solution in the upper panel, a legend of the shown methods beside it, and below, each shown
// trace's log10 distance from the exact solution against time, the threshold dashed and each
// divergence time dotted.
void DrawComparison(QPainter& painter, QSize size, std::span<const ComparedTrace> traces,
                    const ComparisonView& view);

}  // namespace chua
