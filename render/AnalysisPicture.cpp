/*
 * Draws the pictures of the analyses, orbit diagrams and parameter planes, with a QPainter, and
 * saves them as PNG and SVG. RoundTicks chooses tick values, LabelAxis turns them into texts that
 * fit, and DrawAxes places both around the area that PlotArea leaves free. The diagrams paint
 * their dots or cells first and the axes over them. Samples and cells come through functions of an
 * index, so a large result need not be copied, and SavePictures runs the same drawing function
 * once for each file asked for.
 */
#include "render/AnalysisPicture.h"

#include <QFontMetrics>
#include <QIODevice>
#include <QImage>
#include <QSvgGenerator>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "io/FileError.h"
#include "io/OutputFile.h"
#include "render/Canvas.h"
#include "render/Png.h"

namespace chua {
namespace {

// Margins in pixels around the plot. The left one holds the y labels and the upright y name, the
// bottom one the x labels with the x name beneath them, so a larger font needs larger values here.
constexpr int kLeft = 78, kRight = 16, kTop = 14, kBottom = 48;
// The y name's left edge, and the gaps from the axis to the labels and from them to the name.
constexpr int kNameLeft = 62, kLabelGap = 8, kNameGap = 3;
// The widest x label written as it is.
constexpr int kLabelRoom = 120;
// The room a parameter plane's legend takes on the right.
constexpr int kPlaneLegendWidth = 110;

// `v` to `digits` significant digits, as "%g" writes them, in the whole long double range.
QString ShortText(long double v, int digits) {
  // to_chars ignores the locale, so the decimal sign is a point everywhere, and it writes no
  // terminating zero, which is why the length is taken from r.ptr.
  char text[64];
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, v, std::chars_format::general, digits);
  return QString::fromLatin1(text, static_cast<qsizetype>(r.ptr - text));
}

QString TickText(long double v, long double step) {
  // Clears what should be zero. For an axis from -0.3 with step 1 the first count is ceil(-0.3) =
  // -0, and the tick would be labelled "-0". With a step of 0 the test is false and the value
  // stays as it is.
  if (std::fabs(v) < std::fabs(step) * 1e-9L) v = 0.0L;
  return ShortText(v, 6);
}

// The shortest text that reads back as `v` exactly.
QString ExactText(long double v) {
  char text[64];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, v);
  return QString::fromLatin1(text, static_cast<qsizetype>(r.ptr - text));
}

// Ticks n·step for n from `first` on, so that labels can be written from the counts.
struct Ticks {
  std::vector<long double> values;
  long double first = 0.0L;  // the count of the first tick, when the ticks are multiples
  long double step = 0.0L;   // zero when the ticks are not multiples of a round step
  int exponent = 0;          // step is 1, 2, 5 or 10 times 10^exponent
};

