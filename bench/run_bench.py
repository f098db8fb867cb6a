#!/usr/bin/env python3
"""Benchmark of the launcher: program size, memory held while a program
runs, the entry scan in DOSBox against the least a reader of the file
must do, and the entry scan in the native build. Builds what it needs and
prints the results as Markdown.

    python3 bench/run_bench.py [--build-dir DIR] [--source DIR]
                               [--min-ticks T] [--cycles C]
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import dos_scan  # noqa: E402
import gen_config  # noqa: E402

DOS_SIZES = [1, 100, 1000, 10000]
# Entries and timed runs of each native measurement.
NATIVE_SIZES = [(10000, 200), (100000, 40), (1000000, 10)]
NATIVE_ROUNDS = 3
SIZE_GOAL = 8 * 1024
SCAN_GOAL = 2.0
# Native throughput counts as linear when the slowest size keeps this share
# of the fastest one's rate; memory as constant when the RSS beside the
# file varies by no more than this many KiB.
LINEAR_SHARE = 0.8
CONSTANT_KIB = 256


def build(source, build_dir):
    subprocess.run(["cmake", "-S", source, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                    "-DVXM_BENCH=ON"], check=True, stdout=subprocess.DEVNULL)
    jobs = str(os.cpu_count() or 2)
    subprocess.run(["cmake", "--build", build_dir, "-j", jobs, "--target", "dos",
                    "native_scan"], check=True,
                   stdout=subprocess.DEVNULL)


def program_memory(build_dir):
    """Bytes from the PSP to the end of the zeroed storage and stack, from
    the link map; the environment copy comes on top."""
    try:
        with open(os.path.join(build_dir, "VXM.map")) as f:
            m = re.search(r"0x([0-9a-f]+)\s+__bss_end = \.", f.read())
    except OSError:
        return None
    return int(m.group(1), 16) if m else None


def memory_report(build_dir):
    """The output and status of bench/memory.py, or None while it does not
    exist."""
    script = os.path.join(HERE, "memory.py")
    if not os.path.exists(script):
        return None
    done = subprocess.run([sys.executable, script, "--build-dir", build_dir],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return done.stdout.strip(), done.returncode


def native_once(program, path, runs):
    out = subprocess.run([program, path, gen_config.TARGET, str(runs)], check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    return {k: float(v) for k, v in (f.split("=", 1) for f in out.split())}


def native_runs(build_dir):
    """Each size in its own process, NATIVE_ROUNDS times over, sizes taking
    turns; the fastest round counts, and the highest peak memory."""
    program = os.path.join(build_dir, "native_scan")
    work = tempfile.mkdtemp(prefix="vxm-native-")
    try:
        paths = []
        for entries, _ in NATIVE_SIZES:
            paths.append(os.path.join(work, "N%d.CFG" % entries))
            with open(paths[-1], "wb") as f:
                f.write(gen_config.make_config(entries, wait_lines=True))
        rounds = [[] for _ in NATIVE_SIZES]
        for _ in range(NATIVE_ROUNDS):
            for i, (entries, runs) in enumerate(NATIVE_SIZES):
                rounds[i].append(native_once(program, paths[i], runs))
        best = []
        for rows in rounds:
            row = min(rows, key=lambda r: r["best_s"])
            row["rss_peak_kb"] = max(r["rss_peak_kb"] for r in rows)
            best.append(row)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for (entries, _), row in zip(NATIVE_SIZES, best):
        row["entries"] = entries
        row["rate"] = row["bytes"] / row["best_s"]
        # The stand-in holds the file twice during a run.
        row["beside_kib"] = row["rss_peak_kb"] - 2 * row["bytes"] / 1024
    return best


def n(v):
    return "{:,}".format(int(v))


def yes_no(ok):
    return "yes" if ok else "no"


def ms(t):
    return t.ms_per_run() if t is not None else None


def net_ratio(row, start):
    """VXM/floor of one configuration, with the start cost taken off both."""
    vxm, floor, s = ms(row["vxm"]), ms(row["floor"]), ms(start)
    if vxm is None or floor is None or s is None:
        return None
    return (vxm - s) / (floor - s)


def size_rows(dos):
    return [r for r in dos["rows"] if r["entries"] is not None]


def print_summary(size, memory, dos, native):
    print("## Benchmark\n")
    print("| # | measure | result | goal | met |")
    print("|---|---|---|---|---|")
    print("| 1 | size of `build/VXM.COM` | %s bytes | under 8 KiB (8,192 bytes) | %s |"
          % (n(size), yes_no(size < SIZE_GOAL)))
    if memory is None:
        print("| 2 | conventional memory the launcher holds while a program runs, overlay "
              "and child mode | **not measured yet** (`bench/memory.py` is not there) | | |")
    else:
        print("| 2 | conventional memory the launcher holds while a program runs, overlay "
              "and child mode | see below (`bench/memory.py`) | | |")
    scan = [r for r in size_rows(dos) if r["entries"] >= 100]
    ratios = [net_ratio(r, dos["start"]) for r in scan]
    if scan and all(x is not None for x in ratios):
        shown = " / ".join("%.2f" % x for x in ratios)
        met = yes_no(all(x <= SCAN_GOAL for x in ratios))
    else:
        shown, met = "failed (see below)", "no"
    print("| 3 | DOSBox: time to find the last of %s entries, VXM / floor (start taken off) "
          "| %s | at most 2 | %s |"
          % (" / ".join(n(r["entries"]) for r in scan), shown, met))
    rates = [r["rate"] for r in native]
    beside = [r["beside_kib"] for r in native]
    linear = min(rates) >= LINEAR_SHARE * max(rates)
    constant = max(beside) - min(beside) <= CONSTANT_KIB
    print("| 4 | native: scan of %s entries | %.1f MB/s; %s to %s KiB beside the file "
          "for %s to %s entries | linear, constant memory | %s |"
          % (n(native[-1]["entries"]), rates[-1] / 1e6, n(round(min(beside))),
             n(round(max(beside))), n(native[0]["entries"]), n(native[-1]["entries"]),
             yes_no(linear and constant)))
    print()


def print_memory(memory, image):
    if image is not None:
        print("VXM.COM takes %s bytes of memory from its PSP to the end of its stack (the "
              "link map's `__bss_end`); its copy of the environment comes on top." % n(image))
        print()
    if memory is None:
        return
    text, status = memory
    print("### Memory held while a program runs (`bench/memory.py`)\n")
    if status == 0:
        print(text)
    else:
        print("`bench/memory.py` failed (status %d):\n\n    %s"
              % (status, text.replace("\n", "\n    ")))
    print()


def timing_cell(t):
    if t is None:
        return "failed"
    return "%.2f (%d runs, %d ticks)" % (t.ms_per_run(), t.runs, t.ticks)


def print_dos(dos):
    start = dos["start"]
    print("### Entry scan in DOSBox\n")
    print("| configuration | file bytes | VXM, ms per run | floor, ms per run | VXM / floor "
          "| VXM / floor, start taken off |")
    print("|---|---|---|---|---|---|")
    for r in dos["rows"]:
        if r["entries"] == 1:
            label = "1 entry (the wanted one only)"
        elif r["entries"] is not None:
            label = "%s entries" % n(r["entries"])
        else:
            label = "%s entries, every line but the last indented" % n(dos["breakdown"])
        vxm, floor = ms(r["vxm"]), ms(r["floor"])
        raw = "%.2f" % (vxm / floor) if vxm and floor else "-"
        net = net_ratio(r, start)
        if r["entries"] == 1 and vxm and floor:
            # The floor has next to nothing left once the start is off.
            net_cell = "- (VXM's fixed cost: %.2f ms more)" % (vxm - floor)
        else:
            net_cell = "%.2f" % net if net is not None else "-"
        print("| %s | %s | %s | %s | %s | %s |"
              % (label, n(r["bytes"]), timing_cell(r["vxm"]), timing_cell(r["floor"]), raw,
                 net_cell))
    print()
    if start is not None:
        print("Starting a program at all (FLOOR.COM on an empty file): %.3f ms per run "
              "(%d runs, %d ticks)." % (ms(start), start.runs, start.ticks))
        print()
    print_breakdown(dos)
    print("DOSBox 0.74, `core=normal`, `cycles=fixed %d`; times from the BIOS tick count "
          "(%.2f ms a tick) over at least %d ticks per measurement, taken by TICK.COM, which "
          "starts the program again and again with its output sent to NUL. VXM runs "
          "`VXM -t %s`, whose entry `*.ZZZ` is the last one; the floor is FLOOR.COM, which "
          "reads the same file with int 21h 3Fh in 512-byte blocks and adds up its bytes. "
          "The configurations mix wildcard patterns with drives and directories, `?` "
          "patterns, Shift-JIS patterns and tokens, `;` comment lines and trailing comments, "
          "indented further command lines and empty lines, with CR LF line ends. They have "
          "no `-W` line: its key wait after the listing could not be answered inside the "
          "timed loop."
          % (dos["cycles"], dos_scan.TICK_MS, dos["min_ticks"], gen_config.TARGET))
    for p in dos["problems"]:
        print("\n**Problem:** " + p)
    print()


def print_breakdown(dos):
    """Where the scan's time goes: passing over bytes, and each pattern line."""
    rows = {r["name"]: r for r in dos["rows"]}
    full = rows.get("N%d" % dos["breakdown"])
    passed = rows.get("PASS")
    one = rows.get("N1")
    start = dos["start"]
    if not (full and passed and one and start) or None in (
            full["vxm"], passed["vxm"], one["vxm"], passed["floor"]):
        return
    bytes_ = passed["bytes"] - one["bytes"]
    vxm_byte = (ms(passed["vxm"]) - ms(one["vxm"])) * 1e6 / bytes_
    floor_byte = (ms(passed["floor"]) - ms(start)) * 1e6 / passed["bytes"]
    patterns = full["patterns"] - passed["patterns"]
    per_pattern = (ms(full["vxm"]) - ms(passed["vxm"])) * 1e3 / patterns
    share = (ms(full["vxm"]) - ms(passed["vxm"])) / (ms(full["vxm"]) - ms(start))
    cycles_per_ns = dos["cycles"] / 1e6
    print("Where the time goes, from the indented configuration (the same bytes, no pattern "
          "line before the wanted one): passing over a byte costs VXM %.0f ns (about %.0f "
          "emulated cycles), the floor %.0f ns (about %.0f); reading and comparing each of "
          "the %s pattern lines adds %.1f us (about %.0f cycles), %.0f%% of the scan."
          % (vxm_byte, vxm_byte * cycles_per_ns, floor_byte, floor_byte * cycles_per_ns,
             n(patterns), per_pattern, per_pattern * 1e3 * cycles_per_ns, share * 100))
    reads = dos.get("reads")
    if reads is not None:
        print()
        read_byte = (ms(reads) - ms(start)) * 1e6 / full["bytes"]
        print("Of each byte's cost, DOS's 512-byte reads alone (FLOOR.COM -r, which does not "
              "touch the bytes) take %.0f ns (about %.0f cycles), the same for both."
              % (read_byte, read_byte * cycles_per_ns))
    print()


