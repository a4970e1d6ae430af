"""The chua module against chua-sim: the same values to the bit, the same messages."""
import os
import pydoc
import subprocess
import sys

import numpy as np
import pytest

import chua
from conftest import csv, g21, period_text


def test_longdouble_is_the_80_bit_format():
    assert np.finfo(np.longdouble).nmant == 63


def test_version_is_chua_sims(sim):
    out, _ = sim("--version")
    assert out.splitlines()[0] == f"chua-sim {chua.__version__}"


def test_import_loads_no_qt():
    probe = "import chua; print(open('/proc/self/maps').read())"
    maps = subprocess.run([sys.executable, "-c", probe], capture_output=True, text=True,
                          check=True, env=os.environ).stdout
    assert "chua.cpython" in maps
    assert "libQt" not in maps


# g21 is the claim's yardstick: it must write what "%.21Lg" writes (glibc's texts here).
@pytest.mark.parametrize("value,expected", [
    ("0.6", "0.600000000000000000022"),
    ("-1.30533270983103363652e+3993", "-1.30533270983103363652e+3993"),
    ("1e21", "1e+21"),
    ("123456789012345678901", "123456789012345678904"),
    ("99999999999999999999.5", "100000000000000000000"),
    ("0.0001", "0.000100000000000000000001"),
    ("0.00001", "9.99999999999999999995e-06"),
    ("2", "2"),
    ("-0.0", "-0"),
], ids=["fraction", "huge", "e21", "21-digit-integer", "rounds-to-21-digits", "small-fixed",
        "small-sci", "two", "negative-zero"])
def test_g21_writes_as_printf(value, expected):
    assert g21(np.longdouble(value)) == expected


SETS = {"F": "0.65", "ciclos": "3", "pontos": "2001", "pct": "501"}


def set_args(values):
    return [a for name, v in values.items() for a in ("--set", f"{name}={v}")]


# Each row: chua-sim's arguments after the command and the module's keyword arguments.
RUN_ROWS = {
    "euler-every-7": (["--method", "euler", "--every", "7"], {"method": "euler", "every": 7}),
    "trapezoid": (["--method", "trapezoid"], {"method": "trapezoid"}),
    "exact-every-100": (["--method", "exact", "--every", "100"], {"method": "exact", "every": 100}),
}


@pytest.mark.parametrize("row", RUN_ROWS.values(), ids=RUN_ROWS.keys())
def test_run_equals_chua_sim(sim, row):
    args, kwargs = row
    out, _ = sim("run", *args, *set_args(SETS))
    r = chua.run(chua.Circuit(**SETS), **kwargs)
    assert all(r[c].dtype == np.longdouble for c in ("t", "iL", "vC", "vin"))
    assert csv("step,t,iL,vC,vin", r["step"], r["t"], r["iL"], r["vC"], r["vin"]) == out


SECTION_ROWS = {
    "exact": (["--transient", "20", "--periods", "30"], {"transient": 20, "periods": 30}),
    "exact-phase": (["--transient", "5", "--periods", "10", "--phase", "1.5"],
                    {"transient": 5, "periods": 10, "phase": 1.5}),
    "euler": (["--method", "euler", "--transient", "5", "--periods", "10"],
              {"method": "euler", "transient": 5, "periods": 10}),
    "trapezoid-phase": (["--method", "trapezoid", "--transient", "5", "--periods", "10",
                         "--phase", "3"],
                        {"method": "trapezoid", "transient": 5, "periods": 10, "phase": "3"}),
}


@pytest.mark.parametrize("row", SECTION_ROWS.values(), ids=SECTION_ROWS.keys())
def test_section_equals_chua_sim(sim, row):
    args, kwargs = row
    out, _ = sim("section", *args, *set_args(SETS))
    s = chua.section(chua.Circuit(**SETS), **kwargs)
    assert csv("k,t,iL,vC", s["k"], s["t"], s["iL"], s["vC"]) == out


LYAPUNOV_ROWS = {
    "exact": (["--transient", "20", "--periods", "60"], {"transient": 20, "periods": 60}),
    "euler-period": (["--method", "euler", "--transient", "10", "--periods", "40",
                      "--max-period", "4", "--tolerance", "1e-3"],
                     {"method": "euler", "transient": 10, "periods": 40, "max_period": 4,
                      "tolerance": "1e-3"}),
    "too-few-periods": (["--periods", "1"], {"periods": 1}),
}