// Chooses a step of 1, 2 or 5 times a power of ten that gives about `wanted` ticks. For 3 to 17
// with 6 wanted, half the width per tick is 7 / 6 = 1.17 and the power is 1; half of 1 and of 2
// are too small, half of 5 is enough, so the step is 5. The first count is ceil(3 / 5) = 1 and the
// ticks are 5, 10 and 15.
Ticks RoundTicks(long double min, long double max, int wanted) {
  if (!std::isfinite(min) || !std::isfinite(max)) return {};
  // Equal ends give a single tick with step 0, and so does a range given the wrong way round. Ends
  // that are not finite, above, give none at all.
  if (!(max > min)) return {{min}};
  // At least 1, because the width is divided by it, and at most 100, which also bounds the length
  // of the tick list.
  wanted = std::clamp(wanted, 1, 100);
  // Steps finer than a few units in the last place of the ends would give ticks that round
  // to one another (and counts beyond 2^64, where adding one changes nothing).
  const long double magnitude = std::max(std::fabs(min), std::fabs(max));
  const long double finest =
      std::max(8.0L * magnitude * std::numeric_limits<long double>::epsilon(),
               std::numeric_limits<long double>::denorm_min() * 8.0L);
  // Half the width, so that the widest range does not overflow.
  const long double half = std::max((max / 2 - min / 2) / wanted, finest / 2);
  // Adding log10(2) turns the half width back into the whole one inside the logarithm, where it
  // cannot overflow.
  const long double exponent = std::floor(std::log10(half) + std::log10(2.0L));
  const long double power = std::pow(10.0L, exponent);
  // Infinity stands for no usable step. Near the largest long double, m * power can itself
  // overflow to infinity; the test below then skips the round ticks and the two ends are marked
  // instead.
  long double step = std::numeric_limits<long double>::infinity();
  for (long double m : {1.0L, 2.0L, 5.0L, 10.0L})
    if (m * power / 2 >= half) {
      step = m * power;
      break;
    }
  Ticks ticks;
  if (std::isfinite(step) && step > 0.0L) {
    ticks.step = step;
    ticks.exponent = static_cast<int>(exponent);
    // The first multiple of the step that is not below min. Ticks are computed as count times step
    // rather than by adding up steps, so rounding errors do not accumulate along the axis.
    ticks.first = std::ceil(min / step);
    for (long double n = ticks.first; ticks.values.size() <= std::size_t(wanted) * 2 + 2;
         n += 1.0L) {
      const long double v = n * step;
      // A billionth of a step is allowed beyond max, so that a tick meant to fall on the end is
      // not lost to rounding.
      if (!(v <= max + step * 1e-9L)) break;
      ticks.values.push_back(v);
    }
  }
  // A range too narrow for two round steps inside it is marked at its ends.
  // Half the width again: the widest range's whole width overflows to infinity.
  if (ticks.values.size() < 2)
    return {{min, max},
            0.0L,
            0.0L,
            static_cast<int>(std::floor(std::log10(max / 2 - min / 2) + std::log10(2.0L)))};
  return ticks;
}

// The SVG text straight into its file as it is written, never whole in memory (a diagram's
// may take gigabytes). A write error is kept and thrown after the painter is done.
class SvgStream : public QIODevice {
 public:
  explicit SvgStream(OutputFile& file) : file_(file) {}
  // To be called once the painter has ended, since Qt may write until then, and before the file is
  // committed.
  void Rethrow() const {
    if (error_) throw *error_;
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    // After the first failure nothing more is written, so the error kept is the one that came
    // first.
    if (error_) return -1;
    try {
      file_.Write(std::string_view(data, static_cast<std::size_t>(size)));
    } catch (const FileError& e) {
      // Kept instead of thrown because Qt also writes while the painter is being destroyed, and an
      // exception leaving a destructor would end the program.
      error_ = e;
      return -1;
    }
    return size;
  }

 private:
  // Held by reference, so the file has to outlive the stream.
  OutputFile& file_;
  std::optional<FileError> error_;
};

// The world-to-pixel map of one axis over [from, to] pixels.
struct AxisMap {
  // `from` may be larger than `to`: the y axis passes the bottom as `from` and the top as `to`, so
  // greater values go up although pixel rows count downwards.
  long double min, max;
  double from, to;
  double operator()(long double v) const {
    // An axis without width would divide zero by zero; its values go to the middle.
    if (max == min) return (from + to) / 2;
    // The fraction is formed in long double and narrowed afterwards, so a range of nearby values
    // keeps its detail. With 0 to 10 over the pixels 100 to 300, the value 2.5 gives 0.25 and
    // lands on 150.
    return from + static_cast<double>((v - min) / (max - min)) * (to - from);
  }
};

// Declared ahead because both DrawParameterPlane functions call it before its definition. The
// unnamed namespace further down is the same one as this, so the two declarations match.
void DrawPlane(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
               std::size_t nx, std::size_t ny, std::size_t count,
               const std::function<PlaneCell(std::size_t)>& cell, ColourScale scale,
               const PlaneLegend& legend);

}  // namespace

QFont AxisFont() {
  QFont font = WindowFont();
  // Set in pixels and not in points, so that the resolution of the painted device does not change
  // the text's size against margins that are counted in pixels.
  font.setPixelSize(12);
  return font;
}

std::vector<long double> TickValues(long double min, long double max, int wanted) {
  return RoundTicks(min, max, wanted).values;
}

