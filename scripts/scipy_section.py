#!/usr/bin/python3
"""The analysis benchmarks' work done with SciPy's solve_ivp, for comparison.

    scripts/scipy_section.py section     100 transient + 1,000 sampled periods, default circuit
    scripts/scipy_section.py lyapunov    200 transient + N periods with the variational equations
    scripts/scipy_section.py diagram     V values of F, 200 transient + 100 sampled periods each

Prints the time per source period; with `section --compare FILE` also the largest distance
of the samples from a `chua-sim section --method exact --transient 100 --periods 1000` CSV.
"""
import argparse
import math
import time

import numpy as np
from scipy.integrate import solve_ivp

L, C, R, m1, m2, E1, F, w = 1.0, 0.37, 1.85, 0.7, 0.4, 1.0, 0.6, 1.1
T = 2 * math.pi / w


def diode(v, m1=m1, m2=m2, e1=E1):
    if abs(v) <= e1:
        return -m1 * v
    return -m2 * v + math.copysign(1.0, v) * (m2 - m1) * e1


def rhs(f):
    def field(t, x):
        il, vc = x
        return [(f * math.cos(w * t) - R * il - vc) / L, (il - diode(vc)) / C]
    return field


def variational(t, x):
    il, vc = x[0], x[1]
    m = m1 if abs(vc) <= E1 else m2
    a = ((-R / L, -1 / L), (1 / C, m / C))
    d = [(F * math.cos(w * t) - R * il - vc) / L, (il - diode(vc)) / C]
    j = x[2:].reshape(2, 2)
    dj = np.array(a) @ j
    return d + list(dj.ravel())


def section(args):
    times = [k * T for k in range(100, 1100)]
    start = time.perf_counter()
    sol = solve_ivp(rhs(F), (0, times[-1]), [0.0, 1.0], method=args.method, rtol=args.rtol,
                    atol=args.rtol * 1e-2, t_eval=times)
    elapsed = time.perf_counter() - start
    print(f"section {args.method} rtol={args.rtol}: {elapsed:.2f} s, "
          f"{elapsed / 1100 * 1e6:.0f} us per period")
    if args.compare:
        ref = np.loadtxt(args.compare, delimiter=",", skiprows=1)
        err = np.max(np.abs(sol.y.T - ref[:, 2:4]))
        print(f"largest distance from the exact section: {err:.3g}")


def lyapunov(args):
    x = np.array([0.0, 1.0, 1, 0, 0, 1], dtype=float)
    start = time.perf_counter()
    sol = solve_ivp(rhs(F), (0, 200 * T), x[:2], method=args.method, rtol=args.rtol,
                    atol=args.rtol * 1e-2)
    x[:2] = sol.y[:, -1]
    logs = np.zeros(2)
    for k in range(args.periods):
        t0 = (200 + k) * T
        sol = solve_ivp(variational, (t0, t0 + T), x, method=args.method, rtol=args.rtol,
                        atol=args.rtol * 1e-2)
        x = sol.y[:, -1].copy()
        q, r = np.linalg.qr(x[2:].reshape(2, 2))
        logs += np.log(np.abs(np.diag(r)))
        x[2:] = q.ravel()
    elapsed = time.perf_counter() - start
    lam = logs / (args.periods * T)
    print(f"lyapunov {args.method} rtol={args.rtol}: {elapsed:.2f} s for {200 + args.periods} "
          f"periods, {elapsed / (200 + args.periods) * 1e6:.0f} us per period, "
          f"lambda = {lam[0]:.5f}, {lam[1]:.5f}")


def diagram(args):
    start = time.perf_counter()
    for f in np.linspace(0.1, 0.9, args.values):
        times = [k * T for k in range(200, 300)]
        solve_ivp(rhs(f), (0, times[-1]), [0.0, 1.0], method=args.method, rtol=args.rtol,
                  atol=args.rtol * 1e-2, t_eval=times)
    elapsed = time.perf_counter() - start
    print(f"diagram {args.method} rtol={args.rtol}: {args.values} values in {elapsed:.2f} s, "
          f"{elapsed / (args.values * 300) * 1e6:.0f} us per period")


parser = argparse.ArgumentParser()
parser.add_argument("work", choices=["section", "lyapunov", "diagram"])
parser.add_argument("--method", default="DOP853")
parser.add_argument("--rtol", type=float, default=1e-10)
parser.add_argument("--periods", type=int, default=1000)
parser.add_argument("--values", type=int, default=20)
parser.add_argument("--compare")
args = parser.parse_args()
{"section": section, "lyapunov": lyapunov, "diagram": diagram}[args.work](args)
