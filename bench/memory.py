"""Conventional memory, measured in DOSBox; measure() returns the figures.

PROBE.COM as COMSPEC reports the largest free block, its PSP and how much
of a stack area (zeroed before use, its place from VXM.map) was written:
started alone, then by the launcher as an overlay and as a child (its
resident part, or the whole launcher when the lines overflow the batch);
the differences are what the launcher holds. HOLE.COM gives the least
block, by bisection, in which 'VXM -t' lists its entry and a child run of
two lines runs. A small .EXE gives the largest minimum allocation that
still starts each way; an overlay start that passes the launcher's check
but that DOS refuses ends with status 2, a band given too.
"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, ROOT)

from harness import Build, Case  # noqa: E402
from harness.machines import DOSBox074  # noqa: E402
from harness.probe import RESIDENT_STACK, RESIDENT_STACK_AT, exe_file, probe_runs  # noqa: E402
from harness.run_suite import run_cases as run_on  # noqa: E402

PROBE = "C:\\BIN\\PROBE.COM"
PROGRAMS = {"\\TOOLS\\VXM.COM": "VXM", "\\BIN\\PROBE.COM": "PROBE"}
VXM_PATH = "C:\\TOOLS\\VXM.COM"
# Ten lines of 108 batch bytes each overflow the batch (1,024 bytes).
LONG = "  %s %s\r\n" % ("a" * 50, "b" * 50)
# An interpreter that writes "x" and ends with status 0.
TINY_COM = bytes([0xB4, 0x02, 0xB2, 0x78, 0xCD, 0x21, 0xB8, 0x00, 0x4C, 0xCD, 0x21])
TWO_LINES = "*.MAG  view\r\n  again\r\n"


def run_cases(build_dir, cases):
    """Runs the cases in one DOSBox start; a Result for each, with the
    probe's runs. A hung case spoils the figures."""
    results = run_on(DOSBox074(build_dir), cases, limit=60 + len(cases),
                     each=lambda r: setattr(r, "runs", probe_runs(r)))
    stopped = {i: r.stopped for i, r in enumerate(results) if r.stopped}
    if stopped:
        raise RuntimeError("DOSBox did not finish: %s" % stopped)
    return results


def launcher(name, config, env=None, files=None, **kw):
    files = dict(files or {}, **({} if config is None else {"\\WORK\\VXM.cfg": config}))
    kw.setdefault("programs", PROGRAMS)
    return Case(name, tail=kw.pop("tail", " PIC.MAG"), files=files,
                env=dict({"COMSPEC": PROBE}, **(env or {})), **kw)


