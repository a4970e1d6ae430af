/*
 * Exposes the circuit's values to Python as a class whose attributes can be read but not assigned.
 * Construction, replace and read all pass their keywords through Assign, which writes them over a
 * starting set: the defaults, a copy of an existing circuit, or the values of a file. The
 * attributes, values and the repr walk the same table, kParams, so a value added there appears in
 * all three. Extended-precision results leave as long double scalars or arrays, since a Python
 * float would drop digits.
 */
#include <pybind11/complex.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <complex>
#include <string>

#include "io/CircuitFile.h"
#include "io/Quoted.h"
#include "io/RunCsv.h"
#include "model/Exact.h"
#include "model/Float48.h"
#include "model/Method.h"
#include "model/Params.h"
#include "model/TimeBase.h"
#include "model/Trapezoid.h"
#include "python/Bindings.h"
#include "python/Values.h"

namespace py = pybind11;

namespace chua::python {
namespace {

constexpr char kCircuitDoc[] = R"(The circuit and the run values of one run, each an 80-bit value.

Parameters
----------
**values
    Any of the fifteen values by the names ``chua-sim --set`` takes: the circuit
    L, C, R, m1, m2, E1, F, w, the initial state iL0, vC0, and the run settings
    vmax, imax, ciclos (source periods of a run), pontos (points per period of the
    Euler and exact runs), pct (points per period of the trapezoidal run). A value
    not given keeps the program's start-up value. Each is read as ``--set`` reads
    it: a str is its text; an int or float is the text Python prints for it (so
    ``F=0.6`` is ``--set F=0.6``, the 80-bit value nearest to 0.6); a
    numpy.longdouble is taken exactly.

Raises
------
TypeError
    For a name that is not one of the fifteen ("unknown parameter 'X'").
ValueError
    For a value that is no number ("'abc' is not a valid number"); infinities and
    NaN are refused as --set refuses them.

Examples
--------
>>> c = chua.Circuit(F="0.65", ciclos=200)
>>> c.F
0.65
>>> c.period
5.711986642890533161
)";

constexpr char kPeriodDoc[] = R"(The source period 2π/w, as numpy.longdouble.

Raises chua.ArithmeticFault when it faults (w = 0: division by zero).
)";

constexpr char kValuesDoc[] = R"(The fifteen values.

Returns
-------
dict
    Each value's name to its numpy.longdouble, in the order ``chua-sim info`` lists them.
)";

constexpr char kReplaceDoc[] = R"(A copy of the circuit with some values changed.

Parameters
----------
**values
    As for chua.Circuit.

Returns
-------
Circuit
)";

constexpr char kPiecesDoc[] = R"(The diode's three pieces as ``chua-sim info`` prints them.

Returns
-------
list of dict
    For the pieces "Lower", "Central" and "Upper", in that order, a dict with
    ``piece`` (the name), ``A``, ``M`` (2×2) and ``b`` (2) -- the prepared
    trapezoid system in its 6-byte coefficient format, as numpy.longdouble --
    ``eigenvalues`` (2, numpy.clongdouble) of the piece's matrix, and
    ``equilibrium``: the unforced circuit's equilibrium (iL, vC) as a
    numpy.longdouble array when it lies in that piece, else None.

Raises
------
chua.ArithmeticFault
    When preparing the pieces faults.
)";

constexpr char kReadDoc[] =
    R"(The circuit of a circuit file, as ``chua-sim --circuit FILE`` reads it.

Parameters
----------
path : str or os.PathLike
    A circuit file: its ten values (L C R m1 m2 E1 F iL0 vC0 w) replace the start-up ones.
**values
    Applied on top of the file's values, as --set is on top of --circuit.

Returns
-------
Circuit

Raises
------
chua.FileError
    An OSError with chua-sim's message ("File not found", "Invalid numeric input", ...).
TypeError, ValueError
    As for chua.Circuit.
)";

// Changes p in place, one keyword after another, so a bad third value leaves the first two already
// written. Callers pass a local object that is dropped when this throws, so a half-changed circuit
// does not reach Python.
void Assign(CircuitParams& p, const py::kwargs& values) {
  for (const auto& [key, value] : values) {
    const std::string name = py::str(key);
    const std::optional<Param> id = ParamNamed(name);
    // An unknown name is a TypeError, as Python itself raises for an unexpected keyword, while a
    // bad value is left to RealFrom.
    if (!id) throw py::type_error("unknown parameter " + Quoted(name));
    ValueOf(p, *id) = RealFrom(value, name);
  }
}

py::array_t<long double> Matrix(const Float48Matrix& m) {
  py::array_t<long double> array({2, 2});
  // The unchecked view verifies the number of dimensions once and then skips bounds checks, so the
  // loops must stay within the 2 × 2 shape made above.
  auto cell = array.mutable_unchecked<2>();
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) cell(r, c) = FromFloat48(m[r][c]);
  return array;
}

