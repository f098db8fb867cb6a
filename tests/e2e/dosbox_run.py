#!/usr/bin/env python3
"""Runs a suite of end-to-end cases against the real DOS programs in
headless DOSBox, all cases of a suite in one DOSBox start. --machine picks
DOSBox 0.74 (dosbox) or DOSBox-X as a PC-98 (pc98) or an IBM PC (ibm); see
dosbox_x_machine.py.

A suite is a Python file that defines CASES, a list of Case objects, and
may define check_suite(cases, results) for what only the cases together
show, SETUP (batch lines for the start of every DOSBox run) and
CASE_TIMEOUT. Each case gets a fresh drive C: built from its files; the
harness's own drive Y: holds XRUN.COM, the plans and the captured output. XRUN starts
the program with the exact command tail, sends standard output and error to
files and records the exit status. A watchdog (case_watch.py) stops a
case that hangs and runs the rest of the suite in a new DOSBox start.
"""

import argparse
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from e2e_case import Case  # noqa: E402,F401  (suites import it from here)
import case_watch  # noqa: E402
import dosbox_x_machine as dosbox_x  # noqa: E402

# Seconds one case may take, its batch lines before and after included.
CASE_TIMEOUT = 10


def dos_to_host(root, dos_path):
    """Host path for a path on drive C: ('\\TOOLS\\VXM.COM')."""
    parts = [p for p in dos_path.replace("/", "\\").split("\\") if p]
    return os.path.join(root, *parts)


