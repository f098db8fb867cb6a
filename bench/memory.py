#!/usr/bin/env python3
"""Conventional memory the launcher holds while the program it started
runs, measured in DOSBox, and printed as Markdown.

    python3 bench/memory.py [--build-dir DIR]

1. PROBE.COM (tests/dos_helpers) as COMSPEC reports the largest free block
   (int 21h 48h, BX=FFFFh) and its PSP segment while it runs: started
   alone by XRUN, then by the launcher as an overlay and as a child, from
   the resident part with 2, 10 and 50 command lines and with the whole
   launcher when the lines overflow the batch. The differences are what
   the launcher holds.
2. The stacks: the probe reads how much of a stack area (zeroed before
   use; its place from VXM.map) was ever written, at each child start,
   over a few runs that go different ways: the resident part's 256 bytes
   in its runs, the launcher's own stack in the runs that keep it whole.
3. The memory the launcher's own start needs: the least block, searched
   for, in which HOLE.COM (tests/dos_helpers) can start 'VXM -t' with the
   default environment (the strings the probe receives from XRUN) and
   the run lists its entry.
4. The largest program each way can start: a small .EXE whose minimum
   allocation is searched for, started alone, as an overlay and as a
   child. An overlay start that passes the launcher's own check but that
   DOS still refuses ends with status 2; the band where that happens is
   shown too.
"""

import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, ROOT)

from harness import Build, Case  # noqa: E402
from harness.machines import DOSBox074  # noqa: E402
from harness.run_suite import run_cases as run_on  # noqa: E402
from run_support import exe_file, probe_runs  # noqa: E402

PROBE = "C:\\BIN\\PROBE.COM"
PROGRAMS = {"\\TOOLS\\VXM.COM": "VXM", "\\BIN\\PROBE.COM": "PROBE"}
GOAL_OVERLAY = 1024
GOAL_CHILD = 1536
GOAL_START = 17 * 1024
VXM_PATH = "C:\\TOOLS\\VXM.COM"
RESIDENT_STACK = 256
# Ten lines of 108 batch bytes each overflow the batch (1,024 bytes).
LONG = "  %s %s\r\n" % ("a" * 50, "b" * 50)


def map_symbol(build_dir, name):
    return Build(build_dir).map.symbols.get(name)


def resident_stack(build_dir):
    """Offset of the resident part's stack."""
    return Build(build_dir).map.symbol("__resident_end")


def stack_area(build_dir):
    """Offset and size of the launcher's stack."""
    return Build(build_dir).map.section(".bss.zz_stack")


def run_cases(build_dir, cases):
    """Runs the cases in one DOSBox start; a Result for each."""
    def read_runs(result):
        result.runs = probe_runs(result)

    results = run_on(DOSBox074(build_dir), cases, each=read_runs, limit=60 + len(cases))
    # A hung case spoils the figures.
    stopped = {i: r.stopped for i, r in enumerate(results) if r.stopped}
    if stopped:
        raise RuntimeError("DOSBox did not finish: %s" % stopped)
    return results


def launcher(name, config, env=None, **kw):
    e = {"COMSPEC": PROBE}
    e.update(env or {})
    files = {} if config is None else {"\\WORK\\VXM.cfg": config}
    files.update(kw.pop("files", {}))
    return Case(name, tail=kw.pop("tail", " PIC.MAG"), programs=kw.pop("programs", PROGRAMS),
                files=files, env=e, **kw)


def lines(n):
    return "*.MAG  view\r\n" + "".join("  again%d\r\n" % i for i in range(1, n))


