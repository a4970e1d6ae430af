/*
 * Binds two functions, orbit and continue_branch, which turn Python arguments into checked C++
 * settings, run the solver through Solve and pack its result into a dict of numpy values. The
 * order matters in both: the Python arguments are read first, the work handed to Solve uses C++
 * values, and the dict is built after it has returned. Failures that carry data go through Raise:
 * Solve raises NewtonError, and ContinueBranchOf raises BranchError with the partial rows. Raise
 * looks both classes up by name in the module, so BindOrbitAnalyses has to register them.
 */
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/Continuation.h"
#include "analysis/PeriodicOrbit.h"
#include "io/Quoted.h"
#include "io/RunCsv.h"
#include "model/Params.h"
#include "python/Bindings.h"
#include "python/Compute.h"
#include "python/Settings.h"
#include "python/Values.h"

namespace py = pybind11;

namespace chua::python {
namespace {

constexpr char kOrbitDoc[] = R"(A period-P orbit of the stroboscopic map, as ``chua-sim orbit``.

The map advances (iL, vC) by one source period of the exact flow from t = phase/w. The
orbit, stable or not, is solved by Newton's method with the exact tangent map from `guess`
or, without one, from the sample among `periods` after `transient` source periods that
returns closest to itself after `period` periods; it stops when the residual
|P^period(x) - x| is at most 2^-50·max(1, |x|) and a further step no longer halves it.

Parameters
----------
circuit : chua.Circuit
period : int
    P, the orbit's period in source periods, 1 to 10000.
guess : (iL, vC), optional
    Where Newton's method starts, each read as circuit values are.
phase : number or str
    In [0, 2π).
transient, periods : int
    Without a guess: the periods run first, and the samples searched for the closest return.
progress : callable, optional
    ``progress(done, total)`` in source periods while the guess is searched (without a guess).

Returns
-------
dict
    ``period``, ``least_period`` (the smallest divisor of P that closes the orbit; a
    period-P solve may land on an orbit of a lower period), ``newton_steps`` (int);
    ``residual`` and ``residuals`` (the residual of each Newton iterate, the guess first);
    ``t``, ``iL``, ``vC``: the P points of the orbit, each at its section time;
    ``multiplier_re``, ``multiplier_im``, ``modulus``, ``argument``: the two Floquet
    multipliers, the larger modulus first (arrays of two); ``complex`` (bool: a complex
    pair, Im > 0 first); ``determinant`` (det D(P^P)), ``trace_exp`` (exp of the integral
    of trace A over the P periods: the determinant exactly), ``determinant_mismatch``;
    ``itinerary`` (str: the pieces L, C, U of one cycle), ``crossings`` (int, over the P
    periods), ``crossings_per_period``; ``stable`` (bool). The values are
    numpy.longdouble, equal to the command's lines to the bit.

Raises
------
chua.NewtonError
    When Newton's method does not reach the rounding level, with chua-sim's message;
    ``residual`` holds the last residual and ``residuals`` every one.
ValueError
    For settings the command refuses.
chua.ArithmeticFault, chua.SetupError
    For a circuit that faults or that the exact flow refuses.
KeyboardInterrupt
    On Ctrl-C.

Examples
--------
>>> o = chua.orbit(chua.Circuit(F=0.58), 2)
>>> o["stable"], o["itinerary"], o["modulus"]
)";

constexpr char kContinueDoc[] =
    R"(The branch of period-P orbits over one circuit value, as ``chua-sim continue``.

From the orbit chua.orbit finds at ``param = start``, followed to ``param = end`` (either
way round) by pseudo-arclength continuation in (iL, vC, param), with steps of at most
`max_step`, shortened where Newton's method struggles or the branch turns, so that folds
are passed. The folds (a multiplier 1), period doublings (-1), Neimark-Sacker points (a
complex pair on the unit circle) and grazings (the itinerary changes) on the way are
located to the rounding level.

Parameters
----------
circuit : chua.Circuit
period : int
    P, 1 to 10000.
param : str
    One of L C R m1 m2 E1 F w.
start, end : number or str
    The range; the last row is exactly at `end`.
guess : (iL, vC), optional
    Where Newton's method starts at `start`.
max_step : number or str
    The longest step along the branch, above 0.
phase, transient, periods
    As for chua.orbit.
progress : callable, optional
    ``progress(done, total)``: done counts the points, total is 0 (not known ahead).

Returns
-------
dict
    The rows of the command's CSV, one per point (the orbit's first point): ``value``,
    ``iL``, ``vC``, ``multiplier1_re``, ``multiplier1_im``, ``multiplier2_re``,
    ``multiplier2_im`` (numpy.longdouble), ``stable`` (bool), ``itinerary`` (list of str);
    and ``bifurcations``, a list of dicts with ``kind`` ("fold", "period-doubling",
    "neimark-sacker" or "grazing"), ``value``, ``iL``, ``vC`` (the orbit's first point
    there), ``after`` (the index of the row it follows) and ``located`` (False when a point
    between failed to solve: ``value`` is then the next row's).

Raises
------
chua.BranchError
    When the branch cannot be followed to `end`, with chua-sim's message ("the branch ends
    at F=...: why"); ``partial`` holds the rows and bifurcations so far.
chua.NewtonError
    When there is no first orbit.
ValueError
    For settings the command refuses.
chua.ArithmeticFault, chua.SetupError
    For a first circuit that faults or that the exact flow refuses.
KeyboardInterrupt
    On Ctrl-C.

Examples
--------
>>> b = chua.continue_branch(chua.Circuit(), 1, "F", 0.56, 0.58)
>>> [(f["kind"], f["value"]) for f in b["bifurcations"]]
)";

