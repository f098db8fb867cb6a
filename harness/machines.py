"""The machines DOS code runs on, one class each: DOSBox 0.74, and DOSBox-X
(the npm package "emulators", WebAssembly under node, run by
harness/dosbox_x/run.js) as an NEC PC-98 and as an IBM PC.

Every machine runs a list of autoexec lines on a work folder with a time
limit that holds whatever the DOS program does, and gives back what is in
the folder afterwards; its facts tell the suites what differs between
them. A new machine is one more class here and one more name in MACHINES.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time

from .build import Build
from .watch import Outcome, has_mark, watch_process

HERE = os.path.dirname(os.path.abspath(__file__))
RUNNER = os.path.join(HERE, "dosbox_x", "run.js")
DONE = "DONE.TXT"
# How long past its limit a run may take to end and report before it is
# killed: run.js ends itself at the limit, this is the last resort.
GRACE = 5


class Machine:
    """A machine's facts and its run. The facts: name (as the command lines
    and ctest name it), the PATH its DOS starts programs with, the
    paragraphs its DOS leaves free to a program beyond DOSBox 0.74's (for
    cases sized to the end of memory), whether it is a PC-98, and the
    processor types a case may ask for."""

    name = None
    title = None
    start_path = "Z:\\"
    free_shift = 0
    pc98 = False
    cpu_types = ()
    # Batch lines that give programs the environment DOSBox 0.74 starts
    # them with (COMSPEC, PATH and BLASTER, no PROMPT).
    environment = []

    def __init__(self, build):
        self.build = build if isinstance(build, Build) else Build(build)

    def missing(self):
        """Why the machine cannot run here, or None."""
        raise NotImplementedError

    def config(self, cpu=None, cycles="max", core=None):
        """The emulator's configuration up to its [autoexec]."""
        raise NotImplementedError

    def run(self, work, commands, limit, cpu=None, cycles="max", core=None,
            marks=None, cases=(), case_limit=None, shot=None, idle_shot=None,
            idle_after=None, idle_key=257):
        """Runs the autoexec lines (commands) with the work folder as the
        emulator's current directory ('mount c c' mounts work/c) and gives
        the Outcome; the folder then holds what DOS left there. The run ends
        within seconds of limit whatever DOS does. cpu: a processor type of
        cpu_types; marks: a folder under work with the case marks of cases
        (case numbers, in order), each allowed case_limit seconds. shot: a
        PNG of the screen at the end; idle_shot: a PNG once the console has
        shown idle_after and gone quiet, then the key idle_key pressed."""
        raise NotImplementedError

    def _write_conf(self, work, commands, cpu, cycles, core, last=()):
        """A configuration file (outside the work folder) whose autoexec runs
        the commands and then marks the run done in the work folder."""
        if os.path.exists(os.path.join(work, DONE)):
            os.remove(os.path.join(work, DONE))
        autoexec = list(commands) + ["mount w . > NUL", "echo done> W:\\" + DONE] + list(last)
        fd, conf = tempfile.mkstemp(suffix=".conf", prefix="vxm-machine-")
        with os.fdopen(fd, "w") as f:
            f.write(self.config(cpu, cycles, core) + "[autoexec]\n" + "\n".join(autoexec) + "\n")
        return conf


def _cpu_section(cpu, cycles, core):
    # The processor types need the normal core.
    if cpu is not None and core is None:
        core = "normal"
    lines = ["[cpu]"]
    if core is not None:
        lines.append("core=%s" % core)
    if cpu is not None:
        lines.append("cputype=%s" % cpu)
    lines.append("cycles=%s" % cycles)
    return "\n".join(lines) + "\n"


