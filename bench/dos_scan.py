"""The entry scan timed inside DOSBox at a fixed emulated speed; measure()
returns the figures.

One DOSBox start times, for each configuration, the launcher finding its
last entry ('VXM -t LAST.ZZZ') and the floors reading the same file, each
started again and again by TICK.COM for enough BIOS ticks; each floor's
run on an empty file is its start, taken off both sides of its ratio. The
floors (bench/dos): FLOOR.COM adds up the bytes in a C loop; TFLOOR.COM
counts line ends with repne scasb, in the launcher's 512-byte blocks and
in 32 KiB blocks. The largest configuration once more with every line but
the last indented (the same bytes, no pattern line to compare) parts the
cost of passing over bytes from that of each pattern line.
"""

import os
import shutil
import sys
import tempfile

import gen_config

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from harness import machine, read_file  # noqa: E402
from harness.run_suite import write_bytes  # noqa: E402

# One BIOS tick: 65536 periods of the 1.193182 MHz timer.
TICK_MS = 65536 / 1193.182
# Program -> command line ({cfg}: the configuration's path) and what its
# plain run must write ({bytes}, {lines}: the file's).
PROGRAMS = {
    "vxm": ("C:\\VXM.COM -t " + gen_config.TARGET, "zzview " + gen_config.TARGET),
    "floor": ("Y:\\FLOOR.COM {cfg}", "bytes={bytes} "),
    "tight": ("Y:\\TFLOOR.COM {cfg}", "bytes={bytes} lines={lines}"),
    "tight_32k": ("Y:\\TFLOOR.COM -b 32768 {cfg}", "bytes={bytes} lines={lines}"),
}
FLOORS = ("floor", "tight", "tight_32k")


def configurations(sizes, breakdown):
    """Name and bytes of every configuration measured."""
    files = [("N%d" % n, gen_config.make_config(n, wait_lines=False)) for n in sizes]
    # A -W line before the match would end the listing with a key wait,
    # which nothing can answer inside the timed loop: none here.
    return files + [("PASS", gen_config.passed_over(gen_config.make_config(breakdown, False)))]


def batch(names, min_ticks, reads_dir):
    """The batch file's lines; result files by number (DOS cuts longer
    names to 8.3): Cpi.TXT the plain run, Tpi.TXT the timing of program p
    on configuration i, TEp.TXT of floor p on the empty file."""
    tick = "Y:\\TICK.COM %d " % min_ticks
    lines = ["@echo off", "c:", "cd \\EMPTY"]
    lines += [tick + PROGRAMS[k][0].format(cfg="C:\\EMPTY\\VXM.CFG") + " > Y:\\OUT\\TE%d.TXT"
              % FLOORS.index(k) for k in FLOORS]
    for i, d in enumerate(names):
        lines.append("cd \\" + d)
        for p, (command, _) in enumerate(PROGRAMS.values()):
            command = command.format(cfg="C:\\%s\\VXM.CFG" % d)
            lines += [command + " > Y:\\OUT\\C%d%d.TXT" % (p, i),
                      tick + command + " > Y:\\OUT\\T%d%d.TXT" % (p, i)]
    # DOS's reads of the file alone, without touching the bytes.
    lines += [tick + "Y:\\FLOOR.COM -r C:\\%s\\VXM.CFG > Y:\\OUT\\TR.TXT" % reads_dir, "cd \\"]
    return lines


def read_out(y, name):
    data = read_file(y, "\\OUT\\" + name)
    return None if data is None else data.decode("ascii", "replace")


def timing(y, name, problems):
    """{ms, runs, ticks} of one TICK.COM result file, or None."""
    text = read_out(y, name)
    fields = dict(f.split("=", 1) for f in (text or "").split() if "=" in f)
    runs, ticks = int(fields.get("runs", "0")), int(fields.get("ticks", "0"))
    if fields.get("status") != "0" or runs == 0:
        problems.append("%s: %s" % (name, "no result (DOSBox stopped early?)" if text is None
                                    else text.strip()))
        return None
    return {"ms": ticks * TICK_MS / runs, "runs": runs, "ticks": ticks}


