/*
 * Runs the orbit diagram and the parameter plane for Python and lays their results out as columns.
 * A call reads its arguments into a settings struct, refuses bad ones before any computing starts,
 * and has DiagramValues or PlaneValues collect the whole result in memory. After that, back on the
 * calling thread with the GIL held, the results are split into arrays, with Measures building the
 * period, exponent and fault columns that both share. An exception from the work or from the
 * progress callable leaves through Compute, so no partial dict is returned.
 */
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "analysis/Measure.h"
#include "analysis/OrbitDiagram.h"
#include "analysis/ParameterPlane.h"
#include "model/FloatError.h"
#include "model/Params.h"
#include "python/Bindings.h"
#include "python/Compute.h"
#include "python/Settings.h"
#include "python/Values.h"

namespace py = pybind11;

namespace chua::python {
namespace {

constexpr char kBifurcationDoc[] =
    R"(The orbit diagram over one circuit value, as ``chua-sim bifurcation``.

For each of the values, `transient` source periods, then `periods` section samples.
Every value starts from the circuit's initial state (or, with ``follow=True``, from the
state the previous value ended in, on one thread); the values run on `threads` threads
and the results are the same whatever their number.

Parameters
----------
circuit : chua.Circuit
param : str
    One of L C R m1 m2 E1 F w iL0 vC0.
values : (from, to, count)
    `count` values from `from` to `to`, as ``--from --to --count`` step them.
method : {"exact", "euler", "trapezoid"}
transient, periods : int
follow : bool
max_period, tolerance
    As for chua.lyapunov.
threads : int
    0 (the default): every core.
progress : callable, optional
    ``progress(done, total)`` in source periods, on the calling thread.

Returns
-------
dict
    ``value``, ``k``, ``iL``, ``vC``: the rows of the CSV, one per sample, value after
    value (``k`` uint64, the others numpy.longdouble); and ``summary``, a dict of one
    entry per value as ``--summary`` writes it: ``value``, ``period`` (int64, 0 where
    there is none), ``lambda1``, ``lambda2`` and ``fault`` (a list of str, empty where
    the value's run did not fault; a faulted value keeps its samples before the fault
    and its period reads "fault" in the CSV).

Raises
------
ValueError
    For settings the command refuses.
KeyboardInterrupt
    On Ctrl-C.

Examples
--------
>>> d = chua.bifurcation(chua.Circuit(), "F", (0.5, 0.7, 201), periods=50)
>>> plt.plot(d["value"], d["vC"], ",")
)";

constexpr char kPlaneDoc[] = R"(The parameter plane, as ``chua-sim plane``.

Two circuit values on a grid of NX × NY points, row by row of equal y; each point's
period and largest Lyapunov exponent after `transient` periods over `periods` periods.

Parameters
----------
circuit : chua.Circuit
x, y : (name, (from, to, count))
    The two circuit values and their sweeps, as ``--x NAME A B NX``.
measure : {"period", "lyapunov"}
    What ``grid`` holds (the picture's measure of ``--measure``).
method, transient, periods, max_period, tolerance, threads, progress
    As for chua.bifurcation.

Returns
-------
dict
    ``x``, ``y``, ``period`` (int64, 0 where there is none), ``lambda1`` and ``fault``
    (list of str): one entry per point, the rows of the CSV; and ``grid``, the measure as
    an (NY, NX) array (``grid[j, i]`` at y value j and x value i).

Raises
------
ValueError
    For settings the command refuses.
KeyboardInterrupt
    On Ctrl-C.
)";

// The map analyses' calls, in one place: each computes every item and gives them in index order.
std::vector<CircuitResult> DiagramValues(const CircuitParams& p, Method method,
                                         const DiagramSettings& settings,
                                         const py::object& progress) {
  // Sized in full before the work starts, so that each result can be moved into the slot its index
  // names without the vector growing. The index must therefore stay below the sweep's count. The
  // vector is returned after Compute has joined its worker, so nothing is still writing to it.
  std::vector<CircuitResult> values(settings.sweep.count);
  Compute(progress, [&](const RunControl& control) {
    OrbitDiagram(p, method, settings, control,
                 [&](CircuitResult v) { values[v.index] = std::move(v); });
  });
  return values;
}