@pytest.mark.parametrize("row", LYAPUNOV_ROWS.values(), ids=LYAPUNOV_ROWS.keys())
def test_lyapunov_equals_chua_sim(sim, row):
    args, kwargs = row
    out, _ = sim("lyapunov", *args, *set_args(SETS))
    e = chua.lyapunov(chua.Circuit(**SETS), **kwargs)
    period = "none" if e["period"] is None else str(e["period"])
    mine = (f"lambda1 {g21(e['lambda1'])}\nlambda2 {g21(e['lambda2'])}\n"
            f"error {g21(e['error'])}\nperiod {period}\n")
    assert mine == out


# Each row: chua-sim's arguments, the module's, and chua-sim's exit status (1: a value faulted).
BIFURCATION_ROWS = {
    "F": (["--param", "F", "--from", "0.5", "--to", "0.7", "--count", "5"],
          {"param": "F", "values": (0.5, 0.7, 5)}, 0),
    "w-follow": (["--param", "w", "--from", "1", "--to", "1.2", "--count", "4", "--follow"],
                 {"param": "w", "values": ("1", "1.2", 4), "follow": True}, 0),
    "R-threads-euler": (["--param", "R", "--from", "1.8", "--to", "1.9", "--count", "3",
                         "--threads", "2", "--method", "euler"],
                        {"param": "R", "values": (1.8, 1.9, 3), "threads": 2,
                         "method": "euler"}, 0),
    "faulting-value": (["--param", "R", "--from", "-1e4000", "--to", "1", "--count", "2"],
                       {"param": "R", "values": ("-1e4000", 1, 2)}, 1),
}


@pytest.mark.parametrize("row", BIFURCATION_ROWS.values(), ids=BIFURCATION_ROWS.keys())
def test_bifurcation_equals_chua_sim(sim, tmp_path, row):
    args, kwargs, status = row
    summary_file = tmp_path / "summary.csv"
    out, messages = sim("bifurcation", *args, "--transient", "10", "--periods", "8",
                        "--summary", str(summary_file), *set_args(SETS), status=status)
    d = chua.bifurcation(chua.Circuit(**SETS), **kwargs, transient=10, periods=8)
    assert csv("value,k,iL,vC", d["value"], d["k"], d["iL"], d["vC"]) == out
    s = d["summary"]
    periods = [period_text(p, f) for p, f in zip(s["period"], s["fault"])]
    assert csv("value,period,lambda1,lambda2", s["value"], periods, s["lambda1"],
               s["lambda2"]) == summary_file.read_text()
    assert any(s["fault"]) == (status == 1)
    name = kwargs["param"]
    assert messages == "".join(f"chua-sim: {name}={g21(v)}: {f}\n"
                               for v, f in zip(s["value"], s["fault"]) if f)


PLANE_ROWS = {
    "F-w": (["--x", "F", "0.5", "0.7", "3", "--y", "w", "1", "1.2", "2"],
            {"x": ("F", (0.5, 0.7, 3)), "y": ("w", (1, 1.2, 2))}),
    "R-C-lyapunov-threads": (["--x", "R", "1.8", "1.9", "2", "--y", "C", "0.3", "0.4", "2",
                              "--measure", "lyapunov", "--threads", "3"],
                             {"x": ("R", (1.8, 1.9, 2)), "y": ("C", (0.3, 0.4, 2)),
                              "measure": "lyapunov", "threads": 3}),
}


@pytest.mark.parametrize("row", PLANE_ROWS.values(), ids=PLANE_ROWS.keys())
def test_plane_equals_chua_sim(sim, row):
    args, kwargs = row
    out, _ = sim("plane", *args, "--transient", "10", "--periods", "20", *set_args(SETS))
    p = chua.plane(chua.Circuit(**SETS), **kwargs, transient=10, periods=20)
    periods = [period_text(v, f) for v, f in zip(p["period"], p["fault"])]
    assert csv("x,y,period,lambda1", p["x"], p["y"], periods, p["lambda1"]) == out
    nx, ny = kwargs["x"][1][2], kwargs["y"][1][2]
    measure = p["lambda1"] if kwargs.get("measure") == "lyapunov" else p["period"]
    assert p["grid"].shape == (ny, nx)
    assert np.array_equal(p["grid"].ravel(), measure, equal_nan=True)


