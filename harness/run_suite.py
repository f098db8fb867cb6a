#!/usr/bin/env python3
"""Runs a suite of end-to-end cases against the real DOS programs on one
machine (harness/machines.py), all cases of a suite in one start of it, or
one start for each processor type the cases ask for.

    run_suite.py --build BUILD --suite tests/e2e/suite_NAME.py
                 [--machine dosbox|pc98|ibm] [--only TEXT] [--keep]

A suite is a Python file that defines CASES, a list of Case objects, or
cases(machine, build) that gives them; and may define check_suite(cases,
results) for what only the cases together show, setup(machine, build)
(batch lines for the start of every run), CASE_TIMEOUT, TIMEOUT and
CYCLES. Each case gets a fresh drive C: built from its files; the harness's
own drive Y: holds XRUN.COM, the plans and the captured output. XRUN starts
the program with the exact command tail, sends standard output and error to
files and records the exit status. The watchdog (watch.py) stops a case
that hangs and runs the rest of the suite in a new start.

run_cases(machine, cases) is the same run for a program of its own (the
bench): a Result for each case.
"""

import argparse
import importlib.util
import os
import shutil
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if ROOT not in sys.path:
    sys.path.insert(0, ROOT)

from harness import watch  # noqa: E402
from harness.machines import MACHINES, machine as make_machine  # noqa: E402
from harness.results import Result, host_path  # noqa: E402

# Seconds one case may take, its batch lines before and after included.
CASE_TIMEOUT = 10
MARKS = "y/OUT"


