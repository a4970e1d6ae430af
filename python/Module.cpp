/*
 * Builds the Python extension module chua: documentation and version first, then the exception
 * classes that C++ errors turn into, then the bound functions. The five Bind calls all fill the
 * same module object, and the classes registered here are the ones their errors reach Python as.
 * BindOrbitAnalyses adds two more classes of its own.
 */
#include <pybind11/pybind11.h>

#include <cfloat>

#include "io/FileError.h"
#include "model/FloatError.h"
#include "model/Version.h"
#include "python/Bindings.h"

namespace py = pybind11;

// The results are bit-exact only in the x87 80-bit format, which numpy.longdouble is here.
static_assert(LDBL_MANT_DIG == 64);

PYBIND11_MODULE(chua, m) {
  m.doc() = R"(The simulator of the non-autonomous Chua circuit, from Python.

The same computations as chua-sim, in 80-bit long double: a chua.Circuit holds the
values, and run, section, lyapunov, bifurcation, plane, orbit, continue_branch,
attractors and basins return numpy arrays (numpy.longdouble for the 80-bit values) equal
to the commands' output to the bit.
Every computation runs with the GIL released; Ctrl-C stops it with KeyboardInterrupt.
)";
  m.attr("__version__") = chua::kVersion;
  auto fault =
      py::register_exception<chua::FloatError>(m, "ArithmeticFault", PyExc_ArithmeticError);
  fault.attr("__doc__") =
      "An arithmetic fault that ended a computation, with chua-sim's message "
      "(\"Floating point overflow\", ...).";
  // A refused set-up speaks the command line's English, as chua-sim's messages do.
  static py::exception<chua::SetupError> setup(m, "SetupError", PyExc_ValueError);
  setup.attr("__doc__") =
      "A run refused before it starts (one that could never end, a circuit the exact solution "
      "cannot follow), with chua-sim's message.";
  // Written out by hand because the message passes through CommandLineText first. pybind11 stores
  // a translator as a plain function pointer, so the lambda can capture nothing and `setup` has to
  // be static. An exception of another type leaves this function again, and pybind11 then tries
  // the next translator.
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const chua::SetupError& e) {
      setup(chua::CommandLineText(e.what()).c_str());
    }
  });
  auto file = py::register_exception<chua::FileError>(m, "FileError", PyExc_OSError);
  file.attr("__doc__") =
      "A file that cannot be read, with chua-sim's message (\"File not found\", ...).";
  chua::python::BindCircuit(m);
  chua::python::BindAnalyses(m);
  chua::python::BindMapAnalyses(m);
  chua::python::BindOrbitAnalyses(m);
  chua::python::BindAttractorAnalyses(m);
}