def held_cases(link_map):
    """(stack measured, case): None, 'resident' or 'whole'."""
    whole = {"STACKAT": "%X,%X" % link_map.section(".bss.zz_stack")}
    resident = {"STACKAT": "%X,%X" % (RESIDENT_STACK_AT, RESIDENT_STACK)}
    search = dict(COMSPEC=None, PATH="C:\\A;C:\\B\\C;C:\\D\\E\\F;C:\\BIN\\..\\BIN\\.\\SUB")
    search_programs = dict(PROGRAMS, **{"\\BIN\\SUB\\COMMAND.COM": "PROBE"})
    lines = lambda n: "*.MAG  view\r\n" + "".join("  again%d\r\n" % i for i in range(1, n))
    beside = lambda config: {"\\TOOLS\\VXM.cfg": config}
    alone = lambda name, env: Case(name, tail=" /c view", run=PROBE, env=env,
                                   programs={"\\BIN\\PROBE.COM": "PROBE"})
    return [
        (None, alone("alone", {"COMSPEC": PROBE})),
        (None, alone("default environment", {})),
        (None, launcher("overlay", "*.MAG  view\r\n")),
        ("resident", launcher("child, 2 command lines", lines(2), resident)),
        ("resident", launcher("child, 10 command lines", lines(10), resident)),
        ("resident", launcher("child, 50 command lines", lines(50), resident)),
        ("resident", launcher("child, long command line", "*.MAG  " + " ".join(
            "t%d$f$e" % i for i in range(12)) + "\r\n  again\r\n", resident,
            tail=" C:\\PIC\\DIR\\SOMEWHAT.MAG")),
        ("resident", launcher("child, searched along PATH", "*.MAG  view $a\r\n  again\r\n",
                              dict(resident, **search), programs=search_programs)),
        ("resident", launcher("child, configuration beside the program", None, resident,
                              beside("*.TXT x\r\n*.MAG  view $d$p$f$e\r\n  again\r\n"),
                              tail=" C:\\PIC\\GIRL.MAG")),
        ("whole", launcher("child, 12 lines that overflow the batch (whole launcher)",
                           "*.MAG  view\r\n" + LONG * 10 + "  again\r\n", whole)),
        ("whole", launcher("child, overflow, searched along PATH (whole launcher)",
                           "*.MAG  view $d$p$f$e $a\r\n" + LONG * 9 + "  again $a\r\n",
                           dict(whole, **search), programs=search_programs,
                           tail=" C:\\PIC\\GIRL.MAG")),
        ("whole", launcher("child, overflow, configuration named by -f (whole launcher)", None,
                           whole, beside("*.TXT x\r\n*.MAG  view $a\r\n" + LONG * 9
                                         + "  again\r\n"),
                           tail=" -f..\\TOOLS\\.\\VXM.cfg C:\\PIC\\GIRL.MAG")),
    ]


def held(build_dir, link_map):
    """Bytes held by each way of starting, and the deepest use of each stack."""
    cases = held_cases(link_map)
    results = run_cases(build_dir, [c for _, c in cases])
    for (_, case), r in zip(cases, results):
        if not r.runs:
            raise RuntimeError("%s: the probe did not run (status %r, stderr %r)"
                               % (case.name, r.raw_status, r.stderr))
    alone = results[0].runs[0].free
    rows = [{"name": case.name, "free": min(x.free for x in r.runs) * 16,
             # The most any start of the run saw held.
             "held": (alone - min(x.free for x in r.runs)) * 16,
             "psp_above": max(x.psp - x.parent for x in r.runs) * 16}
            for (_, case), r in zip(cases[2:], results[2:])]
    deepest = {kind: max(run.stack for (k, _), r in zip(cases, results) if k == kind
                         for run in r.runs if run.stack is not None)
               for kind in ("resident", "whole")}
    return {"alone_free": alone * 16, "rows": rows, "deepest_stack": deepest,
            "environment": results[1].runs[0].env}


def exe_case(kind, min_alloc):
    """A small .EXE asking for min_alloc paragraphs, started alone, as an
    overlay or as a child (two lines)."""
    exe = {"\\BIN\\T.EXE": exe_file(42, min_alloc=min_alloc)}
    if kind == "alone":
        return Case("alone", run="C:\\BIN\\T.EXE", programs={}, files=exe)
    return launcher(kind, TWO_LINES if kind == "child" else "*.MAG  view\r\n",
                    {"COMSPEC": "C:\\BIN\\T.EXE"}, exe, programs={"\\TOOLS\\VXM.COM": "VXM"})


def exe_outcome(kind, result):
    started = {"alone": 42, "overlay": 42, "child": 0}[kind]
    if result.status == started:
        return "started"
    return {2: "ended with 2", 1: "refused"}.get(result.status, repr(result.raw_status))