def write_bytes(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(data, str):
        data = data.encode("cp932")
    with open(path, "wb") as f:
        f.write(data)


def build_case_tree(case, root, build):
    os.makedirs(root)
    for dos_path, program in case.programs.items():
        dst = host_path(root, dos_path)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(build.path(program + ".COM"), dst)
    for dos_path, data in case.files.items():
        if data is None:
            os.makedirs(host_path(root, dos_path), exist_ok=True)
        else:
            write_bytes(host_path(root, dos_path), data)
    for d in case.dirs:
        os.makedirs(host_path(root, d), exist_ok=True)
    os.makedirs(host_path(root, case.cwd), exist_ok=True)


def plan_bytes(case, index):
    out = "Y:\\OUT\\%03d.OUT" % index
    err = "Y:\\OUT\\%03d.ERR" % index
    st = "Y:\\OUT\\%03d.ST" % index
    tail = case.tail
    if isinstance(tail, str):
        tail = tail.encode("cp932")
    lines = [case.run, out, err, st, case.stdin or ""]
    return ("\r\n".join(lines) + "\r\n").encode("cp932") + tail


def batch_lines(case, index, mount):
    lines = [watch.start_mark_line("Y:\\OUT", index)]
    lines.append('mount -u c > NUL')
    lines.append('mount c "%s" > NUL' % mount)
    lines.append("c:")
    lines.append("cd %s" % case.cwd)
    for name, value in case.env.items():
        lines.append("set %s=%s" % (name, value if value is not None else ""))
    lines.extend(case.before)
    if case.run is not None:
        lines.append("Y:\\XRUN.COM Y:\\PLAN\\%03d.PLN" % index)
    lines.extend(case.after)
    for name in case.env:
        restore = {"COMSPEC": "Z:\\COMMAND.COM", "PATH": "Z:\\"}.get(name.upper(), "")
        lines.append("set %s=%s" % (name, restore))
    lines.append("y:")
    return lines


def write_suite_batch(y, setup, case_lines, rest):
    """SUITE.BAT: the suite's own set-up, then the cases of rest."""
    lines = ["@echo off"] + list(setup)
    for i in rest:
        lines.extend(case_lines[i])
    with open(os.path.join(y, "SUITE.BAT"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp932"))


def show(b):
    return repr(b) if b is not None else "(nothing)"


def check_case(case, result, stopped=None):
    problems = []
    if stopped is not None:
        return [stopped]
    if not result.started:
        return ["never started: the run ended before this case"]
    if case.run is not None and result.raw_status is None:
        return ["no status recorded: the run hung or XRUN failed"]
    if case.run is not None and result.raw_status.startswith(b"EXECFAIL"):
        return ["XRUN could not start the program: %s" % result.raw_status.decode()]
    for what, want, got in (("stdout", case.stdout, result.stdout),
                            ("stderr", case.stderr, result.stderr)):
        if want is None:
            continue
        if isinstance(want, str):
            want = want.encode("cp932")
        if want != got:
            problems.append("%s:\n      want %s\n      got  %s" % (what, show(want), show(got)))
    if case.status is not None and case.status != result.status:
        problems.append("status: want %s, got %s" % (case.status, result.status))
    for dos_path, want in case.expect_files.items():
        got = result.file(dos_path)
        if isinstance(want, str):
            want = want.encode("cp932")
        if want != got:
            problems.append("file %s:\n      want %s\n      got  %s" % (dos_path, show(want), show(got)))
    if case.check is not None:
        try:
            case.check(result)
        except AssertionError as e:
            problems.append("check: %s" % e)
    return problems


class SuiteRun:
    """The cases of one suite on one machine: their drives, the starts
    (one for each processor type asked for), and a Result for each."""

    def __init__(self, machine, cases, setup=(), cycles="max", case_limit=CASE_TIMEOUT,
                 limit=None):
        self.machine = machine
        self.cases = cases
        self.setup = list(setup)
        self.cycles = cycles
        self.case_limit = case_limit
        self.limit = limit if limit is not None else 30 + 3 * len(cases)
        self.stopped = {}
        self.started = set()
        self.problem = None
        self.finished = True

    def run(self, work):
        build = self.machine.build
        y = os.path.join(work, "y")
        for d in ("OUT", "PLAN"):
            os.makedirs(os.path.join(y, d))
        shutil.copyfile(build.path("XRUN.COM"), os.path.join(y, "XRUN.COM"))
        case_lines, roots = [], []
        for i, case in enumerate(self.cases):
            root = os.path.join(work, "c%03d" % i)
            build_case_tree(case, root, build)
            roots.append(root)
            if case.run is not None:
                write_bytes(os.path.join(y, "PLAN", "%03d.PLN" % i), plan_bytes(case, i))
            case_lines.append(batch_lines(case, i, os.path.relpath(root, work).replace(os.sep, "/")))
        autoexec = ["@echo off"] + self.machine.environment + ["mount y y", "y:",
                                                                "call Y:\\SUITE.BAT"]
        marks = os.path.join(work, MARKS)
        for cpu in dict.fromkeys(c.cpu for c in self.cases):
            indices = [i for i, c in enumerate(self.cases) if c.cpu == cpu]

            def run_from(rest, seconds, cpu=cpu):
                watch.clear_marks(marks)
                outcome = self.machine.run(work, autoexec, seconds, cpu=cpu, cycles=self.cycles,
                                           marks=MARKS, cases=rest, case_limit=self.case_limit)
                self.started.update(i for i in rest if watch.has_mark(marks, i))
                return outcome

            stopped, outcome = watch.run_watched(
                indices, lambda rest: write_suite_batch(y, self.setup, case_lines, rest),
                run_from, self.case_limit, self.limit)
            self.stopped.update(stopped)
            if outcome.problem is not None:
                self.problem = outcome.problem
                return []
            self.finished = self.finished and outcome.finished
        return [Result(roots[i], os.path.join(y, "OUT"), i, self.machine, build,
                       started=i in self.started) for i in range(len(self.cases))]


def run_cases(machine, cases, each=None, **kw):
    """Runs the cases on the machine; a Result for each, each with
    .stopped (why the watchdog stopped it, or None). The cases' drives are
    gone afterwards: each(result), when given, is called while they are
    there. Raises RuntimeError when the run does not count or does not
    finish."""
    work = tempfile.mkdtemp(prefix="vxm-cases-")
    try:
        run = SuiteRun(machine, cases, **kw)
        results = run.run(work)
        if run.problem is not None or not run.finished:
            raise RuntimeError("%s did not finish: %s" % (machine.title, run.problem or
                                                          "out of time"))
        for i, result in enumerate(results):
            result.stopped = run.stopped.get(i)
            if each is not None:
                each(result)
        return results
    finally:
        shutil.rmtree(work, ignore_errors=True)


def load_suite(path):
    sys.path.insert(0, os.path.dirname(os.path.abspath(path)))
    spec = importlib.util.spec_from_file_location("suite", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True, help="build directory with the .COM files")
    ap.add_argument("--suite", required=True)
    ap.add_argument("--keep", action="store_true", help="keep the work directory")
    ap.add_argument("--only", help="run only cases whose name contains this")
    ap.add_argument("--machine", default="dosbox", choices=sorted(MACHINES),
                    help="; ".join("%s: %s" % (k, m.title) for k, m in sorted(MACHINES.items())))
    args = ap.parse_args()

    machine = make_machine(args.machine, args.build)
    why = machine.missing()
    if why is not None:
        print(why)
        return 2
    suite = load_suite(args.suite)
    if hasattr(suite, "cases"):
        cases = suite.cases(machine, machine.build)
    else:
        cases = suite.CASES
    cases = [c for c in cases if not args.only or args.only in c.name]
    # What cannot run on this machine is left out, with the reason.
    skipped = [c for c in cases if c.cpu is not None and c.cpu not in machine.cpu_types]
    for case in skipped:
        print("skip %s: %s has no %s" % (case.name, machine.title, case.cpu))
    cases = [c for c in cases if c not in skipped]
    setup = suite.setup(machine, machine.build) if hasattr(suite, "setup") else []
    run = SuiteRun(machine, cases, setup, cycles=getattr(suite, "CYCLES", "max"),
                   case_limit=getattr(suite, "CASE_TIMEOUT", CASE_TIMEOUT),
                   limit=getattr(suite, "TIMEOUT", None))
    work = tempfile.mkdtemp(prefix="vxm-e2e-")
    results = run.run(work)
    if run.problem is not None:
        print("FAIL %s" % run.problem)
        return 1

    failed = 0
    for i, case in enumerate(cases):
        problems = check_case(case, results[i], run.stopped.get(i))
        if problems:
            failed += 1
            print("FAIL %s" % case.name)
            for p in problems:
                print("    " + p)
        else:
            print("ok   %s" % case.name)
    # A suite may check its cases together: check_suite(cases, results)
    # raises AssertionError.
    check_suite = getattr(suite, "check_suite", None)
    suite_failed = False
    if check_suite is not None and not args.only:
        try:
            check_suite(cases, results)
            print("ok   (the suite's own check)")
        except AssertionError as e:
            suite_failed = True
            print("FAIL (the suite's own check)\n    %s" % e)
    if not run.finished:
        print("%s did not finish within %d s" % (machine.title, run.limit))
    print("%d passed, %d failed%s" % (len(cases) - failed, failed,
                                      ", %d skipped" % len(skipped) if skipped else ""))
    if args.keep:
        print("work directory kept: %s" % work)
    else:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed or suite_failed or not run.finished else 0


if __name__ == "__main__":
    sys.exit(main())
