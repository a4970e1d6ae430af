#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>

#include "model/Method.h"
#include "model/RunControl.h"
#include "render/TraceInputs.h"
#include "render/TracePicture.h"

namespace chua {

// The plotting area of a plot of `size` for these inputs: margins for the tick labels and the
// quantities' names, and on the right, when the listing is on, a column for it.
QRect TracePlotArea(QPainter& painter, QSize size, const TraceInputs& inputs, long double tmax,
                    long double dt);

// Draws one run as a plot of `size` on the painter's device: a white ground, the trace over
// black inside a frame with round ticks, their numbers and the quantities' names, the yellow
// lines through zero, and the listing, when on, beside the plot. On a picture the trace is
// drawn pixel by pixel as TraceLine draws it; on any other device (an SVG) as polylines
// through states at least a quarter of a pixel apart. Faults, stops, progress and the listing
// of a finished run only, as DrawTracePicture; `partial`, when set, is called where the
// device shows the plot so far.
RunEnd DrawTracePlot(QPainter& painter, QSize size, const TraceInputs& inputs, Method method,
                     const RunControl& control = {}, const std::function<void()>& partial = {});

// The picture the inputs ask for on `picture` (from NewTracePicture): a plot when
// inputs.axes, else DrawTracePicture's picture.
RunEnd DrawTraceView(QImage& picture, const TraceInputs& inputs, Method method,
                     const RunControl& control = {}, const PartialPicture& partial = {});

}  // namespace chua