// The Python class of a branch that ends early; it has no C++ exception of its own.
struct BranchEnded {};

// The largest orbit period, as --period takes it.
constexpr std::uint64_t kMostPeriod = 10000;

// `exception` (a class of the module) with `message` and the attributes, raised.
[[noreturn]] void Raise(const char* exception, const std::string& message, const py::dict& attrs) {
  // The class is looked up by its name at the time of the failure, so a name that
  // BindOrbitAnalyses has not registered would raise AttributeError here instead.
  const py::object type = py::module_::import("chua").attr(exception);
  py::object error = type(message);
  // The attributes go on the instance, not on the class, so two failures never share their
  // residuals or rows.
  for (auto [name, value] : attrs) py::setattr(error, name, value);
  // Python's error indicator is set first, and error_already_set then picks it up and carries it
  // through the C++ frames until pybind11 hands it back to Python.
  PyErr_SetObject(type.ptr(), error.ptr());
  throw py::error_already_set();
}

// The settings common to orbit and continue_branch, checked as the commands check them.
OrbitSettings OrbitFrom(const CircuitParams& p, const WholeArg& period, const RealArg& phase,
                        const WholeArg& transient, const WholeArg& periods) {
  // A period of 0 is refused here already, by the least value 1. The upper bound is tested on the
  // 64-bit number, before the cast to int: 4294967297 would otherwise be cut to 1 and pass for a
  // valid period.
  const std::uint64_t n = WholeFrom(period.value, "period", 1);
  if (n > kMostPeriod)
    throw py::value_error("period takes at most " + std::to_string(kMostPeriod) + ", not " +
                          Quoted(Text(period.value)));
  // The orbit's phase, transient and periods follow the rules of a section, so the section's check
  // is used for them, with the exact method because the orbits are those of the exact flow.
  // `periods` comes back under another name, as the number of returns searched.
  const SectionSettings section = SectionFrom(p, Method::exact, transient, periods, phase);
  OrbitSettings settings;
  settings.period = static_cast<int>(n);
  settings.phase = section.phase;
  settings.transient = section.transient;
  settings.returns = section.periods;
  return settings;
}

