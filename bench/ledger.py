"""What each size and speed device of the DOS build buys; measure() returns
the figures. VXM.COM is built once more without each device, and its bytes
and the instructions of two runs (bench/profile.py) are set against the
build's. The switches come from the DOS build's cache (VXM_DOS_CHOICES),
the others from the sources: no_inline(name), force_inline(name),
unzeroed(name) and fast_path(name) of include/tuning.h, which
-DVXM_OFF_name=1 turns off.
"""

import glob
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import gen_config
import profile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from harness.run_suite import write_bytes  # noqa: E402

# What stands in for a switch taken out, where nothing at all would not
# make a program worth comparing.
STAND_INS = {"-Oz": "-Os"}
DEVICE = re.compile(r"\b(no_inline|force_inline|unzeroed|fast_path)\((\w+)\)")
# What is no use of a device: comments, and preprocessor lines (the macros).
NOT_CODE = re.compile(r"//.*|^\s*#.*", re.M)
# The runs whose instructions are counted: entries of the configuration.
RUNS = {"start": 1, "scan": 1000}


def dos_cache(build_dir):
    with open(os.path.join(build_dir, "dos", "CMakeCache.txt")) as f:
        return dict(re.findall(r"^(\w+):\w+=(.*)$", f.read(), re.M))


def devices(source, cache):
    """(kind, name, flags of a build without it) for every device."""
    flags = cache["CMAKE_CXX_FLAGS"].split()
    out = []
    for choice in cache["VXM_DOS_CHOICES"].split(";"):
        taken = choice.split()
        without = [x if x not in taken else STAND_INS[x] for x in flags
                   if x not in taken or x in STAND_INS]
        out.append(("switch", choice, without))
    return out + [(kind, name, flags + ["-DVXM_OFF_%s=1" % name])
                  for kind, name, _ in sorted(attributes(source))]


def attributes(source):
    """(kind, name, file) of every attribute device in the sources."""
    out = []
    for path in glob.glob(os.path.join(source, "src", "**", "*.*"), recursive=True) + glob.glob(
            os.path.join(source, "include", "*.h")):
        with open(path, encoding="utf-8") as f:
            out += [(kind, name, path) for kind, name in
                    DEVICE.findall(NOT_CODE.sub("", f.read()))]
    return out


def image_figures(image_path, configs):
    """Bytes of an image, and the instructions of 'VXM -t' in each
    configuration's directory."""
    with open(image_path, "rb") as f:
        image = f.read()
    out = {}
    for run, d in configs.items():
        counts, dos = profile.run(image, d, ["-t", gen_config.TARGET])
        if dos.status != 0 or b"zzview" not in dos.out[1]:
            raise RuntimeError("%s: the profiled run failed (status %r)" % (image_path, dos.status))
        out[run] = sum(counts.values())
    return {"bytes": len(image), "instructions": out}


def variant(source, work, index, flags, configs):
    """Bytes and instructions of VXM.COM built with these flags, or None
    when it does not build."""
    d = os.path.join(work, "v%d" % index)
    subprocess.run(["cmake", "-S", source, "-B", d, "-DCMAKE_TOOLCHAIN_FILE="
                    + os.path.join(source, "cmake", "dos-toolchain.cmake"),
                    "-DCMAKE_CXX_FLAGS=" + " ".join(flags), "-DVXM_OUTPUT_DIR=" + d,
                    # No size check: the build without a device may be larger.
                    "-DVXM_SIZE_LIMIT=65280", "-DPython3_EXECUTABLE=" + sys.executable],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    done = subprocess.run(["cmake", "--build", d, "-j", "2", "--target", "VXM"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return None if done.returncode else image_figures(os.path.join(d, "VXM.COM"), configs)


def measure(source, build_dir, jobs):
    """The build's own figures, and each device's: what VXM.COM is without
    it, and what it saves (bytes, instructions; negative: it costs)."""
    with tempfile.TemporaryDirectory(prefix="vxm-ledger-") as work:
        configs = {run: os.path.join(work, run) for run in RUNS}
        for run, entries in RUNS.items():
            write_bytes(os.path.join(configs[run], "VXM.CFG"),
                        gen_config.make_config(entries, wait_lines=False))
        base = image_figures(os.path.join(build_dir, "VXM.COM"), configs)
        listed = devices(source, dos_cache(build_dir))
        with ThreadPoolExecutor(jobs) as pool:
            built = list(pool.map(lambda i: variant(source, work, i, listed[i][2], configs),
                                  range(len(listed))))
    rows = []
    for (kind, name, _), v in zip(listed, built):
        row = {"kind": kind, "name": name, "without": v}
        if v is not None:
            row["saves_bytes"] = v["bytes"] - base["bytes"]
            row["saves_instructions"] = {r: v["instructions"][r] - base["instructions"][r]
                                         for r in RUNS}
        rows.append(row)
    return {"runs": RUNS, "base": base, "devices": rows}