def print_native(native):
    print("### Entry scan in the native build\n")
    print("| entries | file bytes | best run, ms | median run, ms | MB/s (best) "
          "| peak RSS, KiB | peak RSS - 2 x file, KiB |")
    print("|---|---|---|---|---|---|---|")
    for r in native:
        print("| %s | %s | %.2f | %.2f | %.1f | %s | %s |"
              % (n(r["entries"]), n(r["bytes"]), r["best_s"] * 1e3, r["median_s"] * 1e3,
                 r["rate"] / 1e6, n(r["rss_peak_kb"]), n(round(r["beside_kib"]))))
    print()
    print("Native build (Release) on the in-memory stand-in platform: the configuration is "
          "handed to it as an in-memory file (read 512 bytes a call), so the figure is the "
          "launcher's own work without disk reads. Each size runs in its own process with "
          "%s or more runs, the sizes taking turns %d times; the fastest round is shown, "
          "with the highest peak memory of all rounds. The stand-in holds the file twice while a run goes on (its file "
          "table and the open handle's copy), hence the last column, which is the memory of "
          "the program itself. The same mix as above, with a `-W` line now and then (the "
          "stand-in answers the key wait)." % (n(NATIVE_SIZES[-1][1]), NATIVE_ROUNDS))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build-dir", default=os.path.join(ROOT, "build-bench"))
    ap.add_argument("--source", default=ROOT, help="source tree to build and measure")
    ap.add_argument("--min-ticks", type=int, default=100,
                    help="BIOS ticks each DOSBox measurement spans at least")
    ap.add_argument("--cycles", type=int, default=10000, help="DOSBox fixed cycles")
    args = ap.parse_args()

    if shutil.which("dosbox") is None:
        print("dosbox is not installed: run scripts/setup.sh first.", file=sys.stderr)
        return 2
    build_dir = os.path.abspath(args.build_dir)
    build(os.path.abspath(args.source), build_dir)
    size = os.path.getsize(os.path.join(build_dir, "VXM.COM"))
    memory = memory_report(build_dir)
    dos = dos_scan.run(build_dir, DOS_SIZES, args.min_ticks, args.cycles,
                       breakdown=DOS_SIZES[-1])
    native = native_runs(build_dir)
    print_summary(size, memory, dos, native)
    print_memory(memory, program_memory(build_dir))
    print_dos(dos)
    print_native(native)
    return 1 if dos["problems"] else 0


if __name__ == "__main__":
    sys.exit(main())