std::vector<PlanePoint> PlaneValues(const CircuitParams& p, Method method,
                                    const PlaneSettings& settings, const py::object& progress) {
  // One slot per grid point, filled by index in the same way. The caller checks the grid's size
  // first, because this line allocates memory for all the points at once.
  std::vector<PlanePoint> points(PlanePoints(settings));
  Compute(progress, [&](const RunControl& control) {
    ParameterPlane(p, method, settings, control,
                   [&](PlanePoint point) { points[point.index] = std::move(point); });
  });
  return points;
}

// What the maps measure at each value or point: period (0: none), exponents and fault.
struct Measures {
  // The four columns grow together, one entry for each Add, so position n in each belongs to the
  // same value or point. As fault is a Python list, an object of this type may be made and used
  // only while the GIL is held, which rules out filling it inside the Compute callbacks.
  std::vector<std::int64_t> period;
  std::vector<long double> lambda1, lambda2;
  py::list fault;

  void Add(const std::optional<int>& p, const Exponents& e, const std::string& f) {
    // An absent period becomes 0 because an integer array has no NaN to stand for it.
    period.push_back(p ? *p : 0);
    lambda1.push_back(e.lambda1);
    lambda2.push_back(e.lambda2);
    fault.append(CommandLineText(f));  // chua-sim's wording of it
  }
  // Writes the columns into a dict the caller has already begun, replacing any key of the same
  // name. The arrays are copies, but the fault list is handed over as the same object, so adding
  // more afterwards would change the dict's list too.
  void Into(py::dict& d, bool withLambda2) const {
    py::array_t<std::int64_t> periods(static_cast<py::ssize_t>(period.size()));
    std::copy(period.begin(), period.end(), periods.mutable_data());
    d["period"] = periods;
    d["lambda1"] = LongArray(lambda1);
    if (withLambda2) d["lambda2"] = LongArray(lambda2);
    d["fault"] = fault;
  }
};

py::dict Bifurcation(const CircuitParams& p, const py::str& param, const py::object& values,
                     const std::string& methodName, const WholeArg& transient,
                     const WholeArg& periods, bool follow, const WholeArg& maxPeriod,
                     const RealArg& tolerance, const WholeArg& threads,
                     const py::object& progress) {
  DiagramSettings settings;
  // The sweep is read first, so a bad parameter or range is reported ahead of a bad method or
  // count.
  settings.sweep = SweepFrom("param", param, values);
  const Method method = MethodFrom(methodName);
  // The method goes in with the section, so it has to be known by now. The phase is fixed at 0
  // because neither of these calls offers it as an argument.
  settings.section = SectionFrom(p, method, transient, periods, RealArg{py::float_(0.0)});
  settings.period = PeriodFrom(maxPeriod, tolerance);
  settings.threads = ThreadsFrom(threads);
  settings.follow = follow;
  // With follow, each value starts from the state the previous one ended in, which overwrites iL0
  // and vC0. Sweeping either of them would then have no effect on the runs, so the combination is
  // refused.
  if (follow &&
      (settings.sweep.param == &CircuitParams::iL0 || settings.sweep.param == &CircuitParams::vC0))
    throw py::value_error("follow sets iL0 and vC0 itself: sweep another value");

  const std::vector<CircuitResult> diagram = DiagramValues(p, method, settings, progress);
  // Two lengths are kept apart: rowValue has an entry per sample, value an entry per swept value.
  std::vector<long double> value, rowValue;
  std::vector<std::uint64_t> k;
  StateColumns rows;
  Measures measures;
  for (const CircuitResult& v : diagram) {
    // The sample number starts again at 0 for each value. Two values 0.5 and 0.6 with three
    // samples each give value 0.5, 0.5, 0.5, 0.6, 0.6, 0.6 and k 0, 1, 2, 0, 1, 2, with two
    // entries in the summary. A value with no samples adds no rows here but still gets its summary
    // entry.
    for (std::size_t i = 0; i < v.samples.size(); ++i) {
      rowValue.push_back(v.value);
      k.push_back(i);
      rows.Add(v.samples[i]);
    }
    value.push_back(v.value);
    measures.Add(v.period, v.exponents, v.fault);
  }
  py::dict summary;
  summary["value"] = LongArray(value);
  // The summary carries both exponents, unlike the plane, which passes false and leaves lambda2
  // out.
  measures.Into(summary, true);
  py::dict d;
  d["value"] = LongArray(rowValue);
  d["k"] = CountArray(k);
  d["iL"] = LongArray(rows.iL);
  d["vC"] = LongArray(rows.vC);
  d["summary"] = summary;
  return d;
}