// Reads the optional start of Newton's method. None gives no state, which leaves the solver to
// search for its own start; a sequence of two gives a state whose first and last fields are simply
// 0, since a guess consists of iL and vC alone.
std::optional<CircuitState> GuessFrom(const py::object& guess) {
  if (guess.is_none()) return std::nullopt;
  // A str is a sequence too, so it is excluded by name: "12" has length two and would otherwise be
  // read as iL = 1 and vC = 2. The length is asked for last, because len() of an object that is no
  // sequence could raise a message of its own.
  if (!py::isinstance<py::sequence>(guess) || py::isinstance<py::str>(guess) ||
      py::len(guess) != 2)
    throw py::type_error("guess takes (iL, vC)");
  const py::sequence v = py::reinterpret_borrow<py::sequence>(guess);
  return CircuitState{0.0L, RealFrom(v[0], "guess"), RealFrom(v[1], "guess"), 0.0L};
}

// std::vector<bool> packs its values into bits and has no array of bool to copy as a block, so the
// elements are written one at a time.
py::array_t<bool> BoolArray(const std::vector<bool>& values) {
  py::array_t<bool> a(static_cast<py::ssize_t>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) a.mutable_data()[i] = values[i];
  return a;
}

// Runs `work` with the orbit solver's failure raised as NewtonError.
void Solve(const py::object& progress, const std::function<void(const RunControl&)>& work) {
  // The handler below creates Python objects, so the GIL has to be held again when OrbitNotFound
  // leaves Compute. Other exceptions pass through untouched to the translators of the module.
  try {
    Compute(progress, work);
  } catch (const OrbitNotFound& e) {
    py::dict attrs;
    // The last residual is given apart from the list, so that a caller can judge how near the
    // solve came without indexing the array.
    attrs["residual"] = LongScalar(e.LastResidual());
    attrs["residuals"] = LongArray(e.Residuals());
    Raise("NewtonError", e.what(), attrs);
  }
}

// Finds one periodic orbit and returns it as a dict. Settings and guess are checked before Solve
// is called, so a refused argument raises ValueError or TypeError before the computation begins.
py::dict Orbit(const CircuitParams& p, const WholeArg& period, const py::object& guess,
               const RealArg& phase, const WholeArg& transient, const WholeArg& periods,
               const py::object& progress) {
  const OrbitSettings settings = OrbitFrom(p, period, phase, transient, periods);
  const std::optional<CircuitState> start = GuessFrom(guess);
  std::optional<PeriodicOrbit> found;
  Solve(progress, [&](const RunControl& control) {
    // With a guess there is no search and so no total to announce. Without one the total is the
    // transient, the samples and one more orbit period: with the defaults and period 2 that is 200
    // + 100 + 2 = 302 source periods.
    if (!start && control.progress)
      control.progress->SetTotal(settings.transient + settings.returns +
                                 static_cast<std::uint64_t>(settings.period));
    // `found` stays empty when the search is stopped, which is why it is an optional declared
    // outside the lambda and tested afterwards.
    found = FindPeriodicOrbit(p, start, settings, control);
  });
  // Only a stop gives none, and Compute has raised its KeyboardInterrupt then.
  if (!found) {
    PyErr_SetNone(PyExc_KeyboardInterrupt);
    throw py::error_already_set();
  }
  const PeriodicOrbit& o = *found;
  StateColumns points;
  // Add collects the source voltage as well; that column is not part of the result.
  for (const CircuitState& s : o.points) points.Add(s);
  std::vector<long double> re, im, modulus, argument;
  // The four lists are filled in the order of o.multipliers, so index 0 means the same multiplier
  // in all four arrays.
  for (const Multiplier& mu : o.multipliers) {
    re.push_back(mu.value.real());
    im.push_back(mu.value.imag());
    modulus.push_back(mu.Modulus());
    argument.push_back(mu.Argument());
  }
  py::dict d;
  d["period"] = o.period;
  d["least_period"] = o.leastPeriod;
  d["residual"] = LongScalar(o.residuals.back());
  // The list begins with the guess's own residual, so four residuals mean three steps. The list
  // must hold at least that first entry: on an empty one back() above has nothing to return and
  // the unsigned subtraction would wrap round.
  d["newton_steps"] = o.residuals.size() - 1;
  d["residuals"] = LongArray(o.residuals);
  d["t"] = LongArray(points.t);
  d["iL"] = LongArray(points.iL);
  d["vC"] = LongArray(points.vC);
  d["multiplier_re"] = LongArray(re);
  d["multiplier_im"] = LongArray(im);
  d["modulus"] = LongArray(modulus);
  d["argument"] = LongArray(argument);
  d["complex"] = o.complexPair;
  d["determinant"] = LongScalar(o.determinant);
  d["trace_exp"] = LongScalar(o.traceExp);
  d["determinant_mismatch"] = LongScalar(o.DeterminantMismatch());
  d["itinerary"] = o.itinerary;
  d["crossings"] = o.crossings;
  d["crossings_per_period"] = LongScalar(o.CrossingsPerPeriod());
  d["stable"] = o.stable;
  return d;
}

