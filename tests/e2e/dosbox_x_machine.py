"""The harness's second emulator: DOSBox-X from the npm package "emulators"
(WebAssembly, run headless under node by tests/dosbox_x/run.js), as an
NEC PC-98 (machine=pc98) or as an IBM PC (machine=svga_s3).

scripts/setup.sh installs the package into BUILD/dosbox_x. The whole work
folder of a suite is handed in as the emulator's current directory and
handed back when the suite's batch ends, so drive Y: and every case's
drive C: are the same folders as with DOSBox 0.74, mounted by relative
path.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RUNNER = os.path.join(os.path.dirname(HERE), "dosbox_x", "run.js")

# Harness machine name -> DOSBox-X machine type.
MACHINES = {"pc98": "pc98", "ibm": "svga_s3"}
PC98_BANNER = "running in Japanese NEC PC-98 emulation mode"
WELCOME = "HAVE FUN WITH js-dos/DOSBox-X"   # the banner's last line, in both modes

# What cannot run on DOSBox-X, by suite file: (start of the case names,
# reason). SUITE_CHECK stands for the suite's own check.
SUITE_CHECK = "(the suite's own check)"
SKIPS = {}

# The paragraphs DOSBox-X's DOS leaves free to a program less those DOSBox
# 0.74 leaves (memsize=16, as PROBE reports them: 37,699 on the PC-98,
# 37,952 on the IBM PC, 39,629 on DOSBox 0.74), which the cases sized to
# the end of memory are told.
FREE_SHIFT = {"pc98": 37699 - 39629, "ibm": 37952 - 39629}

# The suites expect the variables DOSBox 0.74 starts programs with:
# COMSPEC, PATH and BLASTER, no PROMPT. DOSBox-X's SET turns PATH=Z:\ into
# its longer default path; the suites are told that one.
START_ENVIRONMENT = ["set PROMPT="]
START_PATH = "Z:\\;Z:\\SYSTEM;Z:\\BIN;Z:\\DOS;Z:\\4DOS;Z:\\DEBUG;Z:\\TEXTUTIL"


def emulator_dir(build_dir):
    return os.path.join(os.path.abspath(build_dir), "dosbox_x")


def missing(build_dir):
    """Why DOSBox-X cannot run here, or None."""
    emu = emulator_dir(build_dir)
    if shutil.which("node") is None:
        return "node is not installed (bash scripts/setup.sh)"
    for need in ("node_modules/emulators/dist/wdosbox-x.wasm", "asyncify.json"):
        if not os.path.exists(os.path.join(emu, need)):
            return "%s is missing (bash scripts/setup.sh)" % os.path.join(emu, need)
    return None


def config(machine, cputype=None, cycles="max"):
    cpu = "[cpu]\ncycles=%s\n" % cycles
    if cputype is not None:
        # The processor types need the normal core.
        cpu = "[cpu]\ncore=normal\ncputype=%s\ncycles=%s\n" % (cputype, cycles)
    return ("[sdl]\nautolock=false\n[dosbox]\nmachine=%s\nfastbioslogo=true\nmemsize=16\n"
            "%s[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n"
            % (MACHINES[machine], cpu))


def mount_path(work, root):
    """The path a batch mounts a folder of the work folder by."""
    return os.path.relpath(root, work).replace(os.sep, "/")


def run(work, machine, timeout, build_dir, autoexec, cputype=None, runner_args=()):
    """Runs the autoexec lines on DOSBox-X with the work folder handed in;
    they end by creating DONE.TXT there. Returns (finished, problem): the
    problem says why the run does not count (a crash, the wrong machine).
    runner_args go to run.js (screenshots, the case watchdog); finished is
    HUNG when run.js ended the run on a hanging case."""
    conf_text = config(machine, cputype) + "[autoexec]\n" + "\n".join(
        autoexec + ["mount w . > NUL", "echo done> W:\\DONE.TXT"]) + "\n"
    # A folder run before holds the last run's mark.
    if os.path.exists(os.path.join(work, "DONE.TXT")):
        os.remove(os.path.join(work, "DONE.TXT"))
    fd, conf = tempfile.mkstemp(suffix=".conf", prefix="vxm-dosbox-x-")
    with os.fdopen(fd, "w") as f:
        f.write(conf_text)
    console = conf + ".console"
    try:
        p = subprocess.run(["node", RUNNER, "--emu", emulator_dir(build_dir), "--conf", conf,
                            "--dir", work, "--timeout", str(timeout), "--console", console,
                            *runner_args],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           timeout=timeout + 60)
        shown = ""
        if os.path.exists(console):
            with open(console, "rb") as f:
                # The banner colours its words.
                shown = re.sub(r"\x1b\[[0-9;]*m", "", f.read().decode("utf-8", "replace"))
    finally:
        for path in (conf, console):
            if os.path.exists(path):
                os.remove(path)
    report = p.stdout.decode("utf-8", "replace").strip()
    if p.returncode == 5:
        return HUNG, None
    if p.returncode == 4:
        return False, "DOSBox-X failed: " + report
    # Nothing counts from a run on the wrong machine.
    if WELCOME not in shown:
        return False, "DOSBox-X showed no banner: " + report
    if (PC98_BANNER in shown) != (machine == "pc98"):
        return False, "DOSBox-X did not run as %s (its banner %s %r)" % (
            machine, "lacks" if machine == "pc98" else "says", PC98_BANNER)
    return p.returncode == 0, None


HUNG = "hung"


def run_watched(work, machine, count, out_dir, write_batch, case_limit, total_limit, build_dir):
    """The case watchdog on DOSBox-X: run.js ends a run whose last case
    mark stays for case_limit seconds; the hung case is recorded and the
    suite starts again on the cases after it. Returns (stopped, finished,
    problem) as case_watch.run_watched does, with the reason a run does
    not count."""
    stopped = {}
    first = 0
    deadline = time.monotonic() + total_limit
    marks = os.path.relpath(out_dir, work).replace(os.sep, "/")
    while first < count:
        # Only this run's marks may name its hung case.
        for name in os.listdir(out_dir):
            if name.upper().endswith(".GO"):
                os.remove(os.path.join(out_dir, name))
        write_batch(first)
        left = max(1, int(deadline - time.monotonic()))
        finished, problem = run(work, machine, left, build_dir, suite_autoexec(),
                                runner_args=("--marks", marks, "--case-timeout", str(case_limit)))
        if problem is not None or finished is not HUNG:
            return stopped, finished is True, problem
        hung = max(i for i in range(count)
                   if os.path.exists(os.path.join(out_dir, "%03d.GO" % i)))
        stopped[hung] = "hung: stopped after %g s" % case_limit
        first = hung + 1
        deadline += case_limit
    return stopped, True, None


def suite_autoexec():
    return ["@echo off"] + START_ENVIRONMENT + ["mount y y", "y:", "call Y:\\SUITE.BAT"]


def skip_reason(suite_path, machine, name):
    """Why the case (or SUITE_CHECK) is skipped on the machine, or None."""
    if machine not in MACHINES:
        return None
    for start, reason in SKIPS.get(os.path.basename(suite_path), []):
        if name.startswith(start):
            return reason
    return None
