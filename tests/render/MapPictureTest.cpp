/*
 * Checks that chua-sim's command line and the render functions agree on a picture. Each row of the
 * table pairs a command line with a function that computes the same map in this process and saves
 * it as a second PNG; the test writes both into one temporary folder and compares the images. The
 * settings are written twice, as arguments and as struct values, so a change to one needs the same
 * change in the other.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "analysis/OrbitDiagram.h"
#include "analysis/ParameterPlane.h"
#include "render/AnalysisPicture.h"
#include "tests/support/RowName.h"
#include "tests/support/RunSim.h"

namespace chua {
namespace {

// chua-sim's pictures of a map are the render functions' pictures of the same results: the
// diagram and the plane computed here by the analysis library, drawn by render/ into a PNG
// as chua-sim saves it, are chua-sim's PNG pixel for pixel.
struct CommandPictureRow {
  const char* name;
  std::string args;  // without --png
  QSize size;
  // The render function's picture of the same results, written to `png`.
  bool (*draw)(QSize size, const std::string& png, std::string& message);
};

const SectionSettings kQuick{.transient = 20, .periods = 16};

bool DrawDiagram(QSize size, const std::string& png, std::string& message) {
  DiagramSettings s;
  s.sweep = {&CircuitParams::F, 0.4L, 0.8L, 40};
  s.section = kQuick;
  // Sized before the run because the callback stores each result at its own index, which keeps
  // sweep order whatever order the results arrive in.
  std::vector<CircuitResult> values(s.sweep.count);
  OrbitDiagram(CircuitParams{}, Method::exact, s, {},
               [&](CircuitResult v) { values[v.index] = std::move(v); });
  std::vector<DiagramPoint> points;
  for (const CircuitResult& v : values)
    for (const CircuitState& state : v.samples) points.push_back({v.value, state.vC});
  // Needs the finished point list: the vertical axis is built from the samples, while the
  // horizontal one is the fixed sweep from 0.4 to 0.8.
  const PictureAxis y = SampleAxis(
      points.size(), [&](std::size_t k) { return points[k].y; }, QStringLiteral("vC"));
  return SavePictures(
      size,
      [&](QPainter& painter, QSize at) {
        DrawOrbitDiagram(painter, at, {0.4L, 0.8L, QStringLiteral("F")}, y, points);
      },
      png, "", message);
}

// The measure is a template argument so that each instance is a plain function that fits the row's
// `draw` pointer.
template <Measure measure>
bool DrawPlane(QSize size, const std::string& png, std::string& message) {
  PlaneSettings s;
  s.x = {&CircuitParams::F, 0.4L, 0.8L, 10};
  s.y = {&CircuitParams::w, 0.8L, 1.4L, 8};
  s.section = kQuick;
  std::vector<PlaneCell> cells(PlanePoints(s));
  ParameterPlane(CircuitParams{}, Method::exact, s, {},
                 [&](PlanePoint p) { cells[p.index] = CellOf(p); });
  return SavePictures(
      size,
      [&](QPainter& painter, QSize at) {
        DrawParameterPlane(painter, at, {0.4L, 0.8L, QStringLiteral("F")},
                           {0.8L, 1.4L, QStringLiteral("w")}, 10, 8, cells, measure,
                           LegendOf(measure));
      },
      png, "", message);
}

// Defined before the table because both are initialized at run time in order of definition, and
// the rows copy this string.
const std::string kPlaneArgs = "plane --x F 0.4 0.8 10 --y w 0.8 1.4 8 --transient 20 --periods 16";

// PlaneOfThePeriod passes neither --size nor --measure, so it also pins chua-sim's defaults:
// 800x600 and the period.
const CommandPictureRow kCommandPictureRows[] = {
    {"Diagram",
     "bifurcation --param F --from 0.4 --to 0.8 --count 40 --transient 20 --periods 16 --size "
     "640x400",
     {640, 400},
     DrawDiagram},
    {"PlaneOfThePeriod", kPlaneArgs, {800, 600}, DrawPlane<Measure::period>},
    {"PlaneOfLambda1",
     kPlaneArgs + " --measure lyapunov --size 500x300",
     {500, 300},
     DrawPlane<Measure::lyapunov>},
};

class CommandPictureTest : public testing::TestWithParam<CommandPictureRow> {};

TEST_P(CommandPictureTest, IsTheRenderFunctionsPictureOfTheSameResults) {
  const CommandPictureRow& row = GetParam();
  const std::vector<std::string> args = {"--png", "x.png"};
  CHUA_SKIP_WITHOUT_PICTURES(args);
  QTemporaryDir dir;
  const std::string written = dir.filePath(QStringLiteral("chua-sim.png")).toStdString();
  const std::string drawn = dir.filePath(QStringLiteral("drawn.png")).toStdString();
  const test::SimResult r = test::RunSim(row.args + " --quiet --png " + written);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string message;
  ASSERT_TRUE(row.draw(row.size, drawn, message)) << message;
  const QImage expected(QString::fromStdString(drawn));
  const QImage image(QString::fromStdString(written));
  // A PNG that failed to load has a null size and stops here, so two unreadable files cannot pass
  // as equal images.
  ASSERT_EQ(image.size(), row.size);
  EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32),
            expected.convertToFormat(QImage::Format_RGB32));
}

INSTANTIATE_TEST_SUITE_P(Table, CommandPictureTest, testing::ValuesIn(kCommandPictureRows),
                         test::RowName);

}  // namespace
}  // namespace chua
