/*
 * Converts single values between Python and C++ without passing 80-bit numbers through a 64-bit
 * float. Inwards, RealFrom and WholeFrom check the type in a fixed order and read most numbers
 * from their text; outwards, LongScalar and the array functions write into numpy's own storage.
 */
#include "python/Values.h"

#include <cmath>
#include <optional>
#include <string>

#include "io/Quoted.h"
#include "model/NumberText.h"

namespace py = pybind11;

namespace chua::python {
namespace {

[[noreturn]] void NotANumber(const std::string& text) {
  throw py::value_error(Quoted(text) + " is not a valid number");
}

}  // namespace

std::string Text(const py::handle& value) { return py::str(value); }

long double RealFrom(const py::handle& value, std::string_view name) {
  const py::module_ numpy = py::module_::import("numpy");
  // This test comes first because a numpy.longdouble also has __float__, and the branch for floats
  // below would round it to 64 bits.
  if (py::isinstance(value, numpy.attr("longdouble"))) {
    const auto array = py::array_t<long double, py::array::forcecast>::ensure(value);
    const long double v = *array.data();
    if (!std::isfinite(v)) NotANumber(Text(value));
    return v;
  }
  std::string text;
  if (py::isinstance<py::str>(value)) {
    text = value.cast<std::string>();
  } else if (py::isinstance<py::bool_>(value) || py::isinstance(value, numpy.attr("bool_"))) {
    throw py::type_error(std::string(name) + " takes a number, not a bool");
  } else if (py::hasattr(value, "__index__")) {
    // A whole number goes by its decimal text, so one beyond 2^53 keeps digits that a 64-bit float
    // would lose.
    text = py::str(py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr())));
  } else if (py::hasattr(value, "__float__")) {
    text = py::repr(py::float_(py::reinterpret_borrow<py::object>(value)));
  } else {
    throw py::type_error(std::string(name) + " takes a number or its text, not " +
                         std::string(py::str(value.get_type().attr("__name__"))));
  }
  const std::optional<long double> parsed = ParseReal(text);
  if (!parsed || !std::isfinite(*parsed)) NotANumber(text);
  return *parsed;
}

std::uint64_t WholeFrom(const py::handle& value, std::string_view name, std::uint64_t least) {
  const std::string text = py::str(value);
  auto refuse = [&]() -> std::uint64_t {
    throw py::value_error(std::string(name) + " takes a whole number of at least " +
                          std::to_string(least) + ", not " + Quoted(text));
  };
  // Python's bool has __index__ and True would count as 1, so it is refused by type. A float such
  // as 2.0 and the text "2" have no __index__ and are refused as well.
  if (py::isinstance<py::bool_>(value) || !py::hasattr(value, "__index__")) return refuse();
  const py::int_ whole = py::reinterpret_steal<py::int_>(PyNumber_Index(value.ptr()));
  // Compared as Python integers, which have no size limit: -1 and 2^64 are caught here, before the
  // cast to 64 bits.
  if (whole < py::int_(least) || whole > py::int_(UINT64_MAX)) return refuse();
  return whole.cast<std::uint64_t>();
}

Method MethodFrom(std::string_view name) {
  if (const std::optional<Method> method = MethodNamed(name)) return *method;
  std::string names;
  for (std::size_t i = 0; i < kMethodCount; ++i) {
    // The last name is joined with " or " and those between with a comma, as in "a, b or c".
    if (i > 0) names += i + 1 == kMethodCount ? " or " : ", ";
    names += kMethods[i].name;
  }
  throw py::value_error("method takes " + names + ", not " + Quoted(name));
}

py::object LongScalar(long double value) {
  // An array without dimensions holds one value, and indexing it with the empty tuple gives
  // numpy's scalar. pybind11's own conversion of a long double would make a 64-bit Python float.
  py::array_t<long double> array(std::vector<py::ssize_t>{});
  *array.mutable_data() = value;
  return array[py::tuple()];
}

py::array_t<long double> LongArray(const std::vector<long double>& values) {
  py::array_t<long double> array(static_cast<py::ssize_t>(values.size()));
  std::copy(values.begin(), values.end(), array.mutable_data());
  return array;
}

py::array_t<std::uint64_t> CountArray(const std::vector<std::uint64_t>& values) {
  py::array_t<std::uint64_t> array(static_cast<py::ssize_t>(values.size()));
  std::copy(values.begin(), values.end(), array.mutable_data());
  return array;
}

// One value goes to each column per call, so the four stay equally long.
void StateColumns::Add(const CircuitState& s) {
  t.push_back(s.t);
  iL.push_back(s.iL);
  vC.push_back(s.vC);
  vin.push_back(s.vin);
}

}  // namespace chua::python
