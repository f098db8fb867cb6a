#!/usr/bin/python3
"""Writes bench/results.md and the README's table of figures (between its
two marker lines) from the benchmark's results file, against the goals of
FIGURES, the one place they are kept.

    bench/render.py [RESULTS.json] [--readme README.md]
"""

import argparse
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
BEGIN = "<!-- figures: written by bench/render.py from bench/results.json -->"
END = "<!-- end of figures -->"
# A device goes when it buys no more than the noise: at most NOISE_BYTES
# bytes and less than NOISE_SHARE of the instructions of every run.
NOISE_BYTES = 4
NOISE_SHARE = 0.001


def held(name):
    return lambda r: next(x["held"] for x in r["memory"]["rows"] if x["name"] == name)


def ratios(floor, *entries):
    return lambda r: [x["ratio"][floor] for x in r["scan"]["rows"] if x["entries"] in entries]


def native(key):
    return lambda r: [x[key] for x in r["native"]]


# The table of figures: what is measured, its value(s) from the results,
# and its goal ("at most" or "at least" a bound; the size limit is the
# build's own, kept in the results), or None.
FIGURES = [
    ("size of `VXM.COM`, bytes", lambda r: r["size"]["bytes"],
     lambda r: ("at most", r["size"]["limit"])),
    ("memory free that the start needs, default environment, bytes",
     lambda r: r["memory"]["start_need"], ("at most", 14336)),
    ("memory free that a child run of two lines needs, bytes",
     lambda r: r["memory"]["child_need"], None),
    ("memory held while a program runs, overlay, bytes", held("overlay"), ("at most", 640)),
    ("the largest program that can still start then, bytes",
     lambda r: r["memory"]["largest"]["overlay"], None),
    ("memory held, child mode, 2 command lines, bytes", held("child, 2 command lines"),
     ("at most", 1024)),
    ("the largest program that can still start then, bytes",
     lambda r: r["memory"]["largest"]["child"], None),
    ("memory held, child mode, 10 / 50 command lines, bytes", lambda r: [
        held("child, %d command lines" % k)(r) for k in (10, 50)], None),
    ("memory held, child mode, lines that overflow the batch, bytes",
     held("child, 12 lines that overflow the batch (whole launcher)"), None),
    ("`VXM -t` finding the last of 100 entries, against the tight floor",
     ratios("tight", 100), ("at most", 1.9)),
    ("the same, 10,000 entries", ratios("tight", 10000), ("at most", 1.5)),
    ("the same, 1,000 entries", ratios("tight", 1000), None),
    ("the same against the tight floor in 32 KiB blocks, 100 / 1,000 / 10,000 entries",
     ratios("tight_32k", 100, 1000, 10000), None),
    ("the same against the C-loop floor", ratios("floor", 100, 1000, 10000), ("at most", 2.0)),
    ("a start on a one-entry configuration beyond a program that reads an empty file, "
     "emulated cycles", lambda r: r["scan"]["start_cycles"], None),
    ("native scan of 10,000 / 100,000 / 1,000,000 entries, MB/s", native("mb_per_s"), None),
    ("its slowest rate against its fastest (linear when near 1)",
     lambda r: min(native("mb_per_s")(r)) / max(native("mb_per_s")(r)), ("at least", 0.8)),
    ("its memory beside the file, most less least, KiB (constant when small)",
     lambda r: max(native("beside_kib")(r)) - min(native("beside_kib")(r)), ("at most", 256)),
]


def cell(v):
    """A table cell: a text, a number, or a timing (ms a run, runs, ticks)."""
    if v is None:
        return "-"
    if isinstance(v, str):
        return v
    if isinstance(v, dict):
        return "%.2f (%d runs, %d ticks)" % (v["ms"], v["runs"], v["ticks"])
    if isinstance(v, int) or abs(v) >= 100:
        return "{:,.0f}".format(v)
    return "{:,.2f}".format(v)


