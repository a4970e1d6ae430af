/*
 * Turns two Python calls into searches for the circuit's attractors and returns the results as
 * dicts of NumPy arrays and lists. Both calls convert and check their arguments first, while the
 * GIL is held, and then hand Compute a lambda that runs on a worker thread and touches plain C++
 * data alone. Python objects are built once Compute has returned, when the worker has been joined.
 * AttractorColumns formats the catalog for both, so an attractor's number means the same in the
 * list and in the basin map: its index in the catalog plus one.
 */
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/Attractor.h"
#include "io/AttractorCsv.h"
#include "io/Quoted.h"
#include "model/NumberText.h"
#include "python/Bindings.h"
#include "python/Compute.h"
#include "python/Settings.h"
#include "python/Values.h"

namespace py = pybind11;

namespace chua::python {
namespace {

constexpr char kAttractorsDoc[] =
    R"(The coexisting attractors of the circuit, as ``chua-sim attractors``.

From grid × grid initial states at phase `phase` (at t0 = phase/w) over a box centred on
0 (1.5 times the largest |iL| and |vC| of the unforced pieces' equilibria and of the
section of the circuit's own run, vC at least E1, iL at least a tenth of vC), each
followed by the exact flow for `transient` and then `periods` source periods on `threads`
threads (0: every core; the list is the same whatever the number). A state ends on a cycle
of period at most `max_period` (two cycles the same within 1e-3 of the box's larger
half-side up to a shift), on an aperiodic set, or unbounded.

Parameters
----------
circuit : chua.Circuit
grid : int
    N, the initial states per side, 1 to 4096.
transient, periods, phase, max_period, tolerance, threads
    As for chua.lyapunov and chua.bifurcation.
progress : callable, optional
    ``progress(done, total)`` in source periods.

Returns
-------
dict
    ``box``: {"iL0": (from, to), "vC0": (from, to)}; ``grid``, ``phase``; and the list, a
    column per key, one entry per attractor: ``attractor`` (its number, from 1),
    ``kind`` (list of "periodic", "chaotic", "aperiodic" or "unbounded"), ``period``
    (0 for no cycle), ``itinerary`` (list of str, "" for no cycle), ``lambda1`` and
    ``error`` (its 95% half-width), ``share`` (the part of the grid it attracts), ``iL``,
    ``vC`` (a point of its section, a cycle's canonical one; nan when unbounded) as
    numpy.longdouble; ``count`` (the states that reached it); ``partner`` (list: the number
    of its image under (iL, vC, phase) → (−iL, −vC, phase + π), itself when symmetric,
    None when the grid did not reach it).

Raises
------
ValueError
    For settings the command refuses.
chua.SetupError
    For a circuit the exact flow refuses.
KeyboardInterrupt
    On Ctrl-C.

Examples
--------
>>> a = chua.attractors(chua.Circuit(F=0.61), grid=8)
>>> list(zip(a["kind"], a["period"], a["share"]))
)";

constexpr char kBasinsDoc[] = R"(The basins of attraction, as ``chua-sim basins``.

The attractor that each initial state of an NX × NY grid over iL0 and vC0 (row by row of
equal y) at phase `phase` reaches, found as by chua.attractors: the attractors first from
at most 20 × 20 of the grid's points, then every state followed until it enters a trapping
disc of a known cycle, or for all transient + periods source periods.

Parameters
----------
circuit : chua.Circuit
x, y : (name, (from, to, count))
    The axes, iL0 and vC0 one each.
phase, transient, periods, max_period, tolerance, threads, progress
    As for chua.attractors.

Returns
-------
dict
    The rows, one per state: ``x``, ``y`` (numpy.longdouble), ``attractor`` (its number in
    the list, from 1), ``period`` (0 when it is not a cycle), ``periods`` (the periods
    followed); ``grid``, the attractors' numbers as an (NY, NX) array; and ``attractors``,
    the list as chua.attractors gives it (``share`` over the whole grid).

Raises
------
ValueError
    For settings the command refuses.
chua.SetupError
    For a circuit the exact flow refuses.
KeyboardInterrupt
    On Ctrl-C.

Examples
--------
>>> b = chua.basins(chua.Circuit(F=0.61), x=("iL0", (-1, 1, 40)), y=("vC0", (-3, 3, 40)))
>>> b["grid"]
)";

// The settings common to both, checked as the commands check them.
AttractorSettings AttractorSettingsFrom(const CircuitParams& p, const WholeArg& transient,
                                        const WholeArg& periods, const RealArg& phase,
                                        const WholeArg& maxPeriod, const RealArg& tolerance,
                                        const WholeArg& threads) {
  AttractorSettings s;
  // Written as a negated comparison so that a NaN is refused along with zero and negative values.
  // It comes before SectionFrom because the source period 2π/w and the start time phase/w have no
  // use without a positive w.
  if (!(p.w > 0.0L))
    throw py::value_error("w must be above 0 for an analysis, not " + GeneralText(p.w));
  s.section = SectionFrom(p, Method::exact, transient, periods, phase);
  s.period = PeriodFrom(maxPeriod, tolerance);
  s.threads = ThreadsFrom(threads);
  return s;
}

// Stopped work gives no catalog, and Compute has raised its KeyboardInterrupt then.
const AttractorCatalog& Found(const std::optional<AttractorCatalog>& catalog) {
  // The error indicator has to be set before the throw, since error_already_set picks up whatever
  // Python error is current. The reference returned below points into the caller's optional, which
  // must therefore outlive its use.
  if (!catalog) {
    PyErr_SetNone(PyExc_KeyboardInterrupt);
    throw py::error_already_set();
  }
  return *catalog;
}

py::tuple Range(const Sweep& axis) {
  return py::make_tuple(LongScalar(axis.from), LongScalar(axis.to));
}

// The list, a column per key, as the command's rows give it.
py::dict AttractorColumns(const AttractorCatalog& catalog, std::uint64_t states) {
  // An unbounded attractor gets NaN for its exponent, half-width and point, which keeps all the
  // columns the same length: entry n of each one describes the same attractor.
  const long double none = std::numeric_limits<long double>::quiet_NaN();
  std::vector<std::uint64_t> number, period, count;
  std::vector<long double> lambda1, error, share, iL, vC;
  py::list kind, itinerary, partner;
  const std::vector<Attractor>& list = catalog.Attractors();
  for (std::size_t n = 0; n < list.size(); ++n) {
    const Attractor& a = list[n];
    const bool bounded = a.kind != AttractorKind::unbounded;
    number.push_back(n + 1);
    kind.append(std::string(KindName(a)));
    // The period counts for a cycle alone; the other kinds report 0, whatever their period field
    // holds.
    period.push_back(a.kind == AttractorKind::periodic ? static_cast<std::uint64_t>(a.period) : 0);
    itinerary.append(a.itinerary);
    lambda1.push_back(bounded ? a.exponents.lambda1 : none);
    error.push_back(bounded ? a.exponents.halfWidth : none);
    // Both counts are converted before dividing, as an integer division would give 0 for any share
    // below one. With an 8 × 8 grid, 16 states on one attractor give 16/64 = 0.25.
    share.push_back(static_cast<long double>(a.count) / static_cast<long double>(states));
    count.push_back(a.count);
    // The first point is read for bounded attractors alone, so each of those must carry at least
    // one point, while an unbounded one may have none.
    iL.push_back(bounded ? a.points[0].iL : none);
    vC.push_back(bounded ? a.points[0].vC : none);
    // The partner is kept as an index from 0 and shown as a number from 1, like the attractor
    // column: index 0 becomes 1, and a symmetric attractor at index 2 shows its own number, 3. The
    // cast to py::object gives both branches of the conditional a common type.
    partner.append(a.partner ? py::object(py::int_(*a.partner + 1)) : py::none());
  }
  py::dict d;
  d["attractor"] = CountArray(number);
  d["kind"] = kind;
  d["period"] = CountArray(period);
  d["itinerary"] = itinerary;
  d["lambda1"] = LongArray(lambda1);
  d["error"] = LongArray(error);
  d["share"] = LongArray(share);
  d["count"] = CountArray(count);
  d["iL"] = LongArray(iL);
  d["vC"] = LongArray(vC);
  d["partner"] = partner;
  return d;
}

py::dict Attractors(const CircuitParams& p, const WholeArg& grid, const WholeArg& transient,
                    const WholeArg& periods, const RealArg& phase, const WholeArg& maxPeriod,
                    const RealArg& tolerance, const WholeArg& threads, const py::object& progress) {
  const std::uint64_t side = WholeFrom(grid.value, "grid", 1);
  // The limit bounds the work, which grows with the square of the side: 4096 gives 16,777,216
  // initial states.
  if (side > 4096)
    throw py::value_error("grid takes at most 4096, not " + Quoted(Text(grid.value)));
  AttractorSettings settings =
      AttractorSettingsFrom(p, transient, periods, phase, maxPeriod, tolerance, threads);
  // Declared outside the lambda because the box and the shares are read from them after the worker
  // has ended.
  StateGrid states;
  std::optional<AttractorCatalog> catalog;
  // The order inside matters: the scale is derived from the box of initial states, and the search
  // takes both. An exception thrown here, such as for a circuit the flow refuses, is carried back
  // by Compute and raised on the calling thread.
  Compute(progress, [&](const RunControl& control) {
    states = DefaultStateGrid(p, settings.section, side);
    settings.scale = AttractorScale(p, settings.section, states);
    catalog = FindAttractors(p, states, settings, control);
  });
  py::dict d = AttractorColumns(Found(catalog), states.Points());
  py::dict box;
  box["iL0"] = Range(states.x);
  box["vC0"] = Range(states.y);
  d["box"] = box;
  d["grid"] = side;
  d["phase"] = LongScalar(settings.section.phase);
  return d;
}

py::dict Basins(const CircuitParams& p, const py::tuple& x, const py::tuple& y,
                const RealArg& phase, const WholeArg& transient, const WholeArg& periods,
                const WholeArg& maxPeriod, const RealArg& tolerance, const WholeArg& threads,
                const py::object& progress) {
  StateGrid grid;
  // The tuples hold pointers, so although each is copied into the loop variables, writing through
  // sweep fills grid.x and grid.y themselves. The axis label goes into the error messages.
  for (auto [axis, given, sweep] : {std::tuple{"x", &x, &grid.x}, {"y", &y, &grid.y}}) {
    if (given->size() != 2)
      throw py::type_error(std::string(axis) + " takes (name, (from, to, count))");
    const std::string name = Text((*given)[0]);
    if (name != "iL0" && name != "vC0")
      throw py::value_error("the axes of basins are iL0 and vC0, not " + name);
    *sweep = SweepFrom(axis, (*given)[0], (*given)[1]);
  }
  // The name check in the loop accepts either name on either axis, so iL0 given twice gets this
  // far and is refused here.
  if (grid.x.param == grid.y.param) throw py::value_error("x and y must be iL0 and vC0, one each");
  // The product is taken in 128 bits because in 64 bits 2^32 × 2^32 would wrap to 0 and pass. The
  // limit itself is allowed: 65536 × 65536 is exactly 2^32 points.
  if (static_cast<unsigned __int128>(grid.x.count) * grid.y.count > (std::uint64_t{1} << 32))
    throw py::value_error("a basin map has at most 2^32 points");
  AttractorSettings settings =
      AttractorSettingsFrom(p, transient, periods, phase, maxPeriod, tolerance, threads);
  // Filled by the callback while the work runs and read after Compute returns. The callback
  // appends without a lock or an index, so it depends on points being delivered one at a time and
  // row by row; the reshape at the end relies on that order.
  std::vector<long double> xs, ys;
  std::vector<std::uint64_t> attractor, period, followed;
  std::optional<AttractorCatalog> catalog;
  Compute(progress, [&](const RunControl& control) {
    settings.scale = AttractorScale(p, settings.section, grid);
    catalog = BasinMap(p, grid, settings, control, [&](const BasinPoint& point) {
      xs.push_back(point.x);
      ys.push_back(point.y);
      // From an index to the number used in the attractor list, so a value v here is found at
      // position v − 1 of that list's columns.
      attractor.push_back(point.attractor + 1);
      period.push_back(static_cast<std::uint64_t>(point.period));
      followed.push_back(point.periods);
    });
  });
  py::dict d;
  // Found comes first, so a search that gave no catalog raises before any result array is made.
  // The shares are taken over the points of the whole map.
  d["attractors"] = AttractorColumns(Found(catalog), grid.Points());
  d["x"] = LongArray(xs);
  d["y"] = LongArray(ys);
  const py::array numbers = CountArray(attractor);
  d["attractor"] = numbers;
  d["period"] = CountArray(period);
  d["periods"] = CountArray(followed);
  // Rows are y and columns are x, so entry j·NX + i of the flat column becomes grid[j, i]. With NX
  // = 40, entry 85 lands at [2, 5]. NumPy reshapes a contiguous array as a view, so writing to one
  // of the two shows in the other.
  d["grid"] = numbers.attr("reshape")(grid.y.count, grid.x.count);
  return d;
}

}  // namespace

void BindAttractorAnalyses(py::module_& m) {
  using py::arg;
  // pybind11 pairs these names with the C++ parameters by position, so their order must follow the
  // function's signature. The order differs between the two calls: phase comes after periods here
  // and before transient in basins. A swap among arguments of the same type would compile and
  // silently mix up the settings.
  m.def("attractors", &Attractors, kAttractorsDoc, arg("circuit"), py::kw_only(), arg("grid") = 20,
        arg("transient") = 200, arg("periods") = 100, arg("phase") = 0.0, arg("max_period") = 32,
        arg("tolerance") = 1e-6, arg("threads") = 0, arg("progress") = py::none());
  m.def("basins", &Basins, kBasinsDoc, arg("circuit"), py::kw_only(), arg("x"), arg("y"),
        arg("phase") = 0.0, arg("transient") = 200, arg("periods") = 100, arg("max_period") = 32,
        arg("tolerance") = 1e-6, arg("threads") = 0, arg("progress") = py::none());
}

}  // namespace chua::python
