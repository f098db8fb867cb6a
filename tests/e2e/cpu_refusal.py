#!/usr/bin/env python3
"""The processor refusal, run for real: DOSBox-X with cputype 8086, 80186
and 286, and 386 as the control, one start each.

RUN86.COM (8086 code alone) first shows how the emulated processor
behaves (FLAGS bits 12-15, what PUSH SP stores, a shift by 32), which must
be that processor's; then it runs VXM.COM with no arguments, its standard
output and error in files and its exit status recorded. The batch then
runs VXM.COM once more from the shell and goes on to the next command.

    cpu_refusal.py --build BUILD --machine pc98|ibm
"""

import argparse
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import dosbox_x_machine as dosbox_x  # noqa: E402

REFUSAL = "このプログラムには386以上のCPUが必要です.".encode("cp932")
USAGE = b"Usage : VXM [-t|-h|-f<config file>] <file name>\r\n"

# cputype -> what RUN86 reads of the processor (see run86.S).
PROBES = {
    "8086": "F202 F202 FFFE 0000",
    "80186": "F202 F202 FFFE 0001",
    "286": "0202 0202 0000 0001",
    "386": "0202 7202 0000 0001",
}

BATCH = ["@echo off", "mount c c", "c:", "C:\\RUN86.COM", "C:\\VXM.COM > C:\\SHELL.OUT",
         # The shell creates a redirection's file even when the IF is false:
         # two files, whose contents tell.
         "if errorlevel 1 echo refused> C:\\REFUSED.TXT",
         "if not errorlevel 1 echo ran> C:\\RAN.TXT", "echo next> C:\\NEXT.TXT"]


def read(root, name):
    path = os.path.join(root, "c", name)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def check(cputype, root):
    problems = []
    probe = read(root, "CPU.TXT")
    probe = probe.decode("ascii", "replace").strip() if probe is not None else None
    if probe != PROBES[cputype]:
        # Nothing else counts on a processor that is not the one asked for.
        return ["the processor is not a %s: RUN86 read %r, want %r"
                % (cputype, probe, PROBES[cputype])]
    refuses = cputype != "386"
    status = read(root, "ST.TXT")
    want = {
        "OUT.TXT": b"" if refuses else USAGE,
        "ERR.TXT": REFUSAL if refuses else None,
        "ST.TXT": b"0001 \r\n" if refuses else b"0000 \r\n",
        "REFUSED.TXT": b"refused\r\n" if refuses else None,
        "RAN.TXT": None if refuses else b"ran\r\n",
        "NEXT.TXT": b"next\r\n",
    }
    if refuses:
        want["SHELL.OUT"] = b""
    for name, data in want.items():
        got = read(root, name)
        if data is not None and got != data:
            problems.append("%s: want %r, got %r" % (name, data, got))
    for name in ("RAN.TXT" if refuses else "REFUSED.TXT",):
        if read(root, name):
            problems.append("%s: want nothing, got %r" % (name, read(root, name)))
    if status is None:
        problems.append("no status: RUN86 did not finish")
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--machine", required=True, choices=sorted(dosbox_x.MACHINES))
    args = ap.parse_args()
    why = dosbox_x.missing(args.build)
    if why is not None:
        print(why)
        return 2
    failed = 0
    for cputype in PROBES:
        work = tempfile.mkdtemp(prefix="vxm-cpu-")
        c = os.path.join(work, "c")
        os.makedirs(c)
        for name in ("VXM.COM", "RUN86.COM"):
            shutil.copyfile(os.path.join(args.build, name), os.path.join(c, name))
        finished, problem = dosbox_x.run(work, args.machine, 60, args.build, BATCH,
                                         cputype=cputype)
        problems = [problem] if problem else []
        if not finished and not problem:
            problems.append("DOSBox-X did not finish")
        if not problems:
            problems = check(cputype, work)
        name = "cputype %s: %s" % (cputype, "refused, DOS goes on" if cputype != "386"
                                   else "the control runs")
        if problems:
            failed += 1
            print("FAIL %s" % name)
            for p in problems:
                print("    " + p)
        else:
            print("ok   %s" % name)
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (len(PROBES) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
