#!/usr/bin/env python3
"""The watchdog on a real emulator: a case that never ends must fail as
hung, by name, whether its program loops or the shell waits for a key, and
the case after it must still run and pass.

    test_hang.py BUILD MACHINE"""

import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RUN_SUITE = os.path.join(os.path.dirname(os.path.dirname(HERE)), "harness", "run_suite.py")


def main():
    build, machine = sys.argv[1], sys.argv[2]
    started = time.monotonic()
    p = subprocess.run([sys.executable, RUN_SUITE, "--build", build,
                        "--suite", os.path.join(HERE, "hang_cases.py"), "--machine", machine],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    took = time.monotonic() - started
    out = p.stdout.decode("utf-8", "replace")
    print(out)
    problems = []
    for line in ("ok   before the hang", "FAIL the hanging case", "FAIL waiting in MORE",
                 "hung: stopped after 3 s", "ok   after the hang", "2 passed, 2 failed"):
        if line not in out:
            problems.append("missing: %r" % line)
    if out.count("hung: stopped after 3 s") != 2:
        problems.append("want two hung cases")
    if p.returncode != 1:
        problems.append("harness status %d, want 1" % p.returncode)
    for p_ in problems:
        print("FAIL " + p_)
    print("watchdog on %s: %.1f s" % (machine, took))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