// Labels the ticks with their values when these fit, and otherwise with their distance from the
// first tick, moving the offset and the unit into the axis name. The ticks 1000000, 1000002 and
// 1000004 all read "1e+06" to six digits; they become 0, 2 and 4, and the name gains " − 1e+06
// (×1e+00)".
AxisLabels LabelAxis(const PictureAxis& axis, const QFontMetrics& metrics, int room, int wanted) {
  const Ticks ticks = RoundTicks(axis.min, axis.max, wanted);
  AxisLabels labels{ticks.values, {}, axis.name};
  const long double step = ticks.step;
  for (long double v : ticks.values) labels.texts.push_back(TickText(v, step));
  // Labels that repeat a neighbour's text would say nothing. Comparing neighbours is enough
  // because the ticks rise, so equal texts stand next to each other.
  bool fits = std::adjacent_find(labels.texts.begin(), labels.texts.end()) == labels.texts.end();
  for (const QString& t : labels.texts) fits = fits && metrics.horizontalAdvance(t) <= room;
  // An axis without ticks also returns here, since nothing in an empty list fails the tests;
  // front() below therefore has a tick to read.
  if (fits) return labels;
  // Counted in units of a power of ten from the first tick: exact round numbers, where the
  // differences of the rounded ticks are not.
  const long double origin = ticks.values.front();
  // The power of ten found with the step, so step / unit is 1, 2, 5 or 10 and the labels are small
  // round numbers.
  const long double unit = std::pow(10.0L, static_cast<long double>(ticks.exponent));
  labels.texts.clear();
  for (std::size_t k = 0; k < ticks.values.size(); ++k) {
    // Without a round step the ticks are the ends of the range, or a single value. The differences
    // themselves are then written, to two digits; a single tick reads "0" and its value stands in
    // the name.
    if (step > 0.0L)
      labels.texts.push_back(ShortText(static_cast<long double>(k) * (step / unit), 6));
    else
      labels.texts.push_back(ShortText((ticks.values[k] - origin) / unit, 2));
  }
  // The name states what the labels show, the value minus the origin, so a negative origin is
  // added: for -3 it reads " + 3". The origin is written exactly, because a rounded one would
  // shift every value read from the axis.
  if (origin != 0.0L)
    labels.name += origin < 0.0L ? QStringLiteral(" + ") + ExactText(-origin)
                                 : QStringLiteral(" − ") + ExactText(origin);
  labels.name += QStringLiteral(" (×1e%1%2)")
                     .arg(ticks.exponent < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                     .arg(std::abs(ticks.exponent), 2, 10, QLatin1Char('0'));
  return labels;
}

int YLabelRoom(const QFontMetrics& metrics) {
  // The widest label for which the name, at its farthest left in DrawAxes, still keeps its gap: 78
  // - 1 - 8 - 3 = 66 pixels less the height of a line. A change to the name's place there has to
  // be made here too.
  return kLeft - 1 - kLabelGap - kNameGap - metrics.height();
}

QRect PlotArea(QSize size, int legendWidth) {
  // A 640 by 480 picture without a legend leaves 640 - 78 - 16 = 546 by 480 - 14 - 48 = 418
  // pixels. The lower limit of 10 keeps the rectangle valid when the picture is smaller than its
  // margins.
  return QRect(kLeft, kTop, std::max(size.width() - kLeft - kRight - legendWidth, 10),
               std::max(size.height() - kTop - kBottom, 10));
}

void DrawAxes(QPainter& painter, const QRect& area, const PictureAxis& x, const PictureAxis& y) {
  // Font, pen and the rotation for the y name are undone at the end, so the caller can go on
  // drawing with its own settings.
  painter.save();
  painter.setFont(AxisFont());
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  // An outline drawn with a one-pixel pen reaches one pixel beyond its rectangle to the right and
  // below, hence the smaller size.
  painter.drawRect(area.adjusted(0, 0, -1, -1));
  const QFontMetrics metrics = painter.fontMetrics();
  const AxisMap mx{x.min, x.max, double(area.left()), double(area.right())};
  const AxisMap my{y.min, y.max, double(area.bottom()), double(area.top())};
  const AxisLabels xl = LabelAxis(x, metrics, kLabelRoom);
  for (std::size_t k = 0; k < xl.ticks.size(); ++k) {
    const double px = mx(xl.ticks[k]);
    painter.drawLine(QPointF(px, area.bottom()), QPointF(px, area.bottom() + 5));
    const QString& text = xl.texts[k];
    painter.drawText(
        QPointF(px - metrics.horizontalAdvance(text) / 2.0, area.bottom() + 7 + metrics.ascent()),
        text);
  }
  // The y labels sit between the axis and its name: longer ones are written as steps.
  const AxisLabels yl = LabelAxis(y, metrics, YLabelRoom(metrics));
  int widest = 0;
  for (std::size_t k = 0; k < yl.ticks.size(); ++k) {
    const double py = my(yl.ticks[k]);
    painter.drawLine(QPointF(area.left() - 5, py), QPointF(area.left(), py));
    const QString& text = yl.texts[k];
    // Remembered so that the name can be placed clear of the longest label.
    widest = std::max(widest, metrics.horizontalAdvance(text));
    painter.drawText(QPointF(area.left() - kLabelGap - metrics.horizontalAdvance(text),
                             py + metrics.ascent() / 2.0 - 1),
                     text);
  }
  painter.drawText(QPointF(area.center().x() - metrics.horizontalAdvance(xl.name) / 2.0,
                           area.bottom() + 9 + metrics.height() + metrics.ascent()),
                   xl.name);
  const int nameLeft =
      std::max(kNameLeft, std::min(kLeft - 1, kLabelGap + widest + kNameGap + metrics.height()));
  // After the turn by -90 degrees the text runs upwards from this origin, so starting half its
  // length below the middle centres it.
  painter.translate(area.left() - nameLeft,
                    area.center().y() + metrics.horizontalAdvance(yl.name) / 2.0);
  painter.rotate(-90);
  painter.drawText(QPointF(0, metrics.ascent()), yl.name);
  painter.restore();
}

// Finds an axis that contains all samples, with 4 per cent of their spread added on both sides: 0
// to 10 becomes -0.4 to 10.4. Equal samples have no spread and get 1 on either side, and with no
// samples the axis runs from -1 to 1.
PictureAxis SampleAxis(std::size_t count, const std::function<long double(std::size_t)>& value,
                       const QString& name) {
  long double low = 0.0L, high = 0.0L;
  for (std::size_t k = 0; k < count; ++k) {
    const long double v = value(k);
    // The first sample sets both ends, so the initial zeros do not pull the range towards 0.
    low = k > 0 ? std::min(low, v) : v;
    high = k > 0 ? std::max(high, v) : v;
  }
  const long double margin = high > low ? (high - low) * 0.04L : 1.0L;
  return {low - margin, high + margin, name};
}

void DrawOrbitDiagram(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
                      const std::vector<DiagramPoint>& points) {
  DrawOrbitDiagram(painter, size, x, y, points.size(), [&](std::size_t k) { return points[k]; });
}

void DrawOrbitDiagram(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
                      std::size_t count, const std::function<DiagramPoint(std::size_t)>& point) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  const QRect area = PlotArea(size, 0);
  // Half a pixel inside the area at both ends, so that dots on the limits are not centred on the
  // frame itself.
  const AxisMap mx{x.min, x.max, area.left() + 0.5, area.right() - 0.5};
  const AxisMap my{y.min, y.max, area.bottom() - 0.5, area.top() + 0.5};
  std::size_t k = 0;
  DrawDots(painter, area, QPen(SampleColour(), 1.2), [&](QPointF& dot) {
    // k lives outside the lambda and advances with every dot, so the points are asked for once
    // each and in order.
    if (k == count) return false;
    const DiagramPoint p = point(k++);
    dot = QPointF(mx(p.x), my(p.y));
    return true;
  });
  DrawAxes(painter, area, x, y);
}

