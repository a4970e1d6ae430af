#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace chua {

// One axis of an analysis picture: its world range and the quantity's name.
struct PictureAxis {
  long double min = 0.0L;
  long double max = 1.0L;
  QString name;
};

// Round tick values in [min, max]: steps of 1, 2 or 5 times a power of ten, about `wanted`
// of them. A range of zero width gets the one value.
std::vector<long double> TickValues(long double min, long double max, int wanted = 6);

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

struct DiagramPoint {
  long double x = 0.0L;
  long double y = 0.0L;
};

// An orbit diagram: every point in one colour on a white ground, with axes.
void DrawOrbitDiagram(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
                      const std::vector<DiagramPoint>& points);

// What one point of a parameter plane shows.
struct PlaneCell {
  std::optional<int> period;
  long double lambda1 = 0.0L;
  bool chaotic = false;  // no period and a largest exponent surely above zero
  bool fault = false;
};

// The colour of a period 1..8 (8 standing for 8 and longer), of chaos and of none.
QColor PeriodColour(int period);
QColor ChaosColour();
QColor NoPeriodColour();
// The diverging scale for λ1: blue below zero, white at zero, red above, full at ±reach.
QColor ExponentColour(long double lambda1, long double reach);

// The names in a parameter plane's legend.
struct PlaneLegend {
  QString period = QStringLiteral("period");
  QString chaos = QStringLiteral("chaos");
  QString none = QStringLiteral("none");
};

// A parameter plane of nx × ny cells (cell i at column i mod nx, row i div nx, y growing
// upwards) as a colour map of the period or of λ1, with its legend on the right.
void DrawParameterPlane(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
                        std::size_t nx, std::size_t ny, const std::vector<PlaneCell>& cells,
                        bool exponent, const PlaneLegend& legend = {});

// Paints `draw` into a PNG file and an SVG file of `size` (either path may be empty); false
// with a message when one cannot be written.
bool SavePictures(QSize size, const std::function<void(QPainter&, QSize)>& draw,
                  const std::string& png, const std::string& svg, std::string& message);

}  // namespace chua
