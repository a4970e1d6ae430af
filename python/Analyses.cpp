/*
 * Runs the circuit, samples its stroboscopic section and estimates its Lyapunov exponents for
 * Python callers, handing the results back as dicts of numpy values. Each entry point first turns
 * its Python arguments into settings, then works inside Compute, which supplies the RunControl,
 * and builds the dict once that has returned. The run and the section share KeepRows, which
 * gathers rows as they arrive so that a fault can still deliver those before it. The Lyapunov
 * analysis instead fills a single result that carries its fault as text. BindAnalyses gives the
 * three their Python names and defaults.
 */
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <functional>
#include <optional>
#include <string>

#include "analysis/Orbit.h"
#include "analysis/OrbitDiagram.h"
#include "io/RunCsv.h"
#include "model/FloatError.h"
#include "python/Bindings.h"
#include "python/Compute.h"
#include "python/Settings.h"
#include "python/Values.h"

namespace py = pybind11;

namespace chua::python {
namespace {

constexpr char kRunDoc[] =
    R"(Runs the circuit from its initial state to the end time, as ``chua-sim run``.

Parameters
----------
circuit : chua.Circuit
method : {"euler", "trapezoid", "exact"}
    The integration method; the exact solution gives its states on the Euler grid.
every : int
    Keep step 0, every N-th step and the final step (at least 1).
progress : callable, optional
    Called now and then on the calling thread as ``progress(done, total)``, in steps.

Returns
-------
dict of numpy arrays
    ``step`` (uint64) and ``t``, ``iL``, ``vC``, ``vin`` (numpy.longdouble): the rows of
    ``chua-sim run --method METHOD --every N``, value for value.

Raises
------
chua.ArithmeticFault
    When the run faults; its ``partial`` attribute holds the rows up to the fault.
chua.SetupError
    When the run could never end.
KeyboardInterrupt
    On Ctrl-C, within a fraction of a second.
)";

constexpr char kSectionDoc[] = R"(The stroboscopic section, as ``chua-sim section``.

After `transient` source periods, the states at t = phase/w + (transient + k)·T for
k = 0 .. periods − 1, T = 2π/w. The exact method samples at these times exactly; with
euler and trapezoid the samples are the grid states every (points − 1) steps and the
phase is rounded to the nearest step.

Parameters
----------
circuit : chua.Circuit
method : {"exact", "euler", "trapezoid"}
transient : int
    Transient periods, not sampled.
periods : int
    Samples, at least 1.
phase : number or str
    In [0, 2π), read as circuit values are.
progress : callable, optional
    ``progress(done, total)`` in source periods, on the calling thread.

Returns
-------
dict of numpy arrays
    ``k`` (uint64), ``t``, ``iL``, ``vC`` (numpy.longdouble): the CSV's columns.

Raises
------
ValueError
    For settings that give no section (the message of ``chua-sim section``).
chua.ArithmeticFault
    When the run faults; ``partial`` holds the samples before the fault.
KeyboardInterrupt
    On Ctrl-C.
)";

constexpr char kLyapunovDoc[] =
    R"(The two Lyapunov exponents and the section's period, as ``chua-sim lyapunov``.

From the method's tangent map, re-orthonormalised once per source period over
`periods` periods after `transient` periods.

Parameters
----------
circuit : chua.Circuit
method : {"exact", "euler", "trapezoid"}
transient, periods : int
max_period : int
    The largest period looked for, 1 to 1000000.
tolerance : number or str
    Relative to the section's size, at least 0.
progress : callable, optional
    ``progress(done, total)`` in source periods.

Returns
-------
dict
    ``lambda1``, ``lambda2`` (per unit time), ``error`` (the 95% half-width of
    lambda1 from 20 batch means), all numpy.longdouble, NaN when too few periods;
    ``period``: an int, or None when the section shows none.

Raises
------
ValueError, chua.ArithmeticFault, KeyboardInterrupt
    As for chua.section.
)";

// The fault's exception with what was computed before it as its `partial`.
[[noreturn]] void RaiseFault(const FloatError& fault, py::dict partial) {
  // The class is looked up by name in the `chua` module at the moment of raising, so the module
  // must expose it under exactly this name. An instance is built here, rather than just a message
  // set, because `partial` has to be attached before Python sees the exception.
  const py::object type = py::module_::import("chua").attr("ArithmeticFault");
  py::object error = type(fault.what());
  error.attr("partial") = std::move(partial);
  // The error must be pending in the interpreter before the throw: error_already_set picks it up
  // from there. PyErr_SetObject takes its own references, so the local objects may go.
  PyErr_SetObject(type.ptr(), error.ptr());
  throw py::error_already_set();
}

// States with their step or sample number: the rows of `run` and `section`.
struct NumberedStates {
  // numbers[i] belongs to the i-th state added; Add is the place where both grow, which keeps the
  // columns equally long.
  std::vector<std::uint64_t> numbers;
  StateColumns states;

  void Add(std::uint64_t n, const CircuitState& s) {
    numbers.push_back(n);
    states.Add(s);
  }
  // `number` is the key of the counting column, "step" for a run and "k" for a section. The
  // section leaves `vin` out.
  py::dict Columns(const char* number, bool withVin) const {
    py::dict d;
    d[number] = CountArray(numbers);
    d["t"] = LongArray(states.t);
    d["iL"] = LongArray(states.iL);
    d["vC"] = LongArray(states.vC);
    if (withVin) d["vin"] = LongArray(states.vin);
    return d;
  }
};