def held_memory(build_dir):
    """The cases, their results, which stack each measured (None, 'resident'
    or 'whole'), and the launcher's stack size."""
    offset, size = stack_area(build_dir)
    whole = {"STACKAT": "%X,%X" % (offset, size)}
    resident = {"STACKAT": "%X,%X" % (resident_stack(build_dir), RESIDENT_STACK)}
    long_path = "C:\\A;C:\\B\\C;C:\\D\\E\\F;C:\\BIN\\..\\BIN\\.\\SUB"
    path_search = dict(COMSPEC=None, PATH=long_path)
    search_programs = dict(PROGRAMS, **{"\\BIN\\SUB\\COMMAND.COM": "PROBE"})
    cases = [
        (None, Case("alone", tail=" /c view", run=PROBE, programs={"\\BIN\\PROBE.COM": "PROBE"},
                    env={"COMSPEC": PROBE})),
        (None, launcher("overlay", "*.MAG  view\r\n")),
        ("resident", launcher("child, 2 command lines", lines(2), env=resident)),
        ("resident", launcher("child, 10 command lines", lines(10), env=resident)),
        ("resident", launcher("child, 50 command lines", lines(50), env=resident)),
        ("resident", launcher("child, long command line", "*.MAG  " + " ".join(
            "t%d$f$e" % i for i in range(12)) + "\r\n  again\r\n", env=resident,
            tail=" C:\\PIC\\DIR\\SOMEWHAT.MAG")),
        ("resident", launcher("child, searched along PATH", "*.MAG  view $a\r\n  again\r\n",
                              env=dict(resident, **path_search), programs=search_programs)),
        ("resident", launcher("child, configuration beside the program", None, env=resident,
                              tail=" C:\\PIC\\GIRL.MAG",
                              files={"\\TOOLS\\VXM.cfg": "*.TXT x\r\n*.MAG  view $d$p$f$e\r\n"
                                     "  again\r\n"})),
        ("whole", launcher("child, 12 lines that overflow the batch (whole launcher)",
                           "*.MAG  view\r\n" + LONG * 10 + "  again\r\n", env=whole)),
        ("whole", launcher("child, overflow, searched along PATH (whole launcher)",
                           "*.MAG  view $d$p$f$e $a\r\n" + LONG * 9 + "  again $a\r\n",
                           env=dict(whole, **path_search), programs=search_programs,
                           tail=" C:\\PIC\\GIRL.MAG")),
        ("whole", launcher("child, overflow, configuration named by -f (whole launcher)", None,
                           env=whole, tail=" -f..\\TOOLS\\.\\VXM.cfg C:\\PIC\\GIRL.MAG",
                           files={"\\TOOLS\\VXM.cfg": "*.TXT x\r\n*.MAG  view $a\r\n"
                                  + LONG * 9 + "  again\r\n"})),
    ]
    results = run_cases(build_dir, [c for _, c in cases])
    for (_, case), r in zip(cases, results):
        if not r.runs:
            raise RuntimeError("%s: the probe did not run (status %r, stderr %r)"
                               % (case.name, r.raw_status, r.stderr))
    return [c for _, c in cases], results, [k for k, _ in cases], size


# The minimum allocation a test .EXE may ask for, searched for each way of
# starting it: outcome(result) says whether it started.
def exe_case(kind, min_alloc):
    exe = {"\\BIN\\T.EXE": exe_file(42, min_alloc=min_alloc)}
    if kind == "alone":
        return Case("alone", run="C:\\BIN\\T.EXE", programs={}, files=exe)
    config = "*.MAG  view\r\n" + ("  again\r\n" if kind == "child" else "")
    return launcher(kind, config, env={"COMSPEC": "C:\\BIN\\T.EXE"}, files=exe,
                    programs={"\\TOOLS\\VXM.COM": "VXM"})


def outcome(kind, result):
    if kind == "alone":
        return "started" if result.status == 42 else "refused"
    if kind == "child":
        return "started" if result.status == 0 else "refused"
    return {42: "started", 2: "ended with 2", 1: "refused"}.get(result.status, repr(result.raw_status))


def default_environment(build_dir):
    """The strings of the environment a program receives when nothing is
    changed."""
    r = run_cases(build_dir, [Case("default environment", tail=" /c view", run=PROBE,
                                   programs={"\\BIN\\PROBE.COM": "PROBE"})])[0]
    if not r.runs:
        raise RuntimeError("the probe did not run (status %r)" % r.raw_status)
    return r.runs[0].env


