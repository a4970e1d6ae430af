"""chua.orbit and chua.continue_branch against chua-sim orbit and continue: the same lines
to the bit, the same messages."""
import os
import signal
import threading
import time

import numpy as np
import pytest

import chua
from conftest import documented_session, g21


def orbit_text(o):
    """The lines chua-sim orbit writes for the orbit."""
    lines = [f"period {o['period']}", f"least-period {o['least_period']}",
             f"residual {g21(o['residual'])}", f"newton-steps {o['newton_steps']}",
             "residuals " + " ".join(g21(r) for r in o["residuals"])]
    for i in range(2):
        lines += [f"multiplier{i + 1} {g21(o['multiplier_re'][i])} {g21(o['multiplier_im'][i])}",
                  f"modulus{i + 1} {g21(o['modulus'][i])}",
                  f"argument{i + 1} {g21(o['argument'][i])}"]
    lines += [f"multipliers {'complex' if o['complex'] else 'real'}",
              f"determinant {g21(o['determinant'])}", f"trace-exp {g21(o['trace_exp'])}",
              f"determinant-mismatch {g21(o['determinant_mismatch'])}",
              f"itinerary {o['itinerary']}", f"crossings {o['crossings']}",
              f"crossings-per-period {g21(o['crossings_per_period'])}",
              f"stable {'yes' if o['stable'] else 'no'}"]
    lines += [f"point {k} {g21(t)} {g21(i)} {g21(v)}"
              for k, (t, i, v) in enumerate(zip(o["t"], o["iL"], o["vC"]))]
    return "\n".join(lines) + "\n"


BRANCH_COLUMNS = ("value", "iL", "vC", "multiplier1_re", "multiplier1_im", "multiplier2_re",
                  "multiplier2_im")


def branch_text(b, name):
    """The CSV chua-sim continue writes for the branch over `name`."""
    lines = [",".join(BRANCH_COLUMNS) + ",stable,itinerary"]
    for i in range(len(b["value"])):
        cells = [g21(b[c][i]) for c in BRANCH_COLUMNS]
        lines.append(",".join(cells + ["yes" if b["stable"][i] else "no", b["itinerary"][i]]))
        for f in b["bifurcations"]:
            if f["after"] == i:
                place = f"{name}={g21(f['value'])}"
                where = place if f["located"] else f"before {place} (not located)"
                lines.append(f"# bifurcation {f['kind']} {where}")
    return "\n".join(lines) + "\n"


# Each row: chua-sim orbit's arguments and the module's.
ORBIT_ROWS = {
    "default-saddle": (["--period", "1"], {}, {"period": 1}),
    "guess": (["--period", "1", "--guess", "1.9", "-2.9"], {}, {"period": 1,
                                                                "guess": ("1.9", -2.9)}),
    "period-2": (["--period", "2"], {"F": "0.58"}, {"period": 2}),
    "phase-search": (["--period", "1", "--phase", "1", "--transient", "50", "--periods", "20"],
                     {"F": 0.57}, {"period": 1, "phase": 1, "transient": 50, "periods": 20}),
}


def set_args(values):
    return [a for name, v in values.items() for a in ("--set", f"{name}={v}")]


@pytest.mark.parametrize("row", ORBIT_ROWS.values(), ids=ORBIT_ROWS.keys())
def test_orbit_equals_chua_sim(sim, row):
    args, values, kwargs = row
    out, _ = sim("orbit", *args, *set_args(values), "--quiet")
    o = chua.orbit(chua.Circuit(**values), **kwargs)
    assert o["iL"].dtype == np.longdouble and o["multiplier_re"].dtype == np.longdouble
    assert orbit_text(o) == out


def test_the_orbits_figures_hold_together():
    o = chua.orbit(chua.Circuit(F=0.58), 2)
    assert len(o["t"]) == 2 and o["least_period"] == 2 and o["stable"]
    assert o["residual"] == o["residuals"][-1] and o["newton_steps"] == len(o["residuals"]) - 1
    product = complex(o["multiplier_re"][0], o["multiplier_im"][0]) * \
        complex(o["multiplier_re"][1], o["multiplier_im"][1])
    assert abs(product.real - float(o["determinant"])) < 1e-12