// The branch's rows and bifurcations, as continue_branch returns them.
py::dict BranchColumns(const Branch& branch) {
  // The columns are parallel: one pass over the points appends one value to each of them, so row i
  // of every array, and entry i of the itinerary list, belongs to branch.points[i]. An empty
  // branch gives empty columns.
  std::vector<long double> value, iL, vC, m1re, m1im, m2re, m2im;
  std::vector<bool> stable;
  py::list itinerary;
  for (const BranchPoint& point : branch.points) {
    const PeriodicOrbit& o = point.orbit;
    value.push_back(point.value);
    // A row stands for the whole orbit by its first point, so an orbit in a branch must have at
    // least one point, and two multipliers for the lines below.
    iL.push_back(o.points[0].iL);
    vC.push_back(o.points[0].vC);
    m1re.push_back(o.multipliers[0].value.real());
    m1im.push_back(o.multipliers[0].value.imag());
    m2re.push_back(o.multipliers[1].value.real());
    m2im.push_back(o.multipliers[1].value.imag());
    stable.push_back(o.stable);
    itinerary.append(o.itinerary);
  }
  py::list bifurcations;
  for (const Bifurcation& b : branch.bifurcations) {
    py::dict f;
    f["kind"] = BifurcationName(b.kind);
    f["value"] = LongScalar(b.value);
    f["iL"] = LongScalar(b.point.iL);
    f["vC"] = LongScalar(b.point.vC);
    // An index into the rows built above, so it stays valid only as long as the rows keep the
    // order of branch.points and none is left out.
    f["after"] = b.after;
    f["located"] = b.located;
    bifurcations.append(f);
  }
  py::dict d;
  d["value"] = LongArray(value);
  d["iL"] = LongArray(iL);
  d["vC"] = LongArray(vC);
  d["multiplier1_re"] = LongArray(m1re);
  d["multiplier1_im"] = LongArray(m1im);
  d["multiplier2_re"] = LongArray(m2re);
  d["multiplier2_im"] = LongArray(m2im);
  d["stable"] = BoolArray(stable);
  d["itinerary"] = itinerary;
  d["bifurcations"] = bifurcations;
  return d;
}