def hole_case(strings, paragraphs):
    # HOLE's start-up splits its tail like the launcher's: quotes keep blanks.
    quoted = "".join(('"%s" ' if " " in x or "\t" in x else "%s ") % x for x in strings)
    tail = " %d %s-- %s -t PIC.MAG" % (paragraphs, quoted, VXM_PATH)
    return Case("start in %d paragraphs" % paragraphs, run="C:\\BIN\\HOLE.COM", tail=tail,
                programs={"\\BIN\\HOLE.COM": "HOLE", "\\TOOLS\\VXM.COM": "VXM"},
                files={"\\TOOLS\\VXM.cfg": "*.MAG  view $a\r\n"})


def hole_outcome(result):
    out = result.stdout or b""
    if result.status == 0 and b"view PIC.MAG" in out and b"chain=ok" in out:
        return "started"
    if result.status == 1 and b"chain=ok" in out:
        return "refused"
    return "failed: status %r, %r" % (result.raw_status, out)


def start_need(build_dir, strings):
    """The fewest paragraphs in which the launcher starts, and every
    outcome seen on the way."""
    # Below the file's own size DOS cannot load it whole: no start to judge.
    loads = (os.path.getsize(os.path.join(build_dir, "VXM.COM")) + 0x100 + 15) // 16
    best, seen = search(build_dir, ["hole"], lo=loads, hi=0x1000,
                        make=lambda kind, v: hole_case(strings, v),
                        judge=lambda kind, r: hole_outcome(r), lower=("refused",),
                        upper_only=True)
    return best[("hole", ("refused",))] + 1, seen


