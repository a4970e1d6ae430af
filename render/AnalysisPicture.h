#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/Measure.h"
#include "analysis/ParameterPlane.h"

namespace chua {

// One axis of an analysis picture: its world range and the quantity's name.
struct PictureAxis {
  long double min = 0.0L;
  long double max = 1.0L;
  QString name;
};

// Round tick values in [min, max]: steps of 1, 2 or 5 times a power of ten, about `wanted`
// of them. A range of zero width gets the one value.
// A range narrower than any such step inside it gets its two ends; steps never go below a few
// units in the last place of the ends, and there are at most 2·wanted + 3 ticks.
std::vector<long double> TickValues(long double min, long double max, int wanted = 6);

// An axis's ticks and their labels: written as they are when that tells them apart and each
// is at most `room` pixels wide, otherwise as steps from the first tick, which the name then
// carries ("F − 0.6").
struct AxisLabels {
  std::vector<long double> ticks;
  std::vector<QString> texts;
  QString name;
};
AxisLabels LabelAxis(const PictureAxis& axis, const QFontMetrics& metrics, int room,
                     int wanted = 6);

// The room for y labels between the axis and its name.
int YLabelRoom(const QFontMetrics& metrics);

// The plotting area of a picture of `size`: margins left for the tick labels and names, and
// on the right for a legend `legendWidth` wide.
QRect PlotArea(QSize size, int legendWidth);

// The font of the tick labels, names and legends.
QFont AxisFont();

// Fills `area` with nx × ny cells, cell i (of the first `count`) at column i mod nx and row
// i div nx, y growing upwards, in colour(i).
void FillCells(QPainter& painter, const QRect& area, std::size_t nx, std::size_t ny,
               std::size_t count, const std::function<QColor(std::size_t)>& colour);

// The axis of n cells centred on the n grid values of `a`: half a cell beyond each end.
PictureAxis CellAxis(const PictureAxis& a, std::size_t n);

// Starts a legend right of `area` with its title, in the axes' font and a black pen; returns
// where its first entry goes.
QPoint BeginLegend(QPainter& painter, const QRect& area, const QString& title);

// One entry of a legend at `at`, a colour swatch and its text; returns where the next goes.
QPoint LegendEntry(QPainter& painter, QPoint at, const QColor& colour, const QString& text);

// Draws the frame, ticks, tick labels and quantity names around `area`.
void DrawAxes(QPainter& painter, const QRect& area, const PictureAxis& x, const PictureAxis& y);

// Dots at the pixels `next` gives one by one (until it gives none), in `pen`, clipped to
// `clip`: a few thousand held at a time, with the pixels of one call for them all.
void DrawDots(QPainter& painter, const QRect& clip, const QPen& pen,
              const std::function<bool(QPointF&)>& next);

struct DiagramPoint {
  long double x = 0.0L;
  long double y = 0.0L;
};

// The axis of `count` values given one by one by `value`: their extent and 4% beyond each end
// (±1 about a single value).
PictureAxis SampleAxis(std::size_t count, const std::function<long double(std::size_t)>& value,
                       const QString& name);

// An orbit diagram: every point in one colour on a white ground, with axes.
void DrawOrbitDiagram(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
                      const std::vector<DiagramPoint>& points);
// The same from `count` points given one by one, in order, by `point`: the same pixels, with
// no more than a few thousand points held at a time.
void DrawOrbitDiagram(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
                      std::size_t count, const std::function<DiagramPoint(std::size_t)>& point);

// What one point of a parameter plane shows.
struct PlaneCell {
  std::optional<int> period;
  long double lambda1 = 0.0L;
  bool chaotic = false;  // no period and a largest exponent surely above zero
  bool fault = false;
};

// What a computed point shows: its period, λ1, whether it looks chaotic, whether it faulted.
PlaneCell CellOf(const PlanePoint& point);

// The colour of a period 1..8 (8 standing for 8 and longer), of chaos and of none.
QColor PeriodColour(int period);
QColor ChaosColour();
// The colour of the samples of a section or a diagram.
QColor SampleColour();
QColor NoPeriodColour();
// The diverging scale for λ1: blue below zero, white at zero, red above, full at ±reach.
QColor ExponentColour(long double lambda1, long double reach);

// The words in a parameter plane's legend: its title, and the periods scale's names of chaos
// and of no period.
struct PlaneLegend {
  QString title;
  QString chaos = QStringLiteral("chaos");
  QString none = QStringLiteral("none");
  // What the names mean, written below the colours of the periods, wrapped to the legend's
  // width; nothing when empty.
  QString note;
};
// The legend chua-sim draws for `measure`.
PlaneLegend LegendOf(Measure measure);

// The plotting area of a parameter plane's picture of `size`, beside its legend.
QRect PlaneArea(QSize size);

// A parameter plane of nx × ny cells (cell i at column i mod nx, row i div nx, y growing
// upwards) as a colour map of `measure` in its colour scale, with its legend on the right.
void DrawParameterPlane(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
                        std::size_t nx, std::size_t ny, const std::vector<PlaneCell>& cells,
                        Measure measure, const PlaneLegend& legend);
// The same with cell i given by `cell`, for i in [0, nx·ny).
void DrawParameterPlane(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
                        std::size_t nx, std::size_t ny,
                        const std::function<PlaneCell(std::size_t)>& cell, Measure measure,
                        const PlaneLegend& legend);

// Paints `draw` into a PNG file and an SVG file of `size` (either path may be empty); false
// with a message when one cannot be written.
bool SavePictures(QSize size, const std::function<void(QPainter&, QSize)>& draw,
                  const std::string& png, const std::string& svg, std::string& message);

}  // namespace chua
