#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "analysis/Continuation.h"
#include "io/OrbitText.h"
#include "render/AnalysisPicture.h"
#include "render/ViewRange.h"

namespace chua {

// One curve of a continued branch: at each point the circuit value (x), one coordinate of
// the orbit (y) and whether the orbit there is stable.
struct BranchLine {
  std::vector<long double> x, y;
  std::vector<bool> stable;
};

// A bifurcation on a branch: where it is and its label ("period-doubling F=0.5734…").
struct BranchMark {
  long double x = 0, y = 0;
  QString label;
};

struct BranchDrawing {
  std::vector<BranchLine> lines;
  std::vector<BranchMark> marks;
};

// The colour the branches are drawn in, apart from the orbit diagram's blue.
QColor BranchColour();

// The branches over the plotting `area`, mapped as the orbit diagram maps its points: the
// stretches between two stable points solid, the others dashed (one dash pattern along each
// stretch), each mark a black ring with its label beside it, inside the area.
void DrawBranches(QPainter& painter, const QRect& area, const PictureAxis& x, const PictureAxis& y,
                  const BranchDrawing& drawing);

// A picture of branches alone: a white ground, the axes and the branches.
void DrawBranchPicture(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
                       const BranchDrawing& drawing);

// The range of the lines' and marks' y, widened by 4% each way (by 1 when it is one value).
PictureAxis BranchYAxis(const BranchDrawing& drawing, const QString& name);

// A periodic orbit over its attractor in the (iL, vC) plane within `area`: the attractor's
// section points in grey, the closed orbit as a line in the branch colour and its section
// points as black rings.
void DrawClosedOrbit(QPainter& painter, const QRect& area, const PictureAxis& iL,
                     const PictureAxis& vC, const std::vector<CircuitState>& attractor,
                     const std::vector<CircuitState>& curve,
                     const std::vector<CircuitState>& points);

// The periodic-orbit window's picture at `size` showing `shown` of the (iL, vC) plane: a white
// ground, DrawClosedOrbit in the frame OrbitFrame gives, and the axes.
PlotFrame OrbitFrame(QSize size, const ViewRange& shown);
void DrawOrbitPicture(QPainter& painter, QSize size, const ViewRange& shown,
                      const std::vector<CircuitState>& attractor,
                      const std::vector<CircuitState>& curve,
                      const std::vector<CircuitState>& points);

// "KIND NAME=VALUE", the value to 7 significant digits.
QString MarkLabel(const QString& kind, const std::string& name, long double value);

// A continued branch drawn against its value: one line per point of the orbit (p for
// period p), through their iL or vC; each bifurcation marked at the orbit's first point
// there, labelled by `label`.
BranchDrawing DrawingOfBranch(const Branch& branch, bool iL,
                              const std::function<QString(const Bifurcation&)>& label);

// A branch read back (only each orbit's first point is written): one line through the rows'
// vC; each bifurcation marked at its value on the segment after its row (a value beyond the
// segment, at a fold, at the nearer end), labelled with its kind and value.
BranchDrawing DrawingOfTable(const BranchTable& table);

}  // namespace chua
