"""Shared helpers of the module's tests: chua-sim's output, and the CSV text of arrays."""
import os
import subprocess

import numpy as np
import pytest


@pytest.fixture(scope="session")
def sim():
    """Runs chua-sim (the build's, from CHUA_SIM) and returns its output and messages."""
    program = os.environ["CHUA_SIM"]

    def run(*args, status=0):
        done = subprocess.run([program, *args], capture_output=True, text=True, check=False)
        assert done.returncode == status, done.stderr
        return done.stdout, done.stderr

    return run


def g21(value):
    """The text "%.21Lg" gives for one 80-bit value in the C locale, worked out by numpy's
    exact decimal conversion: 21 digits identify an 80-bit value, so equal texts are equal
    bits."""
    return g(value, 21)


def g(value, digits):
    """The text "%.<digits>Lg" gives for one 80-bit value in the C locale."""
    x = np.longdouble(value)
    if np.isnan(x):
        return "-nan" if np.signbit(x) else "nan"
    if np.isinf(x):
        return "-inf" if x < 0 else "inf"
    if x == 0:
        return "-0" if np.signbit(x) else "0"
    mantissa, exponent = np.format_float_scientific(x, precision=digits - 1,
                                                    unique=False).split("e")
    exponent = int(exponent)
    sign = "-" if mantissa.startswith("-") else ""
    figures = mantissa.lstrip("-").replace(".", "")
    assert len(figures) == digits
    if exponent < -4 or exponent >= digits:
        fraction = figures[1:].rstrip("0")
        point = "." + fraction if fraction else ""
        return f"{sign}{figures[0]}{point}e{'-' if exponent < 0 else '+'}{abs(exponent):02d}"
    if exponent >= 0:
        whole, fraction = figures[: exponent + 1], figures[exponent + 1 :]
    else:
        whole, fraction = "0", "0" * (-exponent - 1) + figures
    fraction = fraction.rstrip("0")
    return sign + whole + ("." + fraction if fraction else "")


def text(value):
    """A CSV cell: counts as digits, 80-bit values as g21, a str as it is."""
    if isinstance(value, str):
        return value
    if isinstance(value, (int, np.integer)):
        return str(int(value))
    return g21(value)


def csv(header, *columns):
    """The CSV text of columns of equal length, as chua-sim writes it."""
    lines = [header]
    lines += [",".join(text(v) for v in row) for row in zip(*columns)]
    return "\n".join(lines) + "\n"


def period_text(period, fault):
    """A period as the CSV gives it: its number, none, or fault."""
    if fault:
        return "fault"
    return str(int(period)) if period > 0 else "none"


def documented_session(heading):
    """The Python session under `heading` of docs/python.md and the text shown as its output."""
    page = open(os.path.join(os.environ["CHUA_SOURCE_DIR"], "docs/python.md"),
                encoding="utf-8").read()
    part = page.split(heading, 1)[1]
    session = part.split("```python\n", 1)[1].split("```", 1)[0]
    shown = part.split("```text\n", 1)[1].split("```", 1)[0]
    return compile(session, "docs/python.md", "exec"), shown