py::list Pieces(const CircuitParams& p) {
  // The trapezoid systems are prepared for the trapezoidal run's time base.
  const TrapezoidSolver solver = PrepareTrapezoid(p, MethodTimeBase(p, Method::trapezoid));
  // The position s is shared by this list, the prepared systems and SpectrumOf, so the three must
  // keep the same order: s = 1 is "Central" in each.
  const char* names[] = {"Lower", "Central", "Upper"};
  py::list pieces;
  for (int s = 0; s < 3; ++s) {
    const SegmentSystem& sys = solver.systems[s];
    // Worked out from the circuit's own values, not from the prepared system, so the eigenvalues
    // and the equilibrium do not come from the 6-byte coefficients shown beside them.
    const PieceSpectrum spectrum = SpectrumOf(p, s);
    py::dict piece;
    piece["piece"] = names[s];
    piece["A"] = Matrix(sys.A);
    piece["b"] = LongArray({FromFloat48(sys.b[0]), FromFloat48(sys.b[1])});
    piece["M"] = Matrix(sys.M);
    py::array_t<std::complex<long double>> eigenvalues(2);
    for (int i = 0; i < 2; ++i)
      eigenvalues.mutable_at(i) = std::complex<long double>(spectrum.re[i], spectrum.im[i]);
    piece["eigenvalues"] = eigenvalues;
    // The coordinates are read only when the piece holds its equilibrium; otherwise the key is
    // still present, with None.
    piece["equilibrium"] =
        spectrum.hasEquilibrium ? py::object(LongArray({spectrum.iL, spectrum.vC})) : py::none();
    pieces.append(piece);
  }
  return pieces;
}

std::string Repr(const CircuitParams& p) {
  std::string text = "chua.Circuit(";
  // Values are written in quotes so that text pasted back into Python is read as text; a bare
  // literal would first become a double and lose digits beyond its precision.
  for (const ParamInfo& param : kParams) {
    // The separator is left out for L alone, which works because L leads the table. If another
    // value came first, the text would open with a stray comma.
    if (param.id != Param::L) text += ", ";
    text += std::string(param.name) + "='" + ValueText(p.*param.member) + "'";
  }
  return text + ")";
}

}  // namespace

// Registering CircuitParams here is what lets the analysis functions accept a chua.Circuit as
// their first argument.
void BindCircuit(py::module_& m) {
  py::class_<CircuitParams> circuit(m, "Circuit", kCircuitDoc);
  circuit.def(py::init([](const py::kwargs& values) {
    CircuitParams p;
    Assign(p, values);
    return p;
  }));
  // The lambda captures the pointer to member by value, so each property keeps its own field after
  // the loop has moved on. The name and the doc string are temporaries, which is enough because
  // pybind11 copies the text during the call.
  for (const ParamInfo& param : kParams) {
    const auto member = param.member;
    circuit.def_property_readonly(
        std::string(param.name).c_str(),
        [member](const CircuitParams& p) { return LongScalar(p.*member); },
        ("The value " + std::string(param.name) + " as numpy.longdouble.").c_str());
  }
  circuit.def_property_readonly(
      "period", [](const CircuitParams& p) { return LongScalar(SourcePeriod(p)); }, kPeriodDoc);
  circuit.def(
      "values",
      [](const CircuitParams& p) {
        // A Python dict keeps insertion order, so the table's order is the order the caller sees.
        py::dict values;
        for (const ParamInfo& param : kParams)
          values[py::str(std::string(param.name))] = LongScalar(p.*param.member);
        return values;
      },
      kValuesDoc);
  circuit.def(
      "replace",
      [](const CircuitParams& p, const py::kwargs& values) {
        // The copy is what keeps the original intact: other Python references to the same circuit
        // go on seeing the old values.
        CircuitParams changed = p;
        Assign(changed, values);
        return changed;
      },
      kReplaceDoc);
  circuit.def_static(
      "read",
      [](const py::object& path, const py::kwargs& values) {
        // os.fspath accepts a str or a path object and raises TypeError for others, where a plain
        // str() would turn any object into a file name.
        const std::string name = py::str(py::module_::import("os").attr("fspath")(path));
        CircuitParams p;
        // Later steps win: start-up values, then the file's, then the keywords. A file with F =
        // 0.6 read with F="0.65" gives 0.65, and a value in neither place keeps its start-up
        // setting.
        SetCircuitFileValues(p, ReadCircuitFile(name));
        Assign(p, values);
        return p;
      },
      kReadDoc, py::arg("path"));
  circuit.def("pieces", &Pieces, kPiecesDoc);
  circuit.def("__repr__", &Repr);
}

}  // namespace chua::python
