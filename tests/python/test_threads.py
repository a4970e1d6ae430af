"""The module's behaviour with threads and signals: the GIL released during a computation,
and Ctrl-C raising KeyboardInterrupt. Behaviour checks with generous bounds, not speed
claims."""
import os
import signal
import threading
import time

import pytest

import chua


# Periods of a section that takes some seconds alone: a stop that fails ends the test by a
# wrong result, not a hang.
LONG_SECTION = 2_500_000


def section_work(transient=1500):
    # About half a second of one core.
    return chua.section(chua.Circuit(), "euler", transient=transient, periods=1)


def reports_while_computing(count=2):
    """The times of each computation's progress reports, the computations run on `count`
    Python threads at once."""
    times = [[] for _ in range(count)]

    def work(i):
        chua.section(chua.Circuit(), "euler", transient=3000, periods=1,
                     progress=lambda done, total: times[i].append(time.perf_counter()))

    threads = [threading.Thread(target=work, args=(i,)) for i in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return times


def test_two_threads_compute_at_once():
    # Whatever the load: while one thread's computation reports progress, so does the
    # other's. A computation that held the GIL would keep the other thread from even starting
    # its own until it was done, so their reports could not interleave.
    first, second = reports_while_computing()
    assert len(first) >= 3 and len(second) >= 3, (len(first), len(second))
    inside = [t for t in second if first[0] < t < first[-1]]
    assert inside, (first[0], first[-1], second[0], second[-1])
    inside = [t for t in first if second[0] < t < second[-1]]
    assert inside, (first[0], first[-1], second[0], second[-1])


def test_python_goes_on_during_a_computation():
    # Whatever the cores and the load: while a computation runs on another thread, this one
    # keeps running Python; holding the GIL would stop it for the whole computation.
    running = threading.Thread(target=section_work)
    running.start()
    ticks = [time.perf_counter()]
    while running.is_alive():
        ticks.append(time.perf_counter())
    running.join()
    longest = max(b - a for a, b in zip(ticks, ticks[1:]))
    assert ticks[-1] - ticks[0] > 0.2
    assert longest < 0.1, longest


def test_ctrl_c_raises_keyboard_interrupt():
    sent = []

    def interrupt():
        sent.append(time.perf_counter())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(0.3, interrupt)
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        chua.section(chua.Circuit(), transient=LONG_SECTION)
    seen = time.perf_counter()
    timer.join()
    assert seen - sent[0] < 5.0


def test_ctrl_c_stops_a_parallel_map():
    timer = threading.Timer(0.3, lambda: os.kill(os.getpid(), signal.SIGINT))
    timer.start()
    start = time.perf_counter()
    with pytest.raises(KeyboardInterrupt):
        chua.bifurcation(chua.Circuit(), "F", (0.5, 0.7, 8), transient=LONG_SECTION // 5,
                         threads=2)
    timer.join()
    assert time.perf_counter() - start < 10.0
