"""chua.attractors and chua.basins against chua-sim attractors and basins: the same text to
the byte, the same messages."""
import numpy as np
import pytest

import chua
from conftest import documented_session, g, g21


def digits(value, n):
    """A figure of the list as the command writes it: nan as "nan", else "%.<n>Lg"."""
    return "nan" if np.isnan(value) else g(value, n)


def list_text(a):
    """The list of attractors as chua-sim attractors writes it, after its box."""
    lines = ["attractor,kind,period,itinerary,lambda1,error,share,iL,vC,partner"]
    for i in range(len(a["attractor"])):
        bounded = a["kind"][i] != "unbounded"
        cells = [str(a["attractor"][i]), a["kind"][i],
                 str(a["period"][i]) if a["kind"][i] == "periodic" else "-",
                 a["itinerary"][i] or "-"]
        cells += [digits(a[c][i], 6) if bounded else "-" for c in ("lambda1", "error")]
        cells.append(digits(a["share"][i], 6))
        cells += [digits(a[c][i], 10) if bounded else "-" for c in ("iL", "vC")]
        cells.append("-" if a["partner"][i] is None else str(a["partner"][i]))
        lines.append(",".join(cells))
    return "\n".join(lines) + "\n"


def box_line(names, ranges, counts, phase):
    axes = ", ".join(f"{n} from {g21(r[0])} to {g21(r[1])}" for n, r in zip(names, ranges))
    return f"# {axes}, {counts[0]} x {counts[1]} initial states at phase {g21(phase)}\n"


def attractors_text(a):
    box = a["box"]
    return box_line(("iL0", "vC0"), (box["iL0"], box["vC0"]), (a["grid"], a["grid"]),
                    a["phase"]) + list_text(a)


def basins_text(b, names, counts, phase):
    lines = [f"{names[0]},{names[1]},attractor,period,periods"]
    lines += [f"{g21(x)},{g21(y)},{n},{p if p else '-'},{k}"
              for x, y, n, p, k in zip(b["x"], b["y"], b["attractor"], b["period"], b["periods"])]
    ranges = [(b["x"].min(), b["x"].max()), (b["y"].min(), b["y"].max())]
    listed = "".join("# " + line + "\n" for line in list_text(b["attractors"]).splitlines())
    return box_line(names, ranges, counts, phase) + "\n".join(lines) + "\n" + listed


def set_args(values):
    return [a for name, v in values.items() for a in ("--set", f"{name}={v}")]


# Each row: chua-sim attractors' arguments, the circuit's values and the module's arguments.
ATTRACTOR_ROWS = {
    # A symmetric pair of period-1 cycles.
    "pair": (["--grid", "4"], {"F": "0.1"}, {"grid": 4}),
    # A cycle of period 3 beside a chaotic set.
    "cycle-and-chaos": (["--grid", "5", "--threads", "2"], {"F": "0.61"},
                        {"grid": 5, "threads": 2}),
    # Every state leaves the bound: the row without figures.
    "unbounded": (["--grid", "3"], {"R": "1"}, {"grid": 3}),
    "settings": (["--grid", "3", "--phase", "1", "--transient", "150", "--periods", "80",
                  "--max-period", "8", "--tolerance", "1e-5"], {"F": "0.61"},
                 {"grid": 3, "phase": 1, "transient": 150, "periods": 80, "max_period": 8,
                  "tolerance": "1e-5"}),
}


@pytest.mark.parametrize("row", ATTRACTOR_ROWS.values(), ids=ATTRACTOR_ROWS.keys())
def test_attractors_equal_chua_sim(sim, row):
    args, values, kwargs = row
    out, _ = sim("attractors", *args, *set_args(values), "--quiet")
    a = chua.attractors(chua.Circuit(**values), **kwargs)
    assert a["lambda1"].dtype == np.longdouble and a["iL"].dtype == np.longdouble
    assert attractors_text(a) == out


# Each row: the axes as (name, (from, to, count)), the circuit's values and more arguments.
BASIN_ROWS = {
    "cycle-and-chaos": (("iL0", ("-1", "1", 6)), ("vC0", (-3, 3, 6)), {"F": "0.61"}, {}),
    "unbounded": (("iL0", (-1, 1, 3)), ("vC0", (-1, 1, 2)), {"R": "1"}, {}),
    "swapped-axes": (("vC0", (-2, 2, 5)), ("iL0", ("-0.5", "0.5", 4)), {"F": "0.1"},
                     {"phase": "0.5", "threads": 2}),
}


