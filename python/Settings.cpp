/*
 * Turns arguments from Python into the settings structures of the analyses. Each function reads
 * its numbers with WholeFrom and RealFrom, which refuse wrong types and values that are not
 * finite, and then adds the limits of its own setting. Upper bounds are tested on the 64-bit
 * number before it is narrowed to int.
 */
#include "python/Settings.h"

#include <string>

#include "io/Quoted.h"
#include "model/Params.h"
#include "python/Values.h"

namespace py = pybind11;

namespace chua::python {

SectionSettings SectionFrom(const CircuitParams& p, Method method, const WholeArg& transient,
                            const WholeArg& periods, const RealArg& phase) {
  SectionSettings s;
  s.transient = WholeFrom(transient.value, "transient", 0);
  s.periods = WholeFrom(periods.value, "periods", 1);
  s.phase = RealFrom(phase.value, "phase");
  // SectionProblem answers with an empty text when the settings are acceptable for this circuit
  // and method, and otherwise with the message to raise.
  if (const std::string problem = SectionProblem(p, method, s); !problem.empty())
    throw py::value_error(problem);
  return s;
}

PeriodSettings PeriodFrom(const WholeArg& maxPeriod, const RealArg& tolerance) {
  PeriodSettings s;
  const std::uint64_t n = WholeFrom(maxPeriod.value, "max_period", 1);
  if (n > 1000000)
    throw py::value_error("max_period takes at most 1000000, not " + Quoted(Text(maxPeriod.value)));
  s.maxPeriod = static_cast<int>(n);
  s.tolerance = RealFrom(tolerance.value, "tolerance");
  // Zero is allowed and asks for exact equality at most; a NaN cannot arrive here, as RealFrom
  // refuses it.
  if (!(s.tolerance >= 0.0L))
    throw py::value_error("tolerance takes a number of at least 0, not " +
                          Quoted(Text(tolerance.value)));
  return s;
}

int ThreadsFrom(const WholeArg& threads) {
  const std::uint64_t n = WholeFrom(threads.value, "threads", 0);
  if (n > 4096)
    throw py::value_error("threads takes at most 4096, not " + Quoted(Text(threads.value)));
  return static_cast<int>(n);
}

Sweep SweepFrom(std::string_view what, const py::handle& name, const py::handle& values) {
  const std::string label(what);
  // The text is taken before the type is checked, so that the message can quote whatever was
  // given. The isinstance test below is still needed: another object may print as "F".
  const std::string text = Text(name);
  const std::optional<Param> id = ParamNamed(text);
  // The ten circuit values and the initial state come first in the table, up to vC0.
  if (!py::isinstance<py::str>(name) || !id ||
      static_cast<std::size_t>(*id) > static_cast<std::size_t>(Param::vC0))
    throw py::value_error(label + " takes one of L C R m1 m2 E1 F w iL0 vC0, not " + Quoted(text));
  if (!py::isinstance<py::sequence>(values) || py::isinstance<py::str>(values) ||
      py::len(values) != 3)
    throw py::type_error(label + " takes its values as (from, to, count)");
  const py::sequence v = py::reinterpret_borrow<py::sequence>(values);
  Sweep sweep;
  sweep.param = ParamOf(*id).member;
  sweep.from = RealFrom(v[0], label + " from");
  sweep.to = RealFrom(v[1], label + " to");
  sweep.count = WholeFrom(v[2], label + " count", 1);
  // Equal ends are accepted. Only a falling range is refused.
  if (sweep.from > sweep.to)
    throw py::value_error(label + " needs its first value at most its second, not " + Text(v[0]) +
                          " > " + Text(v[1]));
  if (!SweepFits(sweep))
    throw py::value_error(label + " steps beyond the largest number: from " + Text(v[0]) + " to " +
                          Text(v[1]) + " in " + Text(v[2]) + " values");
  return sweep;
}

}  // namespace chua::python