def test_pieces_and_period_equal_info(sim):
    values = {"F": "0.65", "m1": "0.9", "E1": "1.5", "pct": "700"}
    out, _ = sim("info", *set_args(values))
    lines = {}
    for line in out.splitlines():
        words = line.split()
        key = " ".join(words[:2]) if words[0] in ("Lower", "Central", "Upper") else words[0]
        lines[key] = words[-1]
    c = chua.Circuit(**values)
    assert g21(c.period) == lines["period"]
    for p in c.pieces():
        name = p["piece"]
        for m in ("A", "M"):
            for r in range(2):
                for k in range(2):
                    assert g21(p[m][r, k]) == lines[f"{name} {m}{r + 1}{k + 1}"]
        assert [g21(v) for v in p["b"]] == [lines[f"{name} b1"], lines[f"{name} b2"]]
        for i, eigenvalue in enumerate(p["eigenvalues"], start=1):
            assert g21(eigenvalue.real) == lines[f"{name} eigenvalue{i}_re"]
            assert g21(eigenvalue.imag) == lines[f"{name} eigenvalue{i}_im"]
        if p["equilibrium"] is None:
            assert f"{name} equilibrium_iL" not in lines
        else:
            assert [g21(v) for v in p["equilibrium"]] == [lines[f"{name} equilibrium_iL"],
                                                          lines[f"{name} equilibrium_vC"]]


def test_values_are_read_as_set_reads_them():
    c = chua.Circuit(F=0.6, C="0.37", w=np.longdouble("1.1"), ciclos=7)
    assert c.F == np.longdouble("0.6") != np.longdouble(0.6)
    assert c.C == chua.Circuit().C and c.w == chua.Circuit().w
    assert c.ciclos == 7 and c.L == 1
    assert c.replace(L=2).L == 2 and c.replace(L=2).F == c.F
    assert list(c.values()) == ["L", "C", "R", "m1", "m2", "E1", "F", "w", "iL0", "vC0",
                                "vmax", "imax", "ciclos", "pontos", "pct"]


def test_a_circuit_file_is_read_as_circuit_reads_it(sim):
    example = os.path.join(os.environ["CHUA_SOURCE_DIR"], "examples/caos.cha")
    out, _ = sim("info", "--circuit", example, "--set", "F=0.7")
    c = chua.Circuit.read(example, F=0.7)
    listed = dict(line.split() for line in out.splitlines()[:15])
    assert {name: g21(v) for name, v in c.values().items()} == listed


# Each row: what the module is given, the exception, and the chua-sim arguments that give the
# same message.
ERROR_ROWS = {
    "not-a-number": (lambda: chua.Circuit(F="abc"), ValueError, ["run", "--set", "F=abc"]),
    "unknown-name": (lambda: chua.Circuit(Q=1), TypeError, ["run", "--set", "Q=1"]),
    "infinity": (lambda: chua.Circuit(F=float("inf")), ValueError, ["run", "--set", "F=inf"]),
    "beyond-range": (lambda: chua.Circuit(F="1e5000"), ValueError, ["run", "--set", "F=1e5000"]),
    "no-file": (lambda: chua.Circuit.read("no-such.cha"), chua.FileError,
                ["info", "--circuit", "no-such.cha"]),
    "never-ends": (lambda: chua.run(chua.Circuit(pontos="1e25")), chua.SetupError,
                   ["run", "--set", "pontos=1e25"]),
    "period-faults": (lambda: chua.Circuit(w=0).period, chua.ArithmeticFault,
                      ["info", "--set", "w=0"]),
    "run-faults": (lambda: chua.run(chua.Circuit(w=0)), chua.ArithmeticFault,
                   ["run", "--set", "w=0"]),
    "phase": (lambda: chua.section(chua.Circuit(), phase=7), ValueError,
              ["section", "--phase", "7"]),
    "grid": (lambda: chua.section(chua.Circuit(pontos="10000.5"), "euler"), ValueError,
             ["section", "--method", "euler", "--set", "pontos=10000.5"]),
    "lyapunov-faults": (lambda: chua.lyapunov(chua.Circuit(R="-1e4000"), "euler", periods=4),
                        chua.ArithmeticFault, ["lyapunov", "--method", "euler", "--periods", "4",
                                               "--set", "R=-1e4000"]),
    "lyapunov-refused": (lambda: chua.lyapunov(chua.Circuit(R="-1e4000"), periods=4),
                         chua.SetupError, ["lyapunov", "--periods", "4", "--set", "R=-1e4000"]),
    "section-refused": (lambda: chua.section(chua.Circuit(R="-1e4000")), chua.SetupError,
                        ["section", "--set", "R=-1e4000"]),
    "newton-misses": (lambda: chua.orbit(chua.Circuit(F=0.595), 2), chua.NewtonError,
                      ["orbit", "--period", "2", "--set", "F=0.595"]),
    "no-first-orbit": (lambda: chua.continue_branch(chua.Circuit(F=0.595), 2, "F", 0.595, 0.6),
                       chua.NewtonError, ["continue", "--period", "2", "--param", "F", "--from",
                                          "0.595", "--to", "0.6", "--set", "F=0.595"]),
    "orbit-phase": (lambda: chua.orbit(chua.Circuit(), 1, phase=7), ValueError,
                    ["orbit", "--period", "1", "--phase", "7"]),
    "initial-state": (lambda: chua.continue_branch(chua.Circuit(), 1, "iL0", 0, 1), ValueError,
                      ["continue", "--period", "1", "--param", "iL0", "--from", "0", "--to",
                       "1"]),
    "refused-circuit": (lambda: chua.orbit(chua.Circuit(R="-1e4000"), 1), chua.SetupError,
                        ["orbit", "--period", "1", "--set", "R=-1e4000"]),
}