def write_bytes(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if isinstance(data, str):
        data = data.encode("cp932")
    with open(path, "wb") as f:
        f.write(data)


def build_case_tree(case, index, work, build_dir):
    root = os.path.join(work, "c%03d" % index)
    os.makedirs(root)
    for dos_path, program in case.programs.items():
        src = os.path.join(build_dir, program + ".COM")
        dst = dos_to_host(root, dos_path)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(src, dst)
    for dos_path, data in case.files.items():
        if data is None:
            os.makedirs(dos_to_host(root, dos_path), exist_ok=True)
        else:
            write_bytes(dos_to_host(root, dos_path), data)
    for d in case.dirs:
        os.makedirs(dos_to_host(root, d), exist_ok=True)
    os.makedirs(dos_to_host(root, case.cwd), exist_ok=True)
    return root


def plan_bytes(case, index):
    out = "Y:\\OUT\\%03d.OUT" % index
    err = "Y:\\OUT\\%03d.ERR" % index
    st = "Y:\\OUT\\%03d.ST" % index
    tail = case.tail
    if isinstance(tail, str):
        tail = tail.encode("cp932")
    lines = [case.run, out, err, st, case.stdin or ""]
    return ("\r\n".join(lines) + "\r\n").encode("cp932") + tail


def batch_lines(case, index, root, mount=None):
    lines = [case_watch.start_mark_line("Y:\\OUT", index)]
    lines.append('mount -u c > NUL')
    lines.append('mount c "%s" > NUL' % (mount or root))
    lines.append("c:")
    lines.append("cd %s" % case.cwd)
    for name, value in case.env.items():
        lines.append("set %s=%s" % (name, value if value is not None else ""))
    lines.extend(case.before)
    lines.append("Y:\\XRUN.COM Y:\\PLAN\\%03d.PLN" % index)
    lines.extend(case.after)
    for name in case.env:
        restore = {"COMSPEC": "Z:\\COMMAND.COM", "PATH": "Z:\\"}.get(name.upper(), "")
        lines.append("set %s=%s" % (name, restore))
    lines.append("y:")
    return lines


def start_dosbox(work, cycles):
    conf = os.path.join(work, "dosbox.conf")
    with open(conf, "w") as f:
        f.write("[sdl]\noutput=surface\n[dosbox]\nmemsize=16\n[cpu]\ncore=auto\n"
                "cycles=%s\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n"
                "[autoexec]\nmount y \"%s\"\ny:\ncall Y:\\SUITE.BAT\nexit\n"
                % (cycles, os.path.join(work, "y")))
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    return subprocess.Popen(["dosbox", "-conf", conf, "-noconsole", "-exit"],
                            cwd=work, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def write_suite_batch(y, setup, case_lines, first):
    """SUITE.BAT: the suite's own set-up, the cases from first on, then
    the end mark."""
    lines = ["@echo off"] + list(setup)
    for one in case_lines[first:]:
        lines.extend(one)
    lines.append(case_watch.end_mark_line("Y:\\OUT"))
    with open(os.path.join(y, "SUITE.BAT"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp932"))


class Result:
    def __init__(self, root, stdout, stderr, status, raw_status):
        self.root = root
        self.stdout = stdout
        self.stderr = stderr
        self.status = status
        self.raw_status = raw_status

    def file(self, dos_path):
        """Bytes of a file on the case's drive C: after the run, or None."""
        p = dos_to_host(self.root, dos_path)
        if not os.path.exists(p):
            # DOS wrote it in upper case.
            p = dos_to_host(self.root, dos_path.upper())
        if not os.path.exists(p):
            return None
        with open(p, "rb") as f:
            return f.read()


def read_or_none(path):
    for p in (path, path.upper(), path.lower()):
        if os.path.exists(p):
            with open(p, "rb") as f:
                return f.read()
    return None


def show(b):
    return repr(b) if b is not None else "(nothing)"


def check_case(case, result, stopped=None):
    problems = []
    if stopped is not None:
        return [stopped]
    if result.raw_status is None:
        return ["no status recorded: the run hung or XRUN failed"]
    if result.raw_status.startswith(b"EXECFAIL"):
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


def load_suite(path):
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
    ap.add_argument("--machine", default="dosbox", choices=["dosbox"] + sorted(dosbox_x.MACHINES),
                    help="dosbox: DOSBox 0.74; pc98, ibm: DOSBox-X as a PC-98 or an IBM PC")
    args = ap.parse_args()

    if args.machine != "dosbox":
        why = dosbox_x.missing(args.build)
        if why is not None:
            print(why)
            return 2
    elif shutil.which("dosbox") is None:
        print("dosbox is not installed (apt-get install dosbox)")
        return 2
    os.environ["VXM_E2E_MACHINE"] = args.machine
    os.environ["VXM_E2E_START_PATH"] = "Z:\\" if args.machine == "dosbox" else dosbox_x.START_PATH
    os.environ["VXM_E2E_FREE_SHIFT"] = str(dosbox_x.FREE_SHIFT.get(args.machine, 0))
    # Suites may look at the build (link maps and the like) through this.
    os.environ["VXM_E2E_BUILD"] = os.path.abspath(args.build)
    suite = load_suite(args.suite)
    cases = [c for c in suite.CASES if not args.only or args.only in c.name]
    # What cannot run on this machine is left out, with the reason.
    skipped = []
    for case in cases:
        why = dosbox_x.skip_reason(args.suite, args.machine, case.name)
        if why is not None:
            skipped.append(case)
            print("skip %s: %s" % (case.name, why))
    cases = [c for c in cases if c not in skipped]
    cycles = getattr(suite, "CYCLES", "max")
    work = tempfile.mkdtemp(prefix="vxm-e2e-")
    y = os.path.join(work, "y")
    for d in ("OUT", "PLAN"):
        os.makedirs(os.path.join(y, d))
    shutil.copyfile(os.path.join(args.build, "XRUN.COM"), os.path.join(y, "XRUN.COM"))

    case_lines = []
    roots = []
    for i, case in enumerate(cases):
        root = build_case_tree(case, i, work, args.build)
        roots.append(root)
        write_bytes(os.path.join(y, "PLAN", "%03d.PLN" % i), plan_bytes(case, i))
        mount = dosbox_x.mount_path(work, root) if args.machine != "dosbox" else None
        case_lines.append(batch_lines(case, i, root, mount))

    timeout = getattr(suite, "TIMEOUT", 30 + 3 * len(cases))
    case_timeout = getattr(suite, "CASE_TIMEOUT", CASE_TIMEOUT)
    # Batch lines that begin every DOSBox start (mounts the cases share).
    setup = getattr(suite, "SETUP", [])
    if args.machine == "dosbox":
        stopped, finished = case_watch.run_watched(
            len(cases), os.path.join(y, "OUT"),
            lambda first: write_suite_batch(y, setup, case_lines, first),
            lambda: start_dosbox(work, cycles), case_timeout, timeout)
    else:
        stopped, finished, problem = dosbox_x.run_watched(
            work, args.machine, len(cases), os.path.join(y, "OUT"),
            lambda first: write_suite_batch(y, setup, case_lines, first),
            case_timeout, timeout, args.build)
        if problem is not None:
            print("FAIL %s" % problem)
            return 1

    failed = 0
    results = []
    for i, case in enumerate(cases):
        base = os.path.join(y, "OUT", "%03d" % i)
        raw = read_or_none(base + ".ST")
        status = None
        if raw is not None and not raw.startswith(b"EXECFAIL"):
            status = int(raw.split()[0])
        result = Result(roots[i], read_or_none(base + ".OUT"), read_or_none(base + ".ERR"),
                        status, raw)
        results.append(result)
        problems = check_case(case, result, stopped.get(i))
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
    why = dosbox_x.skip_reason(args.suite, args.machine, dosbox_x.SUITE_CHECK)
    if check_suite is not None and why is not None:
        print("skip %s: %s" % (dosbox_x.SUITE_CHECK, why))
    elif check_suite is not None and not args.only:
        try:
            check_suite(cases, results)
            print("ok   (the suite's own check)")
        except AssertionError as e:
            suite_failed = True
            print("FAIL (the suite's own check)\n    %s" % e)
    if not finished:
        print("%s did not finish within %d s" % ("DOSBox" if args.machine == "dosbox"
                                               else "DOSBox-X", timeout))
    print("%d passed, %d failed%s" % (len(cases) - failed, failed,
                                      ", %d skipped" % len(skipped) if skipped else ""))
    if args.keep:
        print("work directory kept: %s" % work)
    else:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed or suite_failed or not finished else 0


if __name__ == "__main__":
    sys.exit(main())