def measure(build_dir, sizes, min_ticks, cycles, breakdown):
    """Times every configuration; the configuration of breakdown entries
    (one of sizes) is measured once more with its lines passed over."""
    files = configurations(sizes, breakdown)
    with tempfile.TemporaryDirectory(prefix="vxm-bench-") as work:
        c, y = os.path.join(work, "c"), os.path.join(work, "y")
        os.makedirs(os.path.join(y, "OUT"))
        for name, data in files + [("EMPTY", b"")]:
            write_bytes(os.path.join(c, name, "VXM.CFG"), data)
        for drive, program in [(y, "TICK.COM"), (y, "FLOOR.COM"), (y, "TFLOOR.COM"),
                               (c, "VXM.COM")]:
            shutil.copyfile(os.path.join(build_dir, program), os.path.join(drive, program))
        write_bytes(os.path.join(y, "BENCH.BAT"), "\r\n".join(
            batch([n for n, _ in files], min_ticks, "N%d" % breakdown)) + "\r\n")
        measurements = len(FLOORS) + 1 + len(PROGRAMS) * len(files)
        outcome = machine("dosbox", build_dir).run(
            work, ["mount c c", "mount y y", "y:", "call Y:\\BENCH.BAT"],
            120 + measurements * min_ticks * TICK_MS / 1000 * 4,
            cycles="fixed %d" % cycles, core="normal")
        if outcome.problem or not outcome.finished:
            raise RuntimeError("DOSBox did not finish the timings: %s"
                               % (outcome.problem or "out of time"))
        return collect(y, files, dict(cycles=cycles, min_ticks=min_ticks, tick_ms=TICK_MS,
                                      breakdown=breakdown))


def collect(y, files, out):
    problems = out["problems"] = []
    out["start"] = {k: timing(y, "TE%d.TXT" % FLOORS.index(k), problems) for k in FLOORS}
    out["reads"] = timing(y, "TR.TXT", problems)
    out["rows"] = []
    for i, (name, data) in enumerate(files):
        row = {"name": name, "entries": int(name[1:]) if name[1:].isdigit() else None,
               "bytes": len(data), "patterns": gen_config.pattern_lines(data)}
        for p, (k, (_, expected)) in enumerate(PROGRAMS.items()):
            expected = expected.format(bytes=len(data), lines=data.count(b"\n"))
            if expected not in (read_out(y, "C%d%d.TXT" % (p, i)) or ""):
                problems.append("%s: %s did not write %r" % (name, k, expected))
            row[k] = timing(y, "T%d%d.TXT" % (p, i), problems)
        # One entry leaves the floors next to nothing once their start is off.
        row["ratio"] = {k: None if row["entries"] == 1 else per(
            span(row["vxm"], out["start"][k]), span(row[k], out["start"][k])) for k in FLOORS}
        out["rows"].append(row)
    out.update(breakdown(out))
    return out


def span(a, b):
    """ms from timing b to timing a; None when one is missing."""
    return None if a is None or b is None else a["ms"] - b["ms"]


def per(x, n):
    """x / n; None when one is missing."""
    return None if x is None or n is None else x / n


def breakdown(out):
    """Emulated cycles of each part of the scan, from the timings."""
    rows = {r["name"]: r for r in out["rows"]}
    full, passed, one = rows["N%d" % out["breakdown"]], rows["PASS"], rows["N1"]
    start = out["start"]["floor"]
    patterns = full["patterns"] - passed["patterns"]

    def cycles(a, b):
        d = span(a, b)
        return None if d is None else d * out["cycles"]
    return {
        "passed_byte_cycles": per(cycles(passed["vxm"], one["vxm"]),
                                  passed["bytes"] - one["bytes"]),
        "floor_byte_cycles": per(cycles(passed["floor"], start), passed["bytes"]),
        "read_byte_cycles": per(cycles(out["reads"], start), full["bytes"]),
        "pattern_lines": patterns,
        "pattern_line_cycles": per(cycles(full["vxm"], passed["vxm"]), patterns),
        "pattern_share": per(span(full["vxm"], passed["vxm"]), span(full["vxm"], start)),
        "start_cycles": cycles(one["vxm"], start),
    }
