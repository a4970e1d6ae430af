"""The module's behaviour with threads and signals: the GIL released during a computation,
and Ctrl-C raising KeyboardInterrupt. Behaviour checks with generous bounds, not speed
claims."""
import os
import signal
import threading
import time

import pytest

import chua


def section_work(transient=1500):
    # About half a second of one core.
    return chua.section(chua.Circuit(), "euler", transient=transient, periods=1)


@pytest.mark.skipif((os.cpu_count() or 1) < 2, reason="needs two cores")
def test_two_threads_compute_at_once():
    section_work(10)  # what the first computation prepares once
    start = time.perf_counter()
    section_work()
    one = time.perf_counter() - start

    threads = [threading.Thread(target=section_work) for _ in range(2)]
    start = time.perf_counter()
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    two = time.perf_counter() - start
    # Holding the GIL would serialise them: twice one's time at least.
    assert two < 1.6 * one, (one, two)


def test_ctrl_c_raises_keyboard_interrupt():
    sent = []

    def interrupt():
        sent.append(time.perf_counter())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(0.3, interrupt)
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        chua.section(chua.Circuit(), transient=10**9)
    seen = time.perf_counter()
    timer.join()
    assert seen - sent[0] < 5.0


def test_ctrl_c_stops_a_parallel_map():
    timer = threading.Timer(0.3, lambda: os.kill(os.getpid(), signal.SIGINT))
    timer.start()
    start = time.perf_counter()
    with pytest.raises(KeyboardInterrupt):
        chua.bifurcation(chua.Circuit(), "F", (0.5, 0.7, 64), transient=10**7, threads=2)
    timer.join()
    assert time.perf_counter() - start < 10.0