py::dict Plane(const CircuitParams& p, const py::tuple& x, const py::tuple& y,
               const std::string& measure, const std::string& methodName, const WholeArg& transient,
               const WholeArg& periods, const WholeArg& maxPeriod, const RealArg& tolerance,
               const WholeArg& threads, const py::object& progress) {
  PlaneSettings settings;
  // Each tuple carries the address of the sweep to fill, so the assignment in the body reaches
  // settings.x and settings.y and not a copy.
  for (auto [axis, given, sweep] : {std::tuple{"x", &x, &settings.x}, {"y", &y, &settings.y}}) {
    if (given->size() != 2)
      throw py::type_error(std::string(axis) + " takes (name, (from, to, count))");
    *sweep = SweepFrom(axis, (*given)[0], (*given)[1]);
  }
  // Sweeping the same value on both axes would have one overwrite the other, so the pair is
  // refused even when the ranges differ.
  if (settings.x.param == settings.y.param)
    throw py::value_error("x and y must be two different values");
  // Looked up before the computation, although it is needed only for the grid at the end, so that
  // a misspelt measure fails at once and not after a long run.
  const std::optional<Measure> shown = MeasureNamed(measure);
  if (!shown) throw py::value_error("measure takes " + MeasureNames() + ", not '" + measure + "'");
  const Method method = MethodFrom(methodName);
  settings.section = SectionFrom(p, method, transient, periods, RealArg{py::float_(0.0)});
  settings.period = PeriodFrom(maxPeriod, tolerance);
  settings.threads = ThreadsFrom(threads);
  // Multiplied in 128 bits, since two large counts could wrap in 64 bits and slip under the limit:
  // 2^32 × 2^32 would come out as 0. A grid of exactly 2^40 points is still accepted.
  const unsigned __int128 count =
      static_cast<unsigned __int128>(settings.x.count) * settings.y.count;
  if (count > (std::uint64_t{1} << 40)) throw py::value_error("a plane has at most 2^40 points");

  const std::vector<PlanePoint> plane = PlaneValues(p, method, settings, progress);
  std::vector<long double> xs, ys;
  Measures measures;
  for (const PlanePoint& point : plane) {
    xs.push_back(point.x);
    ys.push_back(point.y);
    measures.Add(point.period, point.exponents, point.fault);
  }
  py::dict d;
  d["x"] = LongArray(xs);
  d["y"] = LongArray(ys);
  measures.Into(d, false);
  // The measure's column name serves as a key into the dict just filled, so it must be one that
  // Into has written; a measure shown from lambda2 would need that column turned on above. The
  // array keeps its type: int64 for the period, long double for the exponent.
  const py::array grid = d[py::str(std::string(MeasureOf(*shown).column))];
  // The points are stored row by row of equal y, so the shape is (NY, NX). With NX = 3 and NY = 2,
  // entry 4 is the second point of the second row, grid[1, 1].
  d["grid"] = grid.attr("reshape")(settings.y.count, settings.x.count);
  return d;
}

}  // namespace

void BindMapAnalyses(py::module_& m) {
  using py::arg;
  // The names are matched to the C++ parameters by position and must stay in the signature's
  // order. Here param and values may be given without their names, as they stand before kw_only;
  // in plane, x and y come after it and must be named.
  m.def("bifurcation", &Bifurcation, kBifurcationDoc, arg("circuit"), arg("param"), arg("values"),
        py::kw_only(), arg("method") = "exact", arg("transient") = 200, arg("periods") = 100,
        arg("follow") = false, arg("max_period") = 32, arg("tolerance") = 1e-6, arg("threads") = 0,
        arg("progress") = py::none());
  m.def("plane", &Plane, kPlaneDoc, arg("circuit"), py::kw_only(), arg("x"), arg("y"),
        arg("measure") = "period", arg("method") = "exact", arg("transient") = 200,
        arg("periods") = 100, arg("max_period") = 32, arg("tolerance") = 1e-6, arg("threads") = 0,
        arg("progress") = py::none());
}

}  // namespace chua::python
