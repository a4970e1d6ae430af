#pragma once

#include <pybind11/pybind11.h>

namespace chua::python {

// The parts of the module, each adding its classes and functions to `m`.
void BindCircuit(pybind11::module_& m);
void BindAnalyses(pybind11::module_& m);
void BindMapAnalyses(pybind11::module_& m);
void BindOrbitAnalyses(pybind11::module_& m);
void BindAttractorAnalyses(pybind11::module_& m);

}  // namespace chua::python
