#!/usr/bin/python3
"""Writes bench/results.md and the README's table of figures from the
benchmark's results file, against the goals below.

    bench/render.py [RESULTS.json] [--readme README.md]

The README's table goes between its two marker lines; nothing else of the
README is touched.
"""

import argparse
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# The goals: the most each figure may be. The size limit is the build's
# own (VXM_SIZE_LIMIT), kept in the results with the size.
GOALS = {"start_need": 14336, "held_overlay": 640, "held_child_2_lines": 1024,
         "tight": {100: 1.9, 10000: 1.5}, "floor": 2.0}
# A device goes when it buys no more than the noise: at most NOISE_BYTES
# bytes and less than NOISE_SHARE of the instructions of every run.
NOISE_BYTES = 4
NOISE_SHARE = 0.001
# The native scan counts as linear when the slowest size keeps this share
# of the fastest one's rate, its memory as constant when the RSS beside the
# file varies by no more than this many KiB.
LINEAR_SHARE = 0.8
CONSTANT_KIB = 256
BEGIN = "<!-- figures: written by bench/render.py from bench/results.json -->"
END = "<!-- end of figures -->"
OVERFLOW = "child, 12 lines that overflow the batch (whole launcher)"


def n(v):
    return "-" if v is None else "{:,}".format(int(round(v)))


def met(ok):
    return "yes" if ok else "**no**"


def fits(value, goal):
    return value is not None and value <= goal