// The rows `work` keeps, as columns; a fault raises ArithmeticFault with the rows before it.
py::dict KeepRows(const py::object& progress, const char* number, bool withVin,
                  const std::function<void(const RunControl&, NumberedStates&)>& work) {
  // Declared outside the try, so the rows added before a fault are still there for the handler.
  NumberedStates rows;
  try {
    Compute(progress, [&](const RunControl& control) { work(control, rows); });
  } catch (const FloatError& fault) {
    // RaiseFault never returns, so the return below is reached just by work that completed.
    // Exceptions other than FloatError pass through without rows.
    RaiseFault(fault, rows.Columns(number, withVin));
  }
  return rows.Columns(number, withVin);
}

// The method name and `every` are checked before any computing starts. With every = 3, a run of 10
// steps keeps steps 0, 3, 6, 9 and 10.
py::dict Run(const CircuitParams& p, const std::string& methodName, const WholeArg& every,
             const py::object& progress) {
  const Method method = MethodFrom(methodName);
  const std::uint64_t n = WholeFrom(every.value, "every", 1);
  return KeepRows(progress, "step", true, [&](const RunControl& control, NumberedStates& rows) {
    // The lambdas capture by reference, which holds because KeepRows finishes the work before it
    // returns.
    KeepRunStates(p, method, n, control,
                  [&](std::uint64_t step, const CircuitState& s) { rows.Add(step, s); });
  });
}

py::dict Section(const CircuitParams& p, const std::string& methodName, const WholeArg& transient,
                 const WholeArg& periods, const RealArg& phase, const py::object& progress) {
  const Method method = MethodFrom(methodName);
  const SectionSettings settings = SectionFrom(p, method, transient, periods, phase);
  return KeepRows(progress, "k", false, [&](const RunControl& control, NumberedStates& rows) {
    // Progress counts source periods here, not steps, and the total is set before the orbit
    // starts. The pointer can be null, hence the test.
    if (control.progress) control.progress->SetTotal(OrbitPeriods(settings));
    RunOrbit(p, method, settings, false, control,
             [&](std::uint64_t k, const CircuitState& s) { rows.Add(k, s); });
  });
}

py::dict Lyapunov(const CircuitParams& p, const std::string& methodName, const WholeArg& transient,
                  const WholeArg& periods, const WholeArg& maxPeriod, const RealArg& tolerance,
                  const py::object& progress) {
  const Method method = MethodFrom(methodName);
  // This analysis takes no phase from the caller, so the section settings are built with phase 0,
  // the same value that `section` has by default.
  const SectionSettings section =
      SectionFrom(p, method, transient, periods, RealArg{py::float_(0.0)});
  const PeriodSettings period = PeriodFrom(maxPeriod, tolerance);
  // Filled inside the lambda and read after Compute returns; if Compute throws, the reads below
  // are never reached.
  std::optional<CircuitResult> value;
  Compute(progress, [&](const RunControl& control) {
    if (control.progress) control.progress->SetTotal(OrbitPeriods(section));
    value = AnalyseCircuit(p, method, section, period, control, nullptr, kPeriodTail);
  });
  // A fault arrives here as text in the result, not as a FloatError, so it is turned into a Python
  // exception by hand.
  if (!value->fault.empty()) {
    // The comparison picks the class: text that comes back unchanged raises ArithmeticFault,
    // reworded text raises SetupError. The message is `text` in both cases.
    const std::string text = CommandLineText(value->fault);
    // A refused set-up is the fault that the command line words its own way.
    const char* kind = text != value->fault ? "SetupError" : "ArithmeticFault";
    PyErr_SetString(py::module_::import("chua").attr(kind).ptr(), text.c_str());
    throw py::error_already_set();
  }
  py::dict d;
  d["lambda1"] = LongScalar(value->exponents.lambda1);
  d["lambda2"] = LongScalar(value->exponents.lambda2);
  d["error"] = LongScalar(value->exponents.halfWidth);
  // Wrapping the int in py::object gives both arms of the conditional a common type.
  d["period"] = value->period ? py::object(py::int_(*value->period)) : py::none();
  return d;
}

}  // namespace

void BindAnalyses(py::module_& m) {
  using py::arg;
  // pybind11 pairs these names with the C++ parameters by position, so their order must follow the
  // function's. Whatever comes after kw_only must be named by the caller: run(c, "exact",
  // every=10) works, run(c, "exact", 10) raises TypeError.
  m.def("run", &Run, kRunDoc, arg("circuit"), arg("method") = "euler", py::kw_only(),
        arg("every") = 1, arg("progress") = py::none());
  m.def("section", &Section, kSectionDoc, arg("circuit"), arg("method") = "exact", py::kw_only(),
        arg("transient") = 200, arg("periods") = 100, arg("phase") = 0.0,
        arg("progress") = py::none());
  // Defaults are stored as Python objects and converted like passed values, so 1e-6 reaches
  // PeriodFrom just as a caller's own tolerance would.
  m.def("lyapunov", &Lyapunov, kLyapunovDoc, arg("circuit"), arg("method") = "exact", py::kw_only(),
        arg("transient") = 200, arg("periods") = 100, arg("max_period") = 32,
        arg("tolerance") = 1e-6, arg("progress") = py::none());
}

}  // namespace chua::python