@pytest.mark.parametrize("row", BASIN_ROWS.values(), ids=BASIN_ROWS.keys())
def test_basins_equal_chua_sim(sim, row):
    x, y, values, kwargs = row
    args = ["--x", x[0], *map(str, x[1]), "--y", y[0], *map(str, y[1])]
    if "phase" in kwargs:
        args += ["--phase", kwargs["phase"]]
    out, _ = sim("basins", *args, *set_args(values), "--quiet")
    b = chua.basins(chua.Circuit(**values), x=x, y=y, **kwargs)
    assert b["x"].dtype == np.longdouble and b["grid"].shape == (y[1][2], x[1][2])
    phase = np.longdouble(kwargs.get("phase", 0))
    assert basins_text(b, (x[0], y[0]), (x[1][2], y[1][2]), phase) == out


def test_a_basin_maps_grid_and_list_hold_together():
    b = chua.basins(chua.Circuit(F=0.61), x=("iL0", (-1, 1, 6)), y=("vC0", (-3, 3, 6)))
    a = b["attractors"]
    assert list(b["grid"][1]) == list(b["attractor"][6:12])
    assert sum(a["count"]) == 36 and set(b["attractor"]) <= set(a["attractor"])
    for n, p in zip(b["attractor"], b["period"]):
        assert p == a["period"][int(n) - 1]


# Each row: the module's call, the error it raises and chua-sim's arguments for the same
# refusal (the same message).
ERROR_ROWS = {
    "no-frequency": (lambda: chua.attractors(chua.Circuit(w=0), grid=2), ValueError,
                     ["attractors", "--grid", "2", "--set", "w=0"]),
    "overflow": (lambda: chua.attractors(chua.Circuit(R="-1e4000"), grid=2), chua.ArithmeticFault,
                 ["attractors", "--grid", "2", "--set", "R=-1e4000"]),
    "phase": (lambda: chua.attractors(chua.Circuit(), phase=7), ValueError,
              ["attractors", "--phase", "7"]),
    "axis": (lambda: chua.basins(chua.Circuit(), x=("F", (0, 1, 2)), y=("vC0", (-1, 1, 2))),
             ValueError, ["basins", "--x", "F", "0", "1", "2", "--y", "vC0", "-1", "1", "2"]),
    "too-many-points": (lambda: chua.basins(chua.Circuit(), x=("iL0", (-1, 1, 65536)),
                                            y=("vC0", (-1, 1, 65537))), ValueError,
                        ["basins", "--x", "iL0", "-1", "1", "65536", "--y", "vC0", "-1", "1",
                         "65537"]),
}


@pytest.mark.parametrize("row", ERROR_ROWS.values(), ids=ERROR_ROWS.keys())
def test_errors_carry_chua_sims_message(sim, row):
    call, error, args = row
    with pytest.raises(error) as raised:
        call()
    _, message = sim(*args, "--quiet", status=2 if error is ValueError else 1)
    assert message == f"chua-sim: {raised.value}\n"


OWN_ERROR_ROWS = {
    "grid": (lambda: chua.attractors(chua.Circuit(), grid=5000), "grid takes at most 4096, not "
             "'5000'"),
    "same-axis": (lambda: chua.basins(chua.Circuit(), x=("vC0", (-1, 1, 2)),
                                      y=("vC0", (-1, 1, 2))),
                  "x and y must be iL0 and vC0, one each"),
}


@pytest.mark.parametrize("row", OWN_ERROR_ROWS.values(), ids=OWN_ERROR_ROWS.keys())
def test_own_errors(row):
    call, message = row
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value) == message


def test_the_documented_attractors_session_prints_what_it_says(capsys):
    session, shown = documented_session("## Attractors and basins")
    exec(session, {})
    assert capsys.readouterr().out == shown


class Enough(Exception):
    pass


@pytest.mark.parametrize("call", [
    lambda progress: chua.attractors(chua.Circuit(F=0.61), grid=64, progress=progress),
    lambda progress: chua.basins(chua.Circuit(F=0.61), x=("iL0", (-1, 1, 200)),
                                 y=("vC0", (-3, 3, 200)), progress=progress),
], ids=["attractors", "basins"])
def test_a_progress_callback_sees_periods_and_can_stop_the_work(call):
    seen = []

    def refuse(done, total):
        seen.append((done, total))
        raise Enough

    with pytest.raises(Enough):
        call(refuse)
    assert seen and seen[0][1] > 0