class DOSBox074(Machine):
    name = "dosbox"
    title = "DOSBox 0.74"
    cpu_types = ("386",)

    def missing(self):
        if shutil.which("dosbox") is None:
            return "dosbox is not installed (apt-get install dosbox)"
        return None

    def config(self, cpu=None, cycles="max", core=None):
        return ("[sdl]\noutput=surface\n[dosbox]\nmemsize=16\n%s"
                "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n"
                % _cpu_section(cpu, cycles, "auto" if core is None and cpu is None else core))

    def run(self, work, commands, limit, cpu=None, cycles="max", core=None,
            marks=None, cases=(), case_limit=None, shot=None, idle_shot=None,
            idle_after=None, idle_key=257):
        if shot is not None or idle_shot is not None:
            raise ValueError("DOSBox 0.74 takes no pictures of its screen here")
        conf = self._write_conf(work, commands, cpu, cycles, core, last=["exit"])
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        try:
            process = subprocess.Popen(["dosbox", "-conf", conf, "-noconsole", "-exit"],
                                       cwd=work, env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            return watch_process(process, os.path.join(work, DONE), limit,
                                 os.path.join(work, marks) if marks else None, cases,
                                 case_limit)
        finally:
            os.remove(conf)


class DOSBoxX(Machine):
    """DOSBox-X under node. The whole work folder is handed in as the
    emulator's current directory and handed back when the run ends."""

    machine_type = None
    cpu_types = ("8086", "80186", "286", "386")
    PC98_BANNER = "running in Japanese NEC PC-98 emulation mode"
    WELCOME = "HAVE FUN WITH js-dos/DOSBox-X"   # the banner's last line, in both modes
    # DOSBox-X's SET turns PATH=Z:\ into its longer default path.
    start_path = "Z:\\;Z:\\SYSTEM;Z:\\BIN;Z:\\DOS;Z:\\4DOS;Z:\\DEBUG;Z:\\TEXTUTIL"
    environment = ["set PROMPT="]

    @property
    def emulator_dir(self):
        """Where setup installed the package (node_modules/, asyncify.json)."""
        return self.build.path("dosbox_x")

    def missing(self):
        if shutil.which("node") is None:
            return "node is not installed (bash scripts/setup.sh)"
        for need in ("node_modules/emulators/dist/wdosbox-x.wasm", "asyncify.json"):
            if not os.path.exists(os.path.join(self.emulator_dir, need)):
                return "%s is missing (bash scripts/setup.sh)" % os.path.join(
                    self.emulator_dir, need)
        return None

    def config(self, cpu=None, cycles="max", core=None):
        return ("[sdl]\nautolock=false\n[dosbox]\nmachine=%s\nfastbioslogo=true\nmemsize=16\n"
                "%s[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n"
                % (self.machine_type, _cpu_section(cpu, cycles, core)))

    def run(self, work, commands, limit, cpu=None, cycles="max", core=None,
            marks=None, cases=(), case_limit=None, shot=None, idle_shot=None,
            idle_after=None, idle_key=257):
        started = time.monotonic()
        conf = self._write_conf(work, commands, cpu, cycles, core)
        console = conf + ".console"
        args = ["node", RUNNER, "--emu", self.emulator_dir, "--conf", conf, "--dir", work,
                "--done", DONE, "--timeout", str(limit), "--console", console]
        if marks is not None:
            args += ["--marks", marks, "--case-timeout", str(case_limit)]
        if shot is not None:
            args += ["--shot", shot]
        if idle_shot is not None:
            args += ["--idle-shot", idle_shot, "--idle-after", idle_after,
                     "--idle-key", str(idle_key)]
        try:
            try:
                p = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   timeout=limit + GRACE)
            except subprocess.TimeoutExpired:
                return Outcome(timed_out=True, took=time.monotonic() - started,
                               problem=None)
            shown = ""
            if os.path.exists(console):
                with open(console, "rb") as f:
                    # The banner colours its words.
                    shown = re.sub(r"\x1b\[[0-9;]*m", "", f.read().decode("utf-8", "replace"))
        finally:
            for path in (conf, console):
                if os.path.exists(path):
                    os.remove(path)
        took = time.monotonic() - started
        report = p.stdout.decode("utf-8", "replace").strip()
        if p.returncode == 4:
            return Outcome(problem="DOSBox-X failed: " + report, took=took)
        # Nothing counts from a run on the wrong machine.
        if self.WELCOME not in shown:
            return Outcome(problem="DOSBox-X showed no banner: " + report, took=took)
        if (self.PC98_BANNER in shown) != self.pc98:
            return Outcome(problem="DOSBox-X did not run as %s (its banner %s %r)" % (
                self.title, "lacks" if self.pc98 else "says", self.PC98_BANNER), took=took)
        outcome = Outcome(finished=p.returncode == 0, timed_out=p.returncode == 3,
                          took=took, console=shown)
        if p.returncode == 5:
            outcome.hung = max(i for i in cases if has_mark(os.path.join(work, marks), i))
        return outcome


class DOSBoxXPC98(DOSBoxX):
    name = "pc98"
    title = "DOSBox-X as a PC-98"
    machine_type = "pc98"
    pc98 = True
    # Paragraphs free to a program (memsize=16, as PROBE reports them):
    # 37,699 here, 39,629 on DOSBox 0.74.
    free_shift = 37699 - 39629


class DOSBoxXIBM(DOSBoxX):
    name = "ibm"
    title = "DOSBox-X as an IBM PC"
    machine_type = "svga_s3"
    # 37,952 paragraphs free here, 39,629 on DOSBox 0.74.
    free_shift = 37952 - 39629


MACHINES = {m.name: m for m in (DOSBox074, DOSBoxXPC98, DOSBoxXIBM)}


def machine(name, build):
    """The machine of that name ('dosbox', 'pc98', 'ibm') on a build."""
    return MACHINES[name](build)