# Each row: chua-sim continue's arguments and the module's.
BRANCH_ROWS = {
    "start-up-F": (["--period", "1", "--param", "F", "--from", "0.56", "--to", "0.58"], {},
                   {"period": 1, "param": "F", "start": 0.56, "end": 0.58}),
    # Grazings, two folds and a period doubling on the way.
    "period-2-folds": (["--period", "2", "--param", "F", "--from", "0.58", "--to", "0.6"],
                       {"F": "0.58"}, {"period": 2, "param": "F", "start": "0.58", "end": 0.6}),
    "downwards-max-step": (["--period", "1", "--param", "w", "--from", "1.02", "--to", "0.99",
                            "--max-step", "0.004", "--guess", "1.9", "-2.9"], {"F": "0.57"},
                           {"period": 1, "param": "w", "start": "1.02", "end": "0.99",
                            "max_step": "0.004", "guess": (1.9, -2.9)}),
}


@pytest.mark.parametrize("row", BRANCH_ROWS.values(), ids=BRANCH_ROWS.keys())
def test_continue_branch_equals_chua_sim(sim, row):
    args, values, kwargs = row
    out, _ = sim("continue", *args, *set_args(values), "--quiet")
    b = chua.continue_branch(chua.Circuit(**values), **kwargs)
    assert b["value"].dtype == np.longdouble and b["stable"].dtype == bool
    assert branch_text(b, kwargs["param"]) == out


def test_the_start_up_branch_has_its_period_doubling():
    b = chua.continue_branch(chua.Circuit(), 1, "F", 0.56, 0.58)
    (f,) = b["bifurcations"]
    assert f["kind"] == "period-doubling" and f["located"]
    assert b["value"][f["after"]] < f["value"] < b["value"][f["after"] + 1]
    assert b["stable"][f["after"]] and not b["stable"][f["after"] + 1]


def test_a_branch_that_ends_early_raises_with_its_rows(sim):
    args = ["--period", "1", "--param", "E1", "--from", "0.1", "--to", "-0.1", "--set", "F=0.5"]
    out, message = sim("continue", *args, "--quiet", status=1)
    with pytest.raises(chua.BranchError) as raised:
        chua.continue_branch(chua.Circuit(F=0.5), 1, "E1", 0.1, -0.1)
    assert message == f"chua-sim: {raised.value}\n"
    assert str(raised.value).endswith(": the step fell below the least step")
    partial = raised.value.partial
    assert len(partial["value"]) >= 2
    assert branch_text(partial, "E1") == out


def test_newton_error_carries_its_residuals():
    with pytest.raises(chua.NewtonError) as raised:
        chua.orbit(chua.Circuit(F=0.595), 2)
    e = raised.value
    assert e.residuals.dtype == np.longdouble and len(e.residuals) >= 2
    assert e.residual == e.residuals[-1] > 0
    assert str(e).startswith("Newton did not converge: ")
    assert f"last residual {float(e.residual):.3e}"[:-4] in str(e)


def test_orbit_reports_its_search_as_progress():
    seen = []
    chua.orbit(chua.Circuit(), 1, transient=30, periods=10,
               progress=lambda done, total: seen.append((done, total)))
    # The search's periods are the total; Newton's steps then add theirs to what is done.
    assert seen and all(total == 30 + 10 + 1 for _, total in seen)
    assert seen[-1][0] >= 41


def test_ctrl_c_stops_a_long_continuation():
    timer = threading.Timer(0.3, lambda: os.kill(os.getpid(), signal.SIGINT))
    timer.start()
    start = time.perf_counter()
    with pytest.raises(KeyboardInterrupt):
        # Steps of 1e-7 over the range: far more than a few seconds' work.
        chua.continue_branch(chua.Circuit(), 1, "F", 0.56, 0.58, max_step=1e-7)
    timer.join()
    assert time.perf_counter() - start < 5.0


def test_the_documented_orbit_session_prints_what_it_says(capsys):
    session, shown = documented_session("## Periodic orbits")
    exec(session, {})
    assert capsys.readouterr().out == shown
