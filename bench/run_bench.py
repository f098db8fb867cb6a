#!/usr/bin/python3
"""Benchmark of the launcher: runs each measurement, writes every figure to
one results file and renders bench/results.md and the README's table of
figures from it (bench/README.md).

    bench/run_bench.py [--build-dir DIR] [--source DIR] [--min-ticks T]
                       [--cycles C] [--results FILE] [--readme FILE]
                       [--skip ledger memory scan native]
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path[:0] = [HERE, ROOT]

import dos_scan  # noqa: E402
import gen_config  # noqa: E402
import ledger  # noqa: E402
import memory  # noqa: E402
import render  # noqa: E402
from harness.run_suite import write_bytes  # noqa: E402

DOS_SIZES = [1, 100, 1000, 10000]
# Entries and timed runs of each native measurement.
NATIVE_SIZES = [(10000, 200), (100000, 40), (1000000, 10)]
NATIVE_ROUNDS = 3
JOBS = 6


def build(source, build_dir):
    subprocess.run(["cmake", "-S", source, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                    "-DVXM_BENCH=ON"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j", str(JOBS), "--target", "dos",
                    "native_scan"], check=True, stdout=subprocess.DEVNULL)


def native_once(program, path, runs):
    out = subprocess.run([program, path, gen_config.TARGET, str(runs)], check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    return {k: float(v) for k, v in (f.split("=", 1) for f in out.split())}


def native(build_dir):
    """Each size in its own process, NATIVE_ROUNDS times over, sizes taking
    turns; the fastest round counts, and the highest peak memory."""
    program = os.path.join(build_dir, "native_scan")
    with tempfile.TemporaryDirectory(prefix="vxm-native-") as work:
        paths = [os.path.join(work, "N%d.CFG" % entries) for entries, _ in NATIVE_SIZES]
        for path, (entries, _) in zip(paths, NATIVE_SIZES):
            write_bytes(path, gen_config.make_config(entries, wait_lines=True))
        rounds = [[native_once(program, path, runs) for path, (_, runs) in zip(paths, NATIVE_SIZES)]
                  for _ in range(NATIVE_ROUNDS)]
    out = []
    for (entries, _), rows in zip(NATIVE_SIZES, zip(*rounds)):
        best = min(rows, key=lambda r: r["best_s"])
        peak = max(r["rss_peak_kb"] for r in rows)
        out.append({"entries": entries, "bytes": int(best["bytes"]), "runs": int(best["runs"]),
                    "best_ms": best["best_s"] * 1e3, "median_ms": best["median_s"] * 1e3,
                    "mb_per_s": best["bytes"] / best["best_s"] / 1e6, "rss_peak_kib": int(peak),
                    # The stand-in holds the file twice during a run.
                    "beside_kib": peak - 2 * best["bytes"] / 1024})
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build-dir", default=os.path.join(ROOT, "build-bench"))
    ap.add_argument("--source", default=ROOT, help="source tree to build and measure")
    ap.add_argument("--min-ticks", type=int, default=100,
                    help="BIOS ticks each DOSBox measurement spans at least")
    ap.add_argument("--cycles", type=int, default=10000, help="DOSBox fixed cycles")
    ap.add_argument("--results", default=os.path.join(HERE, "results.json"),
                    help="the results file; the Markdown goes beside it")
    ap.add_argument("--readme", default=os.path.join(ROOT, "README.md"),
                    help="README whose table of figures is written (- for none)")
    ap.add_argument("--skip", nargs="*", default=[],
                    choices=["ledger", "memory", "scan", "native"])
    args = ap.parse_args()
    if shutil.which("dosbox") is None:
        print("dosbox is not installed: run scripts/setup.sh first.", file=sys.stderr)
        return 2
    build_dir, source = os.path.abspath(args.build_dir), os.path.abspath(args.source)
    build(source, build_dir)
    cache = ledger.dos_cache(build_dir)
    image = os.path.join(build_dir, "VXM.COM")
    res = {"size": {"bytes": os.path.getsize(image), "limit": int(cache["VXM_SIZE_LIMIT"])}}
    steps = {
        "ledger": lambda: ledger.measure(source, build_dir, JOBS // 2),
        "memory": lambda: memory.measure(build_dir),
        "scan": lambda: dos_scan.measure(build_dir, DOS_SIZES, args.min_ticks, args.cycles,
                                         breakdown=DOS_SIZES[-1]),
        "native": lambda: native(build_dir),
    }
    for key, step in steps.items():
        if key not in args.skip:
            print("measuring: %s" % key, file=sys.stderr)
            res[key] = step()
    write_bytes(args.results, json.dumps(res, indent=1) + "\n")
    markdown = os.path.splitext(args.results)[0] + ".md"
    render.write(res, markdown, None if args.readme == "-" else args.readme)
    print(render.markdown(res))
    return 1 if res.get("scan", {}).get("problems") else 0


if __name__ == "__main__":
    sys.exit(main())