def hole_case(kind, strings, paragraphs):
    """HOLE starting the launcher in a block of the given size: 'start' lists
    an entry, 'child' runs two lines with a tiny interpreter."""
    if kind == "child":
        strings = [s for s in strings if not s.startswith("COMSPEC=")] + ["COMSPEC=C:\\BIN\\I.COM"]
    # HOLE's start-up splits its tail like the launcher's: quotes keep blanks.
    quoted = "".join(('"%s" ' if " " in x or "\t" in x else "%s ") % x for x in strings)
    args, config = ("-t PIC.MAG", "*.MAG  view $a\r\n") if kind == "start" else (
        "PIC.MAG", "*.MAG  view $a\r\n  again\r\n")
    return Case("%s in %d paragraphs" % (kind, paragraphs), run="C:\\BIN\\HOLE.COM",
                tail=" %d %s-- %s %s" % (paragraphs, quoted, VXM_PATH, args),
                programs={"\\BIN\\HOLE.COM": "HOLE", "\\TOOLS\\VXM.COM": "VXM"},
                files={"\\TOOLS\\VXM.cfg": config, "\\BIN\\I.COM": TINY_COM})


def hole_outcome(kind, result):
    out = result.stdout or b""
    listed = b"view PIC.MAG" in out if kind == "start" else b"xx" in out
    if result.status == 0 and listed and b"chain=ok" in out:
        return "started"
    # Just above the file's size DOS itself may refuse the load (HOLE's
    # status 252): the launcher does not start there either.
    if result.status in (1, 252) and b"chain=ok" in out:
        return "refused"
    raise RuntimeError("%s: status %r, %r" % (result.name, result.raw_status, out))


def search(build_dir, make, judge, searches, points=24):
    """searches: (kind, outcomes on the lower side) -> [lo, hi], lo known to
    be on the lower side and hi not. Narrows each to the last value on the
    lower side, by rounds of evenly spread points in one DOSBox start."""
    seen = {}
    while any(b - a > 1 for a, b in searches.values()):
        wanted = set()
        for (kind, _), (a, b) in searches.items():
            step = max(1, (b - a) // points)
            wanted.update((kind, v) for v in range(a + step, b, step))
        wanted = sorted(w for w in wanted if w not in seen)
        cases = [make(k, v) for k, v in wanted]
        for w, case, r in zip(wanted, cases, run_cases(build_dir, cases)):
            r.name = case.name
            seen[w] = judge(w[0], r)
        for (kind, lower), bounds in searches.items():
            for (k, v), o in sorted(seen.items()):
                if k == kind and bounds[0] < v < bounds[1]:
                    bounds[0 if o in lower else 1] = v
    return {key: a for key, (a, b) in searches.items()}


def measure(build_dir):
    link_map = Build(build_dir).map
    symbol = link_map.symbol
    out = held(build_dir, link_map)
    # Below the file's own size DOS cannot load it whole: no start to judge.
    loads = (os.path.getsize(os.path.join(build_dir, "VXM.COM")) + 0x100 + 15) // 16
    need = search(build_dir, lambda kind, v: hole_case(kind, out["environment"], v), hole_outcome,
                  {(k, ("refused",)): [loads, 0x1000] for k in ("start", "child")})
    started, status_2 = ("started",), ("started", "ended with 2")
    bounds = {(k, started): [0x100, 0xA000] for k in ("alone", "overlay", "child")}
    bounds[("overlay", status_2)] = [0x100, 0xA000]
    largest = search(build_dir, exe_case, exe_outcome, bounds)
    out.update(
        start_need=(need[("start", ("refused",))] + 1) * 16,
        child_need=(need[("child", ("refused",))] + 1) * 16,
        largest={k: largest[(k, started)] * 16 for k in ("alone", "overlay", "child")},
        overlay_status_2=[(largest[("overlay", started)] + 1) * 16,
                          largest[("overlay", status_2)] * 16],
        stack_size=link_map.section(".bss.zz_stack")[1],
        resident_stack=RESIDENT_STACK,
        child_part=symbol("__resident_end") - symbol("child_resident"),
        overlay_code=symbol("overlay_resident_end") - symbol("overlay_resident_start"),
        storage=symbol("__bss_end") - symbol("__bss_start"),
        program_memory=symbol("__bss_end"))
    return out