@pytest.mark.parametrize("row", ERROR_ROWS.values(), ids=ERROR_ROWS.keys())
def test_errors_carry_chua_sims_message(sim, row):
    call, error, args = row
    with pytest.raises(error) as raised:
        call()
    usage = error in (ValueError, TypeError)
    _, message = sim(*args, status=2 if usage else 1)
    assert message == f"chua-sim: {raised.value}\n"


def test_the_exceptions_are_pythons_kinds():
    assert issubclass(chua.ArithmeticFault, ArithmeticError)
    assert issubclass(chua.SetupError, ValueError)
    assert issubclass(chua.FileError, OSError)
    assert issubclass(chua.NewtonError, ArithmeticError)
    assert issubclass(chua.BranchError, ArithmeticError)


OWN_ERROR_ROWS = {
    "method": (lambda: chua.run(chua.Circuit(), "rk4"), ValueError,
               "method takes euler, trapezoid or exact, not 'rk4'"),
    "every": (lambda: chua.run(chua.Circuit(), every=0), ValueError,
              "every takes a whole number of at least 1, not '0'"),
    "periods": (lambda: chua.section(chua.Circuit(), periods=0), ValueError,
                "periods takes a whole number of at least 1, not '0'"),
    "bool-value": (lambda: chua.Circuit(F=True), TypeError, "F takes a number, not a bool"),
    "param": (lambda: chua.bifurcation(chua.Circuit(), "pct", (1, 2, 3)), ValueError,
              "param takes one of L C R m1 m2 E1 F w iL0 vC0, not 'pct'"),
    "sweep-order": (lambda: chua.bifurcation(chua.Circuit(), "F", (2, 1, 3)), ValueError,
                    "param needs its first value at most its second, not 2 > 1"),
    "follow-state": (lambda: chua.bifurcation(chua.Circuit(), "iL0", (0, 1, 2), follow=True),
                     ValueError, "follow sets iL0 and vC0 itself: sweep another value"),
    "same-axes": (lambda: chua.plane(chua.Circuit(), x=("F", (0, 1, 2)), y=("F", (0, 1, 2))),
                  ValueError, "x and y must be two different values"),
    "measure": (lambda: chua.plane(chua.Circuit(), x=("F", (0, 1, 2)), y=("w", (1, 2, 2)),
                                   measure="colour"),
                ValueError, "measure takes period or lyapunov, not 'colour'"),
    "threads": (lambda: chua.plane(chua.Circuit(), x=("F", (0, 1, 2)), y=("w", (1, 2, 2)),
                                   threads=5000),
                ValueError, "threads takes at most 4096, not '5000'"),
    "period-zero": (lambda: chua.orbit(chua.Circuit(), 0), ValueError,
                    "period takes a whole number of at least 1, not '0'"),
    "period-large": (lambda: chua.orbit(chua.Circuit(), 20000), ValueError,
                     "period takes at most 10000, not '20000'"),
    "guess-shape": (lambda: chua.orbit(chua.Circuit(), 1, guess=(1, 2, 3)), TypeError,
                    "guess takes (iL, vC)"),
    "guess-value": (lambda: chua.orbit(chua.Circuit(), 1, guess=("x", 2)), ValueError,
                    "'x' is not a valid number"),
    "continue-param": (lambda: chua.continue_branch(chua.Circuit(), 1, "pct", 1, 2), ValueError,
                       "param takes one of L C R m1 m2 E1 F w, not 'pct'"),
    "max-step": (lambda: chua.continue_branch(chua.Circuit(), 1, "F", 0.5, 0.6, max_step=0),
                 ValueError, "max_step takes a number above 0, not '0'"),
}


