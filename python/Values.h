#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/CircuitParams.h"
#include "model/Method.h"

namespace chua::python {

// A number given from Python as an 80-bit value, read as --set reads its text: a str is that
// text; an int or a float is the text Python prints for it (so 0.6 is the 80-bit value nearest
// to 0.6, as `--set F=0.6` gives, not the 64-bit float's value); a numpy.longdouble is taken
// as it is. A text that is no number, or a value that is not finite, raises ValueError with
// the message of --set; another type raises TypeError naming `name`.
long double RealFrom(const pybind11::handle& value, std::string_view name);

// What Python's str() gives for `value`.
std::string Text(const pybind11::handle& value);

// A whole number of at least `least`; otherwise ValueError "NAME takes a whole number of at
// least LEAST, not 'VALUE'".
std::uint64_t WholeFrom(const pybind11::handle& value, std::string_view name, std::uint64_t least);

// The method named `name` ("euler", "trapezoid" or "exact"); ValueError otherwise.
Method MethodFrom(std::string_view name);

// A numpy.longdouble holding `value` exactly.
pybind11::object LongScalar(long double value);

// A one-dimensional array of the values, numpy.longdouble or numpy.uint64.
pybind11::array_t<long double> LongArray(const std::vector<long double>& values);
pybind11::array_t<std::uint64_t> CountArray(const std::vector<std::uint64_t>& values);

// The columns of a run or a section: the states' times, currents, voltages and source voltages.
struct StateColumns {
  std::vector<long double> t, iL, vC, vin;
  void Add(const CircuitState& s);
};

// Arguments read later by WholeFrom and RealFrom, with the Python type in the signatures that
// help() shows.
struct WholeArg {
  pybind11::object value;
};
struct RealArg {
  pybind11::object value;
};

}  // namespace chua::python

namespace pybind11::detail {

template <>
struct type_caster<chua::python::WholeArg> {
  PYBIND11_TYPE_CASTER(chua::python::WholeArg, const_name("int"));
  bool load(handle source, bool) {
    value.value = reinterpret_borrow<object>(source);
    return true;
  }
};

template <>
struct type_caster<chua::python::RealArg> {
  PYBIND11_TYPE_CASTER(chua::python::RealArg, const_name("float | str"));
  bool load(handle source, bool) {
    value.value = reinterpret_borrow<object>(source);
    return true;
  }
};

}  // namespace pybind11::detail
