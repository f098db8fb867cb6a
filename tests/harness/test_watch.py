#!/usr/bin/env python3
"""The case watchdog with a stand-in emulator: a Python process that writes
each case's start mark as the batch would and hangs at the cases it is told
to. A hung case must be named within its limit, the cases after it run in a
new start, and a suite without hangs runs in one start."""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
from harness import watch  # noqa: E402

STAND_IN = r"""
import os, sys, time
out, done = sys.argv[1], sys.argv[2]
rest = [int(i) for i in sys.argv[3].split(",")]
hang = {int(h) for h in sys.argv[4:]}
for i in rest:
    open(os.path.join(out, "%03d.GO" % i), "w").close()
    if i in hang:
        time.sleep(3600)
open(done, "w").close()
"""

LIMIT = 0.5


def run(count, hang):
    work = tempfile.mkdtemp(prefix="vxm-watch-")
    done = os.path.join(work, "DONE")
    starts = []

    def write_batch(rest):
        starts.append(rest[0])

    def run_from(rest, seconds):
        watch.clear_marks(work)
        if os.path.exists(done):
            os.remove(done)
        p = subprocess.Popen([sys.executable, "-c", STAND_IN, work, done,
                              ",".join(map(str, rest))] + [str(h) for h in hang])
        return watch.watch_process(p, done, seconds, work, rest, LIMIT)

    began = time.monotonic()
    stopped, outcome = watch.run_watched(list(range(count)), write_batch, run_from, LIMIT, 60)
    return stopped, outcome.finished, starts, time.monotonic() - began


def main():
    failures = []
    for count, hang in ((4, []), (4, [1]), (5, [0, 3]), (3, [2])):
        stopped, finished, starts, took = run(count, hang)
        want_starts = [0] + [h + 1 for h in hang if h + 1 < count]
        problems = []
        if sorted(stopped) != hang:
            problems.append("stopped %r" % stopped)
        if not finished:
            problems.append("not finished")
        if starts != want_starts:
            problems.append("starts at %r, want %r" % (starts, want_starts))
        # Each hang costs its limit and a start; nothing waits longer.
        if took > len(hang) * (LIMIT + 2) + 5:
            problems.append("took %.1f s" % took)
        print("%s %d cases, hanging at %r" % ("FAIL" if problems else "ok  ", count, hang))
        for p in problems:
            print("    " + p)
        failures += problems
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