@pytest.mark.parametrize("row", OWN_ERROR_ROWS.values(), ids=OWN_ERROR_ROWS.keys())
def test_settings_errors(row):
    call, error, message = row
    with pytest.raises(error) as raised:
        call()
    assert str(raised.value) == message


def test_a_faulting_run_keeps_its_rows(sim):
    out, _ = sim("run", "--every", "1000", "--set", "R=-1e4000", status=1)
    with pytest.raises(chua.ArithmeticFault) as raised:
        chua.run(chua.Circuit(R="-1e4000"), every=1000)
    assert isinstance(raised.value, ArithmeticError)
    r = raised.value.partial
    assert len(r["step"]) == 2
    assert csv("step,t,iL,vC,vin", r["step"], r["t"], r["iL"], r["vC"], r["vin"]) == out


def test_progress_is_reported_and_its_exception_stops_the_work():
    seen = []
    chua.section(chua.Circuit(), transient=300, periods=200,
                 progress=lambda done, total: seen.append((done, total)))
    assert seen and seen[-1] == (500, 500)
    assert all(a[0] < b[0] for a, b in zip(seen, seen[1:]))

    class Enough(Exception):
        pass

    def refuse(done, total):
        raise Enough

    with pytest.raises(Enough):
        chua.section(chua.Circuit(), transient=2_500_000, progress=refuse)


FUNCTIONS = [chua.Circuit, chua.run, chua.section, chua.lyapunov, chua.bifurcation, chua.plane,
             chua.orbit, chua.continue_branch, chua.attractors, chua.basins, chua.Circuit.pieces,
             chua.Circuit.replace,
             chua.Circuit.values]


@pytest.mark.parametrize("function", FUNCTIONS, ids=lambda f: f.__name__)
def test_every_function_has_a_numpy_style_docstring(function):
    page = pydoc.render_doc(function, renderer=pydoc.plaintext)
    assert "Returns\n" in page or "Parameters\n" in page
    assert "----------" in page or "-------" in page


def test_help_of_section_reads_its_settings():
    page = pydoc.render_doc(chua.section, renderer=pydoc.plaintext)
    for word in ("transient", "periods", "phase", "progress", "KeyboardInterrupt"):
        assert word in page


class Anything:
    """Stands in for Matplotlib when it is not installed: takes every call."""

    def __getattr__(self, name):
        return Anything()

    def __call__(self, *args, **kwargs):
        return Anything()

    def __iter__(self):
        return iter([Anything(), Anything()])


def test_the_documented_session_runs_and_prints_what_it_says(tmp_path, monkeypatch, capsys):
    page = open(os.path.join(os.environ["CHUA_SOURCE_DIR"], "docs/python.md"),
                encoding="utf-8").read()
    session = page.split("```python\n", 1)[1].split("```", 1)[0]
    assert len(session.splitlines()) <= 10
    try:
        import matplotlib
        matplotlib.use("Agg")
    except ImportError:
        stub = Anything()
        monkeypatch.setitem(sys.modules, "matplotlib", stub)
        monkeypatch.setitem(sys.modules, "matplotlib.pyplot", stub)
    monkeypatch.chdir(tmp_path)
    exec(compile(session, "docs/python.md", "exec"), {})
    printed = capsys.readouterr().out.strip()
    assert f"`{printed}`" in page