void DrawDots(QPainter& painter, const QRect& clip, const QPen& pen,
              const std::function<bool(QPointF&)>& next) {
  // Qt strokes points 16 at a time: batches of a multiple of that draw what one call draws.
  constexpr std::size_t kBatch = 16 * 1024;
  painter.save();
  // Samples beyond the axis range are still mapped, to pixels outside the area; the clip keeps
  // them off the labels.
  painter.setClipRect(clip);
  painter.setPen(pen);
  std::vector<QPointF> dots;
  dots.reserve(kBatch);
  // `next` is not called again once it has returned false, and what has been gathered by then is
  // still drawn. When the dots fill a batch exactly, one more round finds nothing and draws
  // nothing.
  for (bool more = true; more;) {
    dots.clear();
    QPointF dot;
    while (dots.size() < kBatch && (more = next(dot))) dots.push_back(dot);
    if (!dots.empty()) painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
  }
  painter.restore();
}

QColor PeriodColour(int period) {
  static const QColor kColours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0x2c, 0xa0, 0x2c),
                                    QColor(0xff, 0x7f, 0x0e), QColor(0x94, 0x67, 0xbd),
                                    QColor(0xd6, 0x27, 0x28), QColor(0x17, 0xbe, 0xcf),
                                    QColor(0xbc, 0xbd, 0x22), QColor(0xe3, 0x77, 0xc2)};
  // Periods of 8 and more share the last colour, which the legend of DrawPlane shows as "8+". The
  // clamp also keeps 0 and negative numbers inside the table.
  return kColours[std::clamp(period, 1, 8) - 1];
}