// Follows a branch and returns its rows. The parameter's name is settled first, then the settings
// and the guess, so that errors in the arguments come before the computation; a branch that stops
// early still has its rows converted and handed over, inside the exception.
py::dict ContinueBranchOf(const CircuitParams& p, const WholeArg& period, const py::str& param,
                          const RealArg& start, const RealArg& end, const py::object& guess,
                          const RealArg& maxStep, const RealArg& phase, const WholeArg& transient,
                          const WholeArg& periods, const py::object& progress) {
  const std::string name = param;
  const std::optional<Param> id = ParamNamed(name);
  // Both are names that ParamNamed knows, and they come after w in the table, so the general test
  // below would refuse them too. Testing them first gives the reason instead of a mere list of
  // names.
  if (name == "iL0" || name == "vC0")
    throw py::value_error("the orbits do not depend on " + name + ": continue over another value");
  // The eight circuit values come first in the table, up to w.
  if (!id || static_cast<std::size_t>(*id) > static_cast<std::size_t>(Param::w))
    throw py::value_error("param takes one of L C R m1 m2 E1 F w, not " + Quoted(name));
  ContinuationSettings settings;
  settings.orbit = OrbitFrom(p, period, phase, transient, periods);
  // No order is asked of the two ends, unlike in SweepFrom: 0.58 to 0.56 is followed downwards.
  settings.from = RealFrom(start.value, "start");
  settings.to = RealFrom(end.value, "end");
  settings.maxStep = RealFrom(maxStep.value, "max_step");
  // RealFrom has refused infinities and NaN by now, so what is left to refuse is zero and the
  // negative numbers; neither can be the length of a longest step.
  if (!(settings.maxStep > 0.0L))
    throw py::value_error("max_step takes a number above 0, not " + Quoted(Text(maxStep.value)));
  const std::optional<CircuitState> first = GuessFrom(guess);
  // Declared outside the lambda so that the result outlives Solve. When there is no first orbit,
  // Solve raises NewtonError and the lines below are not reached.
  Branch branch;
  Solve(progress, [&](const RunControl& control) {
    branch = ContinueBranch(p, ParamOf(*id).member, first, settings, control);
  });
  // Converted before the test for an early stop, so a complete branch and the `partial` of a
  // BranchError have the same keys and types.
  py::dict d = BranchColumns(branch);
  // The text is empty when the branch reached its end. Otherwise it is the reason, and the message
  // places it at the last point's value, which needs a stopped branch to hold at least one point.
  if (!branch.stop.empty()) {
    py::dict attrs;
    attrs["partial"] = d;
    Raise("BranchError",
          "the branch ends at " + name + "=" + ValueText(branch.points.back().value) + ": " +
              branch.stop,
          attrs);
  }
  return d;
}

}  // namespace

void BindOrbitAnalyses(py::module_& m) {
  using py::arg;
  // No translator is registered for this class or the next one: their errors carry attributes,
  // which Raise sets and a plain translation of the message would not.
  static py::exception<OrbitNotFound> newton(m, "NewtonError", PyExc_ArithmeticError);
  newton.attr("__doc__") =
      "Newton's method did not reach the rounding level, with chua-sim's message (\"Newton did "
      "not converge: ...; last residual R\"); `residual` holds the last residual and "
      "`residuals` every one (numpy.longdouble).";
  // py::exception wants a C++ type as its argument, and BranchEnded serves as that type; nothing
  // is ever thrown as one.
  static py::exception<BranchEnded> branch(m, "BranchError", PyExc_ArithmeticError);
  branch.attr("__doc__") =
      "A branch that cannot be followed to the end of its range, with chua-sim's message "
      "(\"the branch ends at NAME=V: why\"); `partial` holds its rows and bifurcations so far.";
  // Defaults take the same way as given arguments: they become Python objects, the WholeArg and
  // RealArg casters accept them unread, and RealFrom or WholeFrom reads them later. So the default
  // max_step of 0.01 below is read from its text "0.01", as an 80-bit value and not as the rounded
  // 64-bit one.
  m.def("orbit", &Orbit, kOrbitDoc, arg("circuit"), arg("period"), py::kw_only(),
        arg("guess") = py::none(), arg("phase") = 0.0, arg("transient") = 200,
        arg("periods") = 100, arg("progress") = py::none());
  m.def("continue_branch", &ContinueBranchOf, kContinueDoc, arg("circuit"), arg("period"),
        arg("param"), arg("start"), arg("end"), py::kw_only(), arg("guess") = py::none(),
        arg("max_step") = 0.01, arg("phase") = 0.0, arg("transient") = 200, arg("periods") = 100,
        arg("progress") = py::none());
}

}  // namespace chua::python
