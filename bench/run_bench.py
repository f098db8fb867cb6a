#!/usr/bin/env python3
"""Benchmark of the launcher: program size and what each optimiser switch
buys, memory to start and held while a program runs, the entry scan in
DOSBox against the least a reader of the file must do, and the entry scan
in the native build. Builds what it needs and prints the results as
Markdown.

    python3 bench/run_bench.py [--build-dir DIR] [--source DIR]
                               [--min-ticks T] [--cycles C] [--results FILE]
                               [--no-native] [--no-switches]

The figures also go to a JSON file (bench/results.json unless --results
names another; --results - for none), with the Markdown beside it (.md).
"""

import argparse
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import dos_scan  # noqa: E402
import gen_config  # noqa: E402

DOS_SIZES = [1, 100, 1000, 10000]
# Entries and timed runs of each native measurement.
NATIVE_SIZES = [(10000, 200), (100000, 40), (1000000, 10)]
NATIVE_ROUNDS = 3
SIZE_GOAL = 12 * 1024
START_GOAL = 17 * 1024
SCAN_GOAL = 2.0
# Against the tight floor: entries -> the most VXM / floor may be.
TIGHT_GOALS = {100: 2.5, 10000: 2.4}
# Switches of the DOS build that make it a freestanding 16-bit program at
# all, or only set warnings and the language; every other one is a choice
# whose worth the benchmark measures by building without it.
NEEDED_SWITCHES = {"-m16", "-march=i386", "-ffreestanding", "-fno-exceptions", "-fno-rtti",
                   "-fno-asynchronous-unwind-tables", "-fno-pic", "-fno-stack-protector",
                   "-fno-threadsafe-statics", "-fno-builtin", "--param=min-pagesize=0",
                   "-std=c++17", "-Wall", "-Wextra", "-Werror"}
# Switches measured together, and what stands in for one taken out.
SWITCH_GROUPS = [("-ffunction-sections", "-fdata-sections")]
SWITCH_STAND_INS = {"-Oz": "-Os"}
JOBS = 6
# Native throughput counts as linear when the slowest size keeps this share
# of the fastest one's rate; memory as constant when the RSS beside the
# file varies by no more than this many KiB.
LINEAR_SHARE = 0.8
CONSTANT_KIB = 256


def build(source, build_dir):
    subprocess.run(["cmake", "-S", source, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                    "-DVXM_BENCH=ON"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j", str(JOBS), "--target", "dos",
                    "native_scan"],
                   check=True, stdout=subprocess.DEVNULL)


def dos_switches(build_dir):
    """The DOS build's compiler switches, as its sub-build configured them."""
    with open(os.path.join(build_dir, "dos", "CMakeCache.txt")) as f:
        m = re.search(r"^CMAKE_CXX_FLAGS:STRING=(.*)$", f.read(), re.M)
    return m.group(1).split()


def switch_choices(switches):
    """(label, switches without it) for each choice among the switches."""
    groups = [g for g in SWITCH_GROUPS if all(x in switches for x in g)]
    grouped = {x for g in groups for x in g}
    choices = [(" ".join(g), [x for x in switches if x not in g]) for g in groups]
    for x in switches:
        if x in NEEDED_SWITCHES or x in grouped:
            continue
        stand_in = SWITCH_STAND_INS.get(x)
        label = "%s (against %s)" % (x, stand_in) if stand_in else x
        choices.append((label, [stand_in if y == x else y for y in switches if
                                y != x or stand_in]))
    return choices