PlaneCell CellOf(const PlanePoint& p) {
  return {p.period, p.exponents.lambda1, LooksChaotic(p.period, p.exponents), !p.fault.empty()};
}

QColor SampleColour() { return QColor(0x1f, 0x4e, 0xb4); }
QColor ChaosColour() { return QColor(0x20, 0x20, 0x20); }
QColor NoPeriodColour() { return QColor(0xc8, 0xc8, 0xc8); }

// White at zero, towards full red for positive and full blue for negative exponents, with `reach`
// as the value of full colour. An exponent of half the reach fades the other two channels to
// lround(127.5) = 128.
QColor ExponentColour(long double lambda1, long double reach) {
  if (!std::isfinite(lambda1)) return NoPeriodColour();
  // With a reach of 0 every exponent is zero, and the division is left out because it would give
  // NaN.
  const double f = reach > 0.0L ? std::clamp(static_cast<double>(lambda1 / reach), -1.0, 1.0) : 0.0;
  const int fade = static_cast<int>(std::lround(255 * (1.0 - std::fabs(f))));
  return f >= 0 ? QColor(255, fade, fade) : QColor(fade, fade, 255);
}

QRect PlaneArea(QSize size) { return PlotArea(size, kPlaneLegendWidth); }

PlaneLegend LegendOf(Measure measure) {
  PlaneLegend legend;
  legend.title = QString::fromUtf8(MeasureOf(measure).legend);
  return legend;
}

// Writes the title to the right of the area and returns where the first entry goes. The font and
// pen stay set for the entries that follow, so the caller saves and restores the painter around
// the legend.
QPoint BeginLegend(QPainter& painter, const QRect& area, const QString& title) {
  painter.setFont(AxisFont());
  const QFontMetrics metrics = painter.fontMetrics();
  const int lx = area.right() + 20;
  const int ly = area.top();
  painter.setPen(Qt::black);
  painter.drawText(QPointF(lx, ly + metrics.ascent()), title);
  return QPoint(lx, ly + metrics.height() + 4);
}

QPoint LegendEntry(QPainter& painter, QPoint at, const QColor& colour, const QString& text) {
  painter.fillRect(QRect(at.x(), at.y(), 16, 12), colour);
  painter.setPen(Qt::black);
  painter.drawRect(QRect(at.x(), at.y(), 15, 11));
  painter.drawText(QPointF(at.x() + 22, at.y() + 11), text);
  // Entries are 18 pixels apart; the returned point is passed to the next call, which is how the
  // callers stack them.
  return QPoint(at.x(), at.y() + 18);
}