def search(build_dir, kinds, lo=0x100, hi=0xA000, points=24, make=None, judge=None,
           lower=("started",), upper_only=False):
    """For each kind and each boundary, the last value that is still on the
    lower side, by rounds of evenly spread points in one DOSBox start."""
    make = make or exe_case
    judge = judge or outcome
    # (kind, lower outcomes) -> [lo, hi]: lo known on the lower side, hi not.
    searches = {}
    for kind in kinds:
        searches[(kind, lower)] = [lo, hi]
        if kind == "overlay" and not upper_only:
            searches[(kind, ("started", "ended with 2"))] = [lo, hi]
    seen = {}
    while any(b - a > 1 for a, b in searches.values()):
        wanted = set()
        for (kind, _), (a, b) in searches.items():
            step = max(1, (b - a) // points)
            wanted.update((kind, v) for v in range(a + step, b, step))
        wanted = sorted(w for w in wanted if w not in seen)
        results = run_cases(build_dir, [make(k, v) for k, v in wanted])
        for (kind, v), r in zip(wanted, results):
            seen[(kind, v)] = judge(kind, r)
        for (kind, lower), bounds in searches.items():
            for (k, v), o in sorted(seen.items()):
                if k != kind or not bounds[0] < v < bounds[1]:
                    continue
                if o in lower:
                    bounds[0] = v
                else:
                    bounds[1] = v
    return {key: a for key, (a, b) in searches.items()}, seen


def kib(n):
    return "{:,} B".format(n)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build-dir", default=os.path.join(ROOT, "build"))
    ap.add_argument("--no-search", action="store_true", help="skip the largest-program search")
    args = ap.parse_args()
    build_dir = os.path.abspath(args.build_dir)
    if shutil.which("dosbox") is None:
        print("dosbox is not installed")
        return 2
    subprocess.run(["cmake", "--build", build_dir, "--target", "dos"],
                   check=True, stdout=subprocess.DEVNULL)

    cases, results, kinds, stack_size = held_memory(build_dir)
    alone = results[0].runs[0]
    print("| started | largest free block while the probe runs | held by the launcher "
          "| probe's PSP above the launcher's |")
    print("|---|---|---|---|")
    held = {}
    for case, r in zip(cases, results):
        run = r.runs[0]
        if case.name == "alone":
            print("| probe alone (by XRUN) | %s | - | - |" % kib(run.free * 16))
            continue
        # The most any start of the run saw held.
        least = min(x.free for x in r.runs)
        held[case.name] = (alone.free - least) * 16
        print("| %s | %s | %s | %s |" % (case.name, kib(least * 16), kib(held[case.name]),
                                         kib(max(x.psp - x.parent for x in r.runs) * 16)))
    ok_overlay = held["overlay"] <= GOAL_OVERLAY
    ok_child = held["child, 2 command lines"] <= GOAL_CHILD
    ok = ok_overlay and ok_child
    print()
    print("Overlay: %s held, goal at most %s: %s." % (kib(held["overlay"]), kib(GOAL_OVERLAY),
                                                       "met" if ok_overlay else "NOT MET"))
    print("Child, 2 command lines: %s held, goal at most %s: %s." % (
        kib(held["child, 2 command lines"]), kib(GOAL_CHILD), "met" if ok_child else "NOT MET"))

    bss = map_symbol(build_dir, "__bss_end") - map_symbol(build_dir, "__bss_start")
    image = os.path.getsize(os.path.join(build_dir, "VXM.COM"))
    resident = map_symbol(build_dir, "overlay_resident_end") - map_symbol(build_dir,
                                                                          "overlay_resident_start")
    child_part = resident_stack(build_dir) - map_symbol(build_dir, "child_resident")

    def deepest(kind):
        return max(run.stack for r, k in zip(results, kinds) if k == kind
                   for run in r.runs if run.stack is not None)

    print("Child, resident part: %s of code and the texts it writes, a %s stack, the plan, "
          "path and tails, the environment." % (kib(child_part), kib(RESIDENT_STACK)))
    print("Resident part's stack: at most %s of the %s were ever written, over its runs above."
          % (kib(deepest("resident")), kib(RESIDENT_STACK)))
    print("Child, whole launcher: image %s, storage %s (of it the stack, %s), "
          "environment copy and the memory block header on top." % (kib(image), kib(bss),
                                                                    kib(stack_size)))
    print("Launcher's stack: at most %s of the %s were ever written, over the whole-launcher "
          "runs above." % (kib(deepest("whole")), kib(stack_size)))
    print("Resident code of an overlay start: %s." % kib(resident))

    if args.no_search:
        return 0 if ok else 1
    strings = default_environment(build_dir)
    paragraphs, seen = start_need(build_dir, strings)
    odd = sorted((v, o) for (_, v), o in seen.items() if o not in ("started", "refused"))
    if odd:
        raise RuntimeError("start in a hole: %r" % odd)
    need = paragraphs * 16
    ok_start = need <= GOAL_START
    ok = ok and ok_start
    print()
    print("Start: `%s -t` with the default environment (%s) needs %s B free, a block of %d "
          "paragraphs; goal at most %s: %s. Of it %s are the image, its storage and stack "
          "(the link map's `__bss_end`), the rest the environment copy with the program's "
          "path." % (VXM_PATH, ", ".join("`%s`" % x for x in strings), "{:,}".format(need),
                     paragraphs, kib(GOAL_START), "met" if ok_start else "NOT MET",
                     kib(map_symbol(build_dir, "__bss_end"))))
    best, seen = search(build_dir, ["alone", "overlay", "child"])
    print()
    print("| started | largest minimum allocation of an .EXE that starts | beside the probe alone |")
    print("|---|---|---|")
    for kind in ("alone", "overlay", "child"):
        v = best[(kind, ("started",))]
        beside = "-" if kind == "alone" else kib((best[("alone", ("started",))] - v) * 16)
        print("| %s | %d paragraphs (%s) | %s |" % (kind, v, kib(v * 16), beside))
    first_2 = best[("overlay", ("started",))] + 1
    last_2 = best[("overlay", ("started", "ended with 2"))]
    if last_2 >= first_2:
        print()
        print("Overlay: from %d to %d paragraphs the launcher's check let the start go on and "
              "DOS refused it after the launcher had given up its memory: status 2 (this DOS "
              "counts the whole last page of the file). Above that the check refuses: status 1." %
              (first_2, last_2))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
