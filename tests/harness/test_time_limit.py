#!/usr/bin/env python3
"""A run's time limit holds whatever DOS does: on the machine, runs that
never end (the shell's MORE waiting for a key, a program that loops with
interrupts off) must be ended and reported as timed out within seconds of
their limit; a run that ends in time must say it finished.

    test_time_limit.py BUILD MACHINE"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
from harness import machine as make_machine  # noqa: E402

LIMIT = 6
# Seconds past the limit a run may take to end and report.
SLACK = 4
PAGES = "".join("line %d\r\n" % i for i in range(100))

# name, files on C:, commands, whether the run ends by itself.
RUNS = [
    # DOSBox 0.74 has no MORE: PAUSE waits there.
    ("MORE waits for a key", {"PAGES.TXT": PAGES}, ["more < PAGES.TXT", "pause"], False),
    ("a program loops with interrupts off", {"HANG.COM": b"\xfa\xeb\xfe"}, ["HANG.COM"], False),
    ("a short run finishes", {"PAGES.TXT": "x\r\n"}, ["type PAGES.TXT > NUL"], True),
]


def main():
    build, name = sys.argv[1], sys.argv[2]
    machine = make_machine(name, build)
    why = machine.missing()
    if why is not None:
        print(why)
        return 2
    failed = 0
    for what, files, commands, ends in RUNS:
        work = tempfile.mkdtemp(prefix="vxm-limit-")
        try:
            os.makedirs(os.path.join(work, "c"))
            for file, data in files.items():
                with open(os.path.join(work, "c", file), "wb") as f:
                    f.write(data.encode("ascii") if isinstance(data, str) else data)
            outcome = machine.run(work, ["@echo off", "mount c c > NUL", "c:"] + commands, LIMIT)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        problems = []
        if outcome.problem is not None:
            problems.append(outcome.problem)
        if outcome.finished != ends:
            problems.append("finished %r, want %r" % (outcome.finished, ends))
        if outcome.timed_out == ends:
            problems.append("timed out %r, want %r" % (outcome.timed_out, not ends))
        if outcome.took > LIMIT + SLACK:
            problems.append("ended after %.1f s, limit %d s" % (outcome.took, LIMIT))
        print("%s %s on %s (%.1f s)" % ("FAIL" if problems else "ok  ", what, machine.title,
                                        outcome.took))
        for p in problems:
            print("    " + p)
        failed += bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