def variant_size(source, work, index, switches):
    """Bytes of VXM.COM built with these switches; the size check of the
    build reports them even when it fails the build."""
    d = os.path.join(work, "v%d" % index)
    subprocess.run(["cmake", "-S", source, "-B", d,
                    "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(source, "cmake",
                                                             "dos-toolchain.cmake"),
                    "-DCMAKE_CXX_FLAGS=" + " ".join(switches), "-DVXM_OUTPUT_DIR=" + d,
                    "-DPython3_EXECUTABLE=" + sys.executable],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    done = subprocess.run(["cmake", "--build", d, "-j", "2", "--target", "VXM"],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    m = re.search(r"VXM\.COM: (\d+) bytes", done.stdout)
    return int(m.group(1)) if m else None


def switch_sizes(source, build_dir):
    """What each optimiser switch of the DOS build buys: (label, bytes of
    VXM.COM without it) for each."""
    choices = switch_choices(dos_switches(build_dir))
    work = tempfile.mkdtemp(prefix="vxm-switches-")
    try:
        with ThreadPoolExecutor(JOBS // 2) as pool:
            sizes = list(pool.map(lambda ic: variant_size(source, work, ic[0], ic[1][1]),
                                  enumerate(choices)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return [(label, size) for (label, _), size in zip(choices, sizes)]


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


def net_ratio(row, start, floor_key="floor", vxm_key="vxm"):
    """VXM/floor of one configuration, with the start cost taken off both."""
    vxm, floor, s = ms(row[vxm_key]), ms(row[floor_key]), ms(start)
    if vxm is None or floor is None or s is None:
        return None
    return (vxm - s) / (floor - s)


def size_rows(dos):
    return [r for r in dos["rows"] if r["entries"] is not None]


def ratio_cells(rows, ratios, goal_of):
    """The summary's result and met cells for one ratio of each row."""
    if not rows or any(x is None for x in ratios):
        return "failed (see below)", "no"
    return (" / ".join("%.2f" % x for x in ratios),
            yes_no(all(x <= goal_of(r) for r, x in zip(rows, ratios))))


def print_summary(size, memory, dos, native):
    print("## Benchmark\n")
    print("| # | measure | result | goal | met |")
    print("|---|---|---|---|---|")
    print("| 1 | size of `build/VXM.COM` | %s bytes | at most 12 KiB (12,288 bytes) | %s |"
          % (n(size), yes_no(size <= SIZE_GOAL)))
    if memory is None:
        print("| 2 | conventional memory the launcher holds while a program runs, overlay "
              "and child mode | **not measured yet** (`bench/memory.py` is not there) | | |")
    else:
        print("| 2 | conventional memory the launcher holds while a program runs, overlay "
              "and child mode | see below (`bench/memory.py`) | | |")
        need = start_need(memory)
        print("| 2a | memory free that the start needs, default environment (`bench/memory.py`) "
              "| %s | at most 17 KiB (17,408 bytes) | %s |"
              % ("%s bytes" % n(need) if need else "not measured",
                 yes_no(need is not None and need <= START_GOAL)))
    scan = [r for r in size_rows(dos) if r["entries"] >= 100]
    shown, met = ratio_cells(scan, [net_ratio(r, dos["tight_start"], "tight") for r in scan],
                             lambda r: TIGHT_GOALS.get(r["entries"], float("inf")))
    goals = ", ".join("at most %g for %s" % (g, n(e)) for e, g in sorted(TIGHT_GOALS.items()))
    print("| 3 | DOSBox: time to find the last of %s entries, VXM / tight floor (start taken "
          "off) | %s | %s | %s |"
          % (" / ".join(n(r["entries"]) for r in scan), shown, goals, met))
    shown, met = ratio_cells(scan, [net_ratio(r, dos["start"]) for r in scan],
                             lambda r: SCAN_GOAL)
    print("| 3a | the same against the C-loop floor (FLOOR.COM) | %s | at most 2 | %s |"
          % (shown, met))
    if not native:
        print()
        return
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


def print_switches(size, switches):
    if not switches:
        return
    print("### What each optimiser switch of the DOS build buys\n")
    print("Each row is `VXM.COM` built with that switch alone taken out of the build's "
          "switches (`cmake/dos-toolchain.cmake`), against the %s bytes with all of them; "
          "the switches that make the program a freestanding 16-bit one, and the warnings, "
          "are not choices and not listed.\n" % n(size))
    print("| switch | `VXM.COM` without it | bytes it saves |")
    print("|---|---|---|")
    for label, bytes_ in switches:
        if bytes_ is None:
            print("| `%s` | build failed | - |" % label)
        else:
            print("| `%s` | %s bytes | %s |" % (label, n(bytes_), n(bytes_ - size)))
    print()


def start_need(memory):
    """Bytes free the start needs, from bench/memory.py's output, or None."""
    m = re.search(r"^Start: .* needs ([0-9,]+) B free", memory[0], re.M) if memory else None
    return int(m.group(1).replace(",", "")) if m else None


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
    print("| configuration | file bytes | VXM, ms per run | floor, ms per run "
          "| tight floor, ms per run | VXM / floor | VXM / floor, start taken off "
          "| VXM / tight floor, start taken off |")
    print("|---|---|---|---|---|---|---|---|")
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
        tight = net_ratio(r, dos["tight_start"], "tight")
        if r["entries"] == 1 and vxm and floor:
            # The floor has next to nothing left once the start is off.
            net_cell = "- (VXM's fixed cost: %.2f ms more)" % (vxm - floor)
            tight_cell = "-"
        else:
            net_cell = "%.2f" % net if net is not None else "-"
            tight_cell = "%.2f" % tight if tight is not None else "-"
        print("| %s | %s | %s | %s | %s | %s | %s | %s |"
              % (label, n(r["bytes"]), timing_cell(r["vxm"]), timing_cell(r["floor"]),
                 timing_cell(r["tight"]), raw, net_cell, tight_cell))
    print()
    if start is not None:
        print("Starting a program at all (FLOOR.COM on an empty file): %.3f ms per run "
              "(%d runs, %d ticks)." % (ms(start), start.runs, start.ticks))
        print()
    tight_start = dos["tight_start"]
    if tight_start is not None:
        print("The tight floor, TFLOOR.COM, reads the file in the same 512-byte blocks and "
              "counts its line ends with repne scasb; on an empty file it takes %.3f ms per "
              "run (%d runs, %d ticks)." % (ms(tight_start), tight_start.runs,
                                            tight_start.ticks))
        print()
    print_breakdown(dos)
    print_start(dos)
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


def start_cycles(dos):
    """Emulated cycles of VXM -t on the one-entry configuration beyond
    starting a program at all, or None."""
    one = {r["name"]: r for r in dos["rows"]}.get("N1")
    if one is None or None in (one["vxm"], dos["start"]):
        return None
    return (ms(one["vxm"]) - ms(dos["start"])) * dos["cycles"]


def print_start(dos):
    cycles = start_cycles(dos)
    if cycles is None:
        return
    print("A start, `VXM -t %s` on the one-entry configuration, costs %s emulated cycles "
          "beyond FLOOR.COM's run on an empty file (start-up, finding and opening the "
          "configuration, matching, the listing; `bench/profile.py` counts where they go by "
          "function)." % (gen_config.TARGET, n(round(cycles))))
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


def results_json(size, switches, memory, image, dos, native):
    """Every figure of the run, for bench/results.json."""
    def row(r):
        out = {k: r[k] for k in ("name", "entries", "bytes", "patterns")}
        for k in ("vxm", "floor", "tight"):
            out[k + "_ms"] = ms(r[k])
        out["vxm_over_floor"] = net_ratio(r, dos["start"])
        out["vxm_over_tight_floor"] = net_ratio(r, dos["tight_start"], "tight")
        return out
    rows = {r["name"]: r for r in dos["rows"]}
    per_pattern = per_byte = None
    full, passed, one = (rows.get(k) for k in ("N%d" % dos["breakdown"], "PASS", "N1"))
    if full and passed and one and None not in (full["vxm"], passed["vxm"], one["vxm"]):
        per_pattern = ((ms(full["vxm"]) - ms(passed["vxm"])) * dos["cycles"]
                       / (full["patterns"] - passed["patterns"]))
        per_byte = ((ms(passed["vxm"]) - ms(one["vxm"])) * dos["cycles"]
                    / (passed["bytes"] - one["bytes"]))
    return {
        "vxm_com_bytes": size,
        "without_switch_bytes": {label: bytes_ for label, bytes_ in switches},
        "memory_bytes": image,
        "start_need_bytes": start_need(memory),
        "memory_markdown": memory[0] if memory else None,
        "dos": {
            "cycles": dos["cycles"],
            "min_ticks": dos["min_ticks"],
            "start_ms": ms(dos["start"]),
            "tight_start_ms": ms(dos["tight_start"]),
            "reads_ms": ms(dos.get("reads")),
            "rows": [row(r) for r in dos["rows"]],
            "pattern_line_cycles": per_pattern,
            "passed_byte_cycles": per_byte,
            "start_cycles": start_cycles(dos),
            "problems": dos["problems"],
        },
        "native": [{k: r[k] for k in ("entries", "bytes", "best_s", "median_s", "rate",
                                      "rss_peak_kb", "beside_kib")} for r in native],
    }


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build-dir", default=os.path.join(ROOT, "build-bench"))
    ap.add_argument("--source", default=ROOT, help="source tree to build and measure")
    ap.add_argument("--min-ticks", type=int, default=100,
                    help="BIOS ticks each DOSBox measurement spans at least")
    ap.add_argument("--cycles", type=int, default=10000, help="DOSBox fixed cycles")
    ap.add_argument("--results", default=os.path.join(HERE, "results.json"),
                    help="JSON file for the figures (- for none); the Markdown goes beside it")
    ap.add_argument("--no-native", action="store_true", help="leave out the native scan")
    ap.add_argument("--no-switches", action="store_true",
                    help="leave out the builds without each optimiser switch")
    args = ap.parse_args()

    if shutil.which("dosbox") is None:
        print("dosbox is not installed: run scripts/setup.sh first.", file=sys.stderr)
        return 2
    build_dir = os.path.abspath(args.build_dir)
    source = os.path.abspath(args.source)
    build(source, build_dir)
    size = os.path.getsize(os.path.join(build_dir, "VXM.COM"))
    switches = [] if args.no_switches else switch_sizes(source, build_dir)
    memory = memory_report(build_dir)
    dos = dos_scan.run(build_dir, DOS_SIZES, args.min_ticks, args.cycles,
                       breakdown=DOS_SIZES[-1])
    native = [] if args.no_native else native_runs(build_dir)
    image = program_memory(build_dir)
    text = io.StringIO()
    real_stdout = sys.stdout
    sys.stdout = text
    try:
        print_summary(size, memory, dos, native)
        print_switches(size, switches)
        print_memory(memory, image)
        print_dos(dos)
        if native:
            print_native(native)
    finally:
        sys.stdout = real_stdout
    print(text.getvalue(), end="")
    if args.results != "-":
        with open(args.results, "w") as f:
            json.dump(results_json(size, switches, memory, image, dos, native), f, indent=1)
            f.write("\n")
        with open(os.path.splitext(args.results)[0] + ".md", "w") as f:
            f.write(text.getvalue())
    return 1 if dos["problems"] else 0


if __name__ == "__main__":
    sys.exit(main())