def table(head, rows):
    return (["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
            + ["| " + " | ".join(str(c) for c in r) + " |" for r in rows])


def figures(res):
    rows = []
    for measure, value, goal in FIGURES:
        try:
            values = value(res)
        except KeyError:
            continue            # a measurement left out
        values = values if isinstance(values, list) else [values]
        goal = goal(res) if callable(goal) else goal
        cells = [measure, " / ".join(cell(v) for v in values), "", ""]
        if goal:
            way, bound = goal
            ok = all(v is not None and (v <= bound if way == "at most" else v >= bound)
                     for v in values)
            cells[2:] = ["%s %s" % (way, cell(bound)), "yes" if ok else "**no**"]
        rows.append(cells)
    return table(["measure", "result", "goal", "met"], rows)


def part(title, lines, note=None):
    """A part of results.md: its title, a note, its table."""
    return ["### " + title, ""] + ([note, ""] if note else []) + lines + [""]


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
        rows.append(("`%s`" % r["name"], r["kind"], cell(r["without"]["bytes"]),
                     cell(r["saves_bytes"]), " / ".join(cell(saves[k]) for k in runs),
                     "**below the noise**" if noise else "buys its place"))
    return part("What each size and speed device buys", table(
        ["device", "kind", "bytes without it", "bytes it saves",
         "instructions it saves, %s" % " / ".join(runs), "verdict"], rows),
        "`VXM.COM` with one device turned off, against %s bytes and %s instructions of "
        "`VXM -t` on %s entries (%s) with all of them. Below the noise: at most %d bytes "
        "and under %.1f%% of the instructions of each run." % (
            cell(base["bytes"]), " / ".join(cell(base["instructions"][k]) for k in runs),
            " / ".join(cell(e) for e in runs.values()), " / ".join(runs), NOISE_BYTES,
            NOISE_SHARE * 100))


def scalars(d, prefix=""):
    """(dotted name, value) of every number and text below d."""
    out = []
    for k, v in d.items():
        if isinstance(v, dict):
            out += scalars(v, prefix + k + ".")
        elif isinstance(v, (int, float, str)) or (isinstance(v, list) and v and isinstance(
                v[0], (int, float, str))):
            out.append(("`%s%s`" % (prefix, k), " / ".join(
                cell(x) if not isinstance(x, str) else "`%s`" % x
                for x in (v if isinstance(v, list) else [v]))))
    return out


def rows_table(rows, keys=None):
    keys = keys or list(rows[0])
    return table(keys, [[cell(r[k]) for k in keys] for r in rows])


# The scan's ratios: a column for each floor.
RATIOS = {"VXM / C-loop floor": "floor", "VXM / tight floor": "tight",
          "VXM / tight floor, 32 KiB": "tight_32k"}


def markdown(res):
    out = ["## Benchmark", ""] + figures(res) + [""]
    mem, scan = res.get("memory"), res.get("scan")
    if res.get("ledger"):
        out += ledger_part(res["ledger"])
    if mem:
        out += part("Memory held while a program runs, bytes (`bench/memory.py`)",
                    rows_table(mem["rows"], ["name", "free", "held", "psp_above"]))
        out += part("Memory: the other figures, bytes", table(["figure", "value"], scalars(mem)))
    if scan:
        out += part("Entry scan in DOSBox, ms per run (`bench/dos_scan.py`)", rows_table(
            scan["rows"], ["name", "entries", "bytes", "patterns", "vxm"] + list(RATIOS.values())))
        out += part("Entry scan: ratios, start taken off both sides", rows_table(
            [dict({"configuration": r["name"]}, **{h: r["ratio"][k] for h, k in RATIOS.items()})
             for r in scan["rows"]]))
        out += part("Entry scan: the other figures", table(["figure", "value"], scalars(scan)))
        out += ["**Problem:** " + p + "\n" for p in scan["problems"]]
    if res.get("native"):
        out += part("Entry scan in the native build", rows_table(res["native"]))
    return "\n".join(out)


def write(res, md_path, readme_path):
    with open(md_path, "w") as f:
        f.write(markdown(res))
    if readme_path is None:
        return
    with open(readme_path) as f:
        head, rest = f.read().split(BEGIN + "\n", 1)
    with open(readme_path, "w") as f:
        f.write(head + BEGIN + "\n\n" + "\n".join(figures(res)) + "\n\n" + END
                + rest.split(END, 1)[1])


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