// Fills the cells row by row, the index running along x first and the first row at the bottom.
// `count` may be smaller than the grid, for a plane that is not finished; the remaining cells keep
// the background.
void FillCells(QPainter& painter, const QRect& area, std::size_t nx, std::size_t ny,
               std::size_t count, const std::function<QColor(std::size_t)>& colour) {
  const double w = double(area.width()) / double(std::max<std::size_t>(nx, 1));
  const double h = double(area.height()) / double(std::max<std::size_t>(ny, 1));
  // When nx or ny is 0 the product is 0 too, so the loop does not start and the remainder by nx
  // below is not taken.
  for (std::size_t i = 0; i < count && i < nx * ny; ++i) {
    // Whole-pixel edges shared by neighbours, so that no seam shows between cells.
    const int left = area.left() + int(std::lround(double(i % nx) * w));
    // Computed by the same formula as the left edge of the next cell, so the two agree. Three
    // cells over 10 pixels have their edges at 0, 3, 7 and 10 and are 3, 4 and 3 wide.
    const int right = area.left() + int(std::lround(double(i % nx + 1) * w));
    // QRect::bottom() is the last row inside the rectangle, so the lower edge of the cells lies
    // one below it.
    const int bottom = area.bottom() + 1 - int(std::lround(double(i / nx) * h));
    const int top = area.bottom() + 1 - int(std::lround(double(i / nx + 1) * h));
    painter.fillRect(QRect(left, top, right - left, bottom - top), colour(i));
  }
}

PictureAxis CellAxis(const PictureAxis& a, std::size_t n) {
  PictureAxis wide = a;
  if (n > 1) {
    // Half the distance between grid values. For 11 values from 0 to 10 it is 10 / 20 = 0.5, and
    // the axis runs from -0.5 to 10.5, one unit for each cell.
    const long double half = (a.max - a.min) / (2.0L * static_cast<long double>(n - 1));
    wide.min -= half;
    wide.max += half;
  } else {
    // A single value has no spacing to halve, so its cell is given a width of 1.
    wide.min -= 0.5L;
    wide.max += 0.5L;
  }
  return wide;
}

void DrawParameterPlane(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
                        std::size_t nx, std::size_t ny, const std::vector<PlaneCell>& cells,
                        Measure measure, const PlaneLegend& legend) {
  // Bounded by both sizes, so an unfinished list draws the cells it has and a longer one is not
  // read beyond the grid.
  DrawPlane(
      painter, size, x, y, nx, ny, std::min(cells.size(), nx * ny),
      [&](std::size_t i) { return cells[i]; }, MeasureOf(measure).scale, legend);
}

void DrawParameterPlane(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
                        std::size_t nx, std::size_t ny,
                        const std::function<PlaneCell(std::size_t)>& cell, Measure measure,
                        const PlaneLegend& legend) {
  DrawPlane(painter, size, x, y, nx, ny, nx * ny, cell, MeasureOf(measure).scale, legend);
}

namespace {

// Draws cells, axes and legend of a plane. The cells are gone through twice, first for the largest
// exponent and then for the colours that depend on it, so `cell` must give the same answer when
// asked again for an index.
void DrawPlane(QPainter& painter, QSize size, const PictureAxis& x, const PictureAxis& y,
               std::size_t nx, std::size_t ny, std::size_t count,
               const std::function<PlaneCell(std::size_t)>& cell, ColourScale scale,
               const PlaneLegend& legend) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  const QRect area = PlaneArea(size);
  long double reach = 0.0L;
  for (std::size_t i = 0; i < count; ++i) {
    const PlaneCell c = cell(i);
    // An infinite exponent would make the reach infinite, and the finite ones divided by it would
    // all come out white.
    if (!c.fault && std::isfinite(c.lambda1)) reach = std::max(reach, std::fabs(c.lambda1));
  }
  FillCells(painter, area, nx, ny, count, [&](std::size_t i) {
    const PlaneCell c = cell(i);
    if (c.fault) return QColor(Qt::white);
    switch (scale) {
      case ColourScale::periods: break;
      case ColourScale::diverging: return ExponentColour(c.lambda1, reach);
    }
    // A found period decides the colour before chaos does, and grey is left for cells with
    // neither.
    return c.period ? PeriodColour(*c.period) : c.chaotic ? ChaosColour() : NoPeriodColour();
  });
  // Each cell is centred on its grid value, so the axes reach half a cell beyond the ends.
  DrawAxes(painter, area, CellAxis(x, nx), CellAxis(y, ny));

