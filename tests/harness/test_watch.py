#!/usr/bin/env python3
"""The case watchdog with a stand-in emulator: a Python process that writes
each case's start mark as the batch would and hangs at the cases it is told
to. A hung case must be named within its limit, the cases after it run in a
new start, and a suite without hangs runs in one start.

Then the whole suite run on a stand-in machine (one more class, as a new
machine would be) that follows the suite's batch: the cases of each
processor type run in starts of their own, a hang in one leaves the others
alone, and each case is judged on its own result."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
from harness import Case, Machine, watch  # noqa: E402
from harness.run_suite import SuiteRun, check_case  # noqa: E402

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


# Follows Y:\SUITE.BAT: a case's mark, then for its XRUN line the status
# XRUN would record (its exit code 0); hangs at the cases it is told to.
BATCH_STAND_IN = r"""
import os, re, sys, time
work, done = sys.argv[1], sys.argv[2]
hang = {int(h) for h in sys.argv[3:]}
out = os.path.join(work, "y", "OUT")
for line in open(os.path.join(work, "y", "SUITE.BAT"), encoding="cp932"):
    m = re.match(r"echo go > Y:\\OUT\\(\d{3})\.GO", line)
    if m:
        open(os.path.join(out, m.group(1) + ".GO"), "w").close()
        if int(m.group(1)) in hang:
            time.sleep(3600)
    m = re.match(r"Y:\\XRUN\.COM Y:\\PLAN\\(\d{3})\.PLN", line)
    if m:
        open(os.path.join(out, m.group(1) + ".ST"), "w").write("0 0\r\n")
open(done, "w").close()
"""


class StandIn(Machine):
    name = "stand-in"
    title = "the stand-in"
    cpu_types = ("386", "286")

    def __init__(self, build, hang):
        super().__init__(build)
        self.hang = hang
        self.starts = []

    def missing(self):
        return None

    def run(self, work, commands, limit, cpu=None, marks=None, cases=(), case_limit=None,
            **kw):
        self.starts.append((cpu, list(cases)))
        done = os.path.join(work, "DONE.TXT")
        if os.path.exists(done):
            os.remove(done)
        p = subprocess.Popen([sys.executable, "-c", BATCH_STAND_IN, work, done]
                             + [str(h) for h in self.hang])
        return watch.watch_process(p, done, limit, os.path.join(work, marks), cases, case_limit)


def suite_run():
    """Problems of a suite run on the stand-in: cases 1 and 3 hang, 2 to 4
    ask for a 286."""
    build = tempfile.mkdtemp(prefix="vxm-watch-build-")
    with open(os.path.join(build, "XRUN.COM"), "wb") as f:
        f.write(b"\xc3")
    cases = [Case("first", programs={}, status=0), Case("hangs", programs={}, status=0),
             Case("286 first", programs={}, status=0, cpu="286"),
             Case("286 hangs", programs={}, status=0, cpu="286"),
             Case("286 after the hang", programs={}, status=0, cpu="286"),
             Case("after the hang", programs={}, status=0)]
    machine = StandIn(build, hang=[1, 3])
    run = SuiteRun(machine, cases, case_limit=LIMIT, limit=60)
    work = tempfile.mkdtemp(prefix="vxm-watch-work-")
    try:
        results = run.run(work)
        judged = [bool(check_case(c, r, run.stopped.get(i)))
                  for i, (c, r) in enumerate(zip(cases, results))]
    finally:
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(build, ignore_errors=True)
    problems = []
    want_starts = [(None, [0, 1, 5]), (None, [5]), ("286", [2, 3, 4]), ("286", [4])]
    if machine.starts != want_starts:
        problems.append("starts %r, want %r" % (machine.starts, want_starts))
    if run.problem is not None or not run.finished:
        problems.append("the run: %s, finished %r" % (run.problem, run.finished))
    if judged != [False, True, False, True, False, False]:
        problems.append("failed cases %r, want 1 and 3" % [i for i, j in enumerate(judged) if j])
    return problems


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
    problems = suite_run()
    print("%s a suite on the stand-in machine, hangs in two processor types"
          % ("FAIL" if problems else "ok  "))
    for p in problems:
        print("    " + p)
    failures += problems
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