def table(head, rows):
    return (["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
            + ["| " + " | ".join(str(c) for c in r) + " |" for r in rows])


def scan_ratios(scan, floor):
    """Rows of 100 entries and more, and their ratios against the floor."""
    rows = [r for r in scan["rows"] if (r["entries"] or 0) >= 100]
    return rows, " / ".join("-" if r["ratio"][floor] is None else "%.2f" % r["ratio"][floor]
                            for r in rows) + " times"


def summary(res):
    """measure, result, goal, met: one row a figure with a goal, and the
    figures beside them."""
    out = []
    size = res["size"]
    out.append(("size of `VXM.COM`", "%s bytes" % n(size["bytes"]),
                "at most %s bytes" % n(size["limit"]), met(fits(size["bytes"], size["limit"]))))
    mem = res.get("memory")
    if mem:
        held = {r["name"]: r["held"] for r in mem["rows"]}
        most = mem["largest"]
        out += [
            ("memory free that the start needs, default environment",
             "%s bytes" % n(mem["start_need"]), "at most %s bytes" % n(GOALS["start_need"]),
             met(fits(mem["start_need"], GOALS["start_need"]))),
            ("memory free that a child run of two lines needs",
             "%s bytes" % n(mem["child_need"]), "", ""),
            ("memory held while a program runs, overlay; the largest program that can still "
             "start", "%s bytes; %s bytes" % (n(held["overlay"]), n(most["overlay"])),
             "at most %s bytes" % n(GOALS["held_overlay"]),
             met(fits(held["overlay"], GOALS["held_overlay"]))),
            ("memory held, child, 2 / 10 / 50 short command lines; the largest program that "
             "can still start (two lines)", "%s bytes; %s bytes" % (" / ".join(
                 n(held["child, %d command lines" % k]) for k in (2, 10, 50)), n(most["child"])),
             "at most %s bytes for two lines" % n(GOALS["held_child_2_lines"]),
             met(fits(held["child, 2 command lines"], GOALS["held_child_2_lines"]))),
            ("memory held, child, lines that overflow the batch", "%s bytes" % n(held[OVERFLOW]),
             "", ""),
        ]
    scan = res.get("scan")
    if scan:
        rows, shown = scan_ratios(scan, "tight")
        goal = GOALS["tight"]
        out.append(("DOSBox, `VXM -t` finding the last of %s entries, against the tight floor"
                    % " / ".join(n(r["entries"]) for r in rows), shown, "at most " + " and ".join(
                        "%g (%s)" % (g, n(e)) for e, g in sorted(goal.items())) + " times",
                    met(all(fits(r["ratio"]["tight"], goal[r["entries"]])
                            for r in rows if r["entries"] in goal))))
        out.append(("the same against the tight floor reading in 32 KiB blocks",
                    scan_ratios(scan, "tight_32k")[1], "", ""))
        rows, shown = scan_ratios(scan, "floor")
        out.append(("the same against the C-loop floor", shown, "at most %g times"
                    % GOALS["floor"], met(all(fits(r["ratio"]["floor"], GOALS["floor"])
                                              for r in rows))))
        out.append(("DOSBox, a start on a one-entry configuration, beyond a program that reads "
                    "an empty file", "%s emulated cycles" % n(scan["start_cycles"]), "", ""))
    native = res.get("native")
    if native:
        rates = [r["rate"] for r in native]
        beside = [r["beside_kib"] for r in native]
        out.append(("native scan of %s to %s entries" % (n(native[0]["entries"]),
                                                         n(native[-1]["entries"])),
                    "%.0f to %.0f MB/s; %s to %s KiB beside the file" % (
                        min(rates) / 1e6, max(rates) / 1e6, n(min(beside)), n(max(beside))),
                    "linear, constant memory", met(min(rates) >= LINEAR_SHARE * max(rates)
                                                   and max(beside) - min(beside) <= CONSTANT_KIB)))
    return out


def ledger_part(led):
    base, runs = led["base"], led["runs"]
    rows = []
    for r in led["devices"]:
        if r["without"] is None:
            rows.append(("`%s`" % r["name"], r["kind"], "build failed", "", "", ""))
            continue
        saves = r["saves_instructions"]
        noise = r["saves_bytes"] <= NOISE_BYTES and all(
            saves[k] < NOISE_SHARE * base["instructions"][k] for k in runs)
        rows.append(("`%s`" % r["name"], r["kind"], n(r["without"]["bytes"]), n(r["saves_bytes"]),
                     " / ".join(n(saves[k]) for k in runs),
                     "**below the noise**" if noise else "buys its place"))
    return ["### What each size and speed device buys", "",
            "`VXM.COM` built with one device turned off, against %s bytes and %s instructions "
            "(%s) with all of them; below the noise: saves at most %d bytes and under %.1f%% of "
            "the instructions of each run." % (
                n(base["bytes"]), " / ".join(n(base["instructions"][k]) for k in runs),
                " / ".join("%s: `VXM -t` on %s" % (k, "1 entry" if e == 1 else "%s entries" % n(e))
                           for k, e in runs.items()),
                NOISE_BYTES, NOISE_SHARE * 100), ""] + table(
        ["device", "kind", "bytes without it", "bytes it saves",
         "instructions it saves, %s" % " / ".join(runs), "verdict"], rows)


def memory_part(mem):
    most = mem["largest"]
    first, last = mem["overlay_status_2"]
    figures = [
        ("the start needs free, with the default environment (%s)"
         % ", ".join("`%s`" % s for s in mem["environment"]), mem["start_need"]),
        ("of it the image, its storage and stack (the link map's `__bss_end`)",
         mem["program_memory"]),
        ("a child run of two lines needs free, its interpreter a .COM of 11 bytes",
         mem["child_need"]),
        ("child mode's resident part: code and the texts it writes", mem["child_part"]),
        ("its stack, and the most of it ever written", "%s / %s" % (
            n(mem["resident_stack"]), n(mem["deepest_stack"]["resident"]))),
        ("the whole launcher's storage", mem["storage"]),
        ("its stack, and the most of it ever written", "%s / %s" % (
            n(mem["stack_size"]), n(mem["deepest_stack"]["whole"]))),
        ("an overlay start's resident code", mem["overlay_code"]),
    ] + [("the largest .EXE (its minimum allocation) that starts %s" % k,
          most[k]) for k in most]
    if last >= first:
        figures.append(("overlay: the launcher's check lets it go on and DOS refuses it "
                        "(status 2), from / to", "%s / %s" % (n(first), n(last))))
    return ["", "### Memory (`bench/memory.py`)", ""] + table(
        ["started", "largest free block while the probe runs", "held by the launcher",
         "probe's PSP above the launcher's"],
        [("probe alone (by XRUN)", n(mem["alone_free"]), "-", "-")]
        + [(r["name"], n(r["free"]), n(r["held"]), n(r["psp_above"])) for r in mem["rows"]]
    ) + [""] + table(["figure", "bytes"], [(k, v if isinstance(v, str) else n(v))
                                           for k, v in figures])


def scan_part(scan):
    def cell(t):
        return "failed" if t is None else "%.2f (%d runs, %d ticks)" % (
            t["ms"], t["runs"], t["ticks"])
    floors = ("floor", "tight", "tight_32k")
    rows = []
    for r in scan["rows"]:
        label = ("1 entry" if r["entries"] == 1 else "%s entries" % n(r["entries"]) if r["entries"] else "%s entries, every line "
                 "but the last indented" % n(scan["breakdown"]))
        # One entry leaves the floors next to nothing once their start is off.
        ratios = ["-" if r["entries"] == 1 or r["ratio"][k] is None else "%.2f" % r["ratio"][k]
                  for k in floors]
        rows.append([label, n(r["bytes"])] + [cell(r[k]) for k in ("vxm",) + floors] + ratios)
    figures = [("each floor's start, on an empty file: C-loop / tight / tight, 32 KiB, ms",
                " / ".join("-" if scan["start"][k] is None else "%.3f" % scan["start"][k]["ms"]
                           for k in floors))] + [
        (label, "-" if scan[key] is None else fmt % scan[key]) for label, key, fmt in [
            ("emulated cycles to pass over a byte, VXM (indented configuration)",
             "passed_byte_cycles", "%.1f"),
            ("the same, the C-loop floor", "floor_byte_cycles", "%.1f"),
            ("the same, DOS's 512-byte reads alone (FLOOR.COM -r)", "read_byte_cycles", "%.1f"),
            ("emulated cycles to read and compare a pattern line", "pattern_line_cycles", "%.0f"),
            ("pattern lines of the largest configuration", "pattern_lines", "%d"),
            ("share of its scan that goes to them", "pattern_share", "%.2f"),
            ("emulated cycles of a start beyond FLOOR.COM's on an empty file", "start_cycles",
             "%.0f")]]
    return ["", "### Entry scan in DOSBox", ""] + table(
        ["configuration", "file bytes", "VXM, ms per run", "C-loop floor", "tight floor",
         "tight floor, 32 KiB blocks", "VXM / C-loop floor", "VXM / tight floor",
         "VXM / tight floor, 32 KiB"], rows) + [""] + table(["figure", "value"], figures) + [
        "", "DOSBox 0.74, `core=normal`, `cycles=fixed %d`; the BIOS tick count (%.2f ms a "
        "tick) over at least %d ticks a measurement; each ratio has the floor's own start taken "
        "off both sides." % (scan["cycles"], scan["tick_ms"], scan["min_ticks"])] + [
        "\n**Problem:** " + p for p in scan["problems"]]


def native_part(native):
    return ["", "### Entry scan in the native build", ""] + table(
        ["entries", "file bytes", "best run, ms", "median run, ms", "MB/s (best)",
         "peak RSS, KiB", "peak RSS less the stand-in's two copies of the file, KiB"],
        [(n(r["entries"]), n(r["bytes"]), "%.2f" % (r["best_s"] * 1e3),
          "%.2f" % (r["median_s"] * 1e3), "%.1f" % (r["rate"] / 1e6), n(r["rss_peak_kb"]),
          n(r["beside_kib"])) for r in native])


def markdown(res):
    out = ["## Benchmark", ""] + table(["measure", "result", "goal", "met"], summary(res)) + [""]
    for key, part in (("ledger", ledger_part), ("memory", memory_part), ("scan", scan_part),
                      ("native", native_part)):
        if res.get(key):
            out += part(res[key])
    return "\n".join(out) + "\n"


def write(res, md_path, readme_path):
    with open(md_path, "w") as f:
        f.write(markdown(res))
    if readme_path is None:
        return
    with open(readme_path) as f:
        head, rest = f.read().split(BEGIN + "\n", 1)
    tail = rest.split(END, 1)[1]
    figures = "\n".join(table(["measure", "result", "goal", "met"], summary(res)))
    with open(readme_path, "w") as f:
        f.write(head + BEGIN + "\n\n" + figures + "\n\n" + END + tail)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("results", nargs="?", default=os.path.join(HERE, "results.json"))
    ap.add_argument("--readme", default=os.path.join(ROOT, "README.md"))
    args = ap.parse_args()
    with open(args.results) as f:
        res = json.load(f)
    write(res, os.path.splitext(args.results)[0] + ".md", args.readme)


if __name__ == "__main__":
    main()