  // BeginLegend and the entries change the font and the pen.
  painter.save();
  QPoint at = BeginLegend(painter, area, legend.title);
  if (scale == ColourScale::periods) {
    for (int p = 1; p <= 8; ++p)
      at = LegendEntry(painter, at, PeriodColour(p),
                       p < 8 ? QString::number(p) : QStringLiteral("8+"));
    at = LegendEntry(painter, at, ChaosColour(), legend.chaos);
    at = LegendEntry(painter, at, NoPeriodColour(), legend.none);
    if (!legend.note.isEmpty()) {
      const QFontMetrics metrics = painter.fontMetrics();
      painter.drawText(QRect(at.x(), at.y() + 6, std::max(size.width() - at.x() - 4, 1),
                             std::max(area.bottom() - at.y() - 6, metrics.height())),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, legend.note);
    }
  } else {
    const QFontMetrics metrics = painter.fontMetrics();
    const int lx = at.x(), ly = at.y();
    const int barHeight = std::max(area.bottom() - ly, 20);
    for (int row = 0; row < barHeight; ++row) {
      // Runs from +reach in the top row to -reach in the last one: in a bar of 101 rows, row 50
      // gives 1 - 100 / 100 = 0 and is white. The colours come from the function that paints the
      // cells, so bar and plane agree.
      const long double v = reach * (1.0L - 2.0L * row / std::max(barHeight - 1, 1));
      painter.fillRect(QRect(lx, ly + row, 16, 1), ExponentColour(v, reach));
    }
    painter.setPen(Qt::black);
    painter.drawRect(QRect(lx, ly, 15, barHeight - 1));
    const QString labels[] = {QString::number(double(reach), 'g', 3), QStringLiteral("0"),
                              QString::number(double(-reach), 'g', 3)};
    // The three labels stand at the top, the middle and the bottom of the bar, where its value is
    // the one written.
    for (int k = 0; k < 3; ++k)
      painter.drawText(QPointF(lx + 22, ly + k * (barHeight - 1) / 2.0 + metrics.ascent() / 2.0),
                       labels[k]);
  }
  painter.restore();
}

}  // namespace

// Draws the picture anew for each path that is not empty and returns false with a message at the
// first failure. The PNG comes first, so it stays in place when the SVG fails afterwards.
bool SavePictures(QSize size, const std::function<void(QPainter&, QSize)>& draw,
                  const std::string& png, const std::string& svg, std::string& message) {
  if (!png.empty()) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
      // The inner block ends the painter before the image is saved, as the drawing is complete
      // only then.
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing, true);
      draw(painter, size);
    }
    std::string reason;
    if (!SavePng(image, png, &reason)) {
      message = OutputFailureText(png, reason);
      return false;
    }
  }
  if (!svg.empty()) {
    try {
      OutputFile file(svg);
      SvgStream stream(file);
      // The device is opened before the generator uses it, because writes to a closed QIODevice
      // fail.
      stream.open(QIODevice::WriteOnly);
      QSvgGenerator generator;
      generator.setOutputDevice(&stream);
      generator.setSize(size);
      // With the view box equal to the size, one unit of the SVG is one pixel of `size`, and
      // `draw` can use the same coordinates for both formats.
      generator.setViewBox(QRect(QPoint(0, 0), size));
      {
        // Ending the painter makes the generator write out the rest of the document, so write
        // errors are not all known before this block closes.
        QPainter painter(&generator);
        draw(painter, size);
      }
      // Has to stand before Commit: it throws a write error kept by the stream, and an incomplete
      // file is then not committed.
      stream.Rethrow();
      file.Commit();
    } catch (const FileError& e) {
      message = OutputFailureText(svg, e.what());
      return false;
    }
  }
  return true;
}

}  // namespace chua
