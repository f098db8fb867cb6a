"""The entry scan timed inside DOSBox at a fixed emulated speed; measure()
returns the figures as data.

For each configuration one DOSBox start times, side by side, the launcher
finding the last entry ('VXM -t LAST.ZZZ') and the floors reading the same
file, each started again and again by TICK.COM until enough BIOS ticks
have passed. Each floor on an empty file gives the cost of starting it at
all, which is taken off both sides of its ratio.

The floors (bench/dos): FLOOR.COM adds up every byte in a C loop (about
five instructions a byte); TFLOOR.COM, the tight floor, counts the line
ends of each block with repne scasb (about one emulated cycle a byte),
in the launcher's 512-byte blocks and in 32 KiB blocks, the least any
reader free to choose its read size must do.

One more configuration, the largest with every line but the last
indented, has the same bytes but no pattern to read or compare before the
wanted one: it parts the cost of passing over bytes from the cost of each
pattern line. The one-entry configuration gives the launcher's fixed cost.
"""

import os
import shutil
import subprocess
import tempfile

import gen_config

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

DOSBOX_CONF = """[sdl]
output=surface
[dosbox]
memsize=16
[cpu]
core=normal
cputype=auto
cycles=fixed {cycles}
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c "{c}"
mount y "{y}"
y:
call Y:\\BENCH.BAT
exit
"""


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
    path = os.path.join(y, "OUT", name)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read().decode("ascii", "replace")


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


def run_dosbox(work, c, y, lines, cycles, timeout):
    with open(os.path.join(y, "BENCH.BAT"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))
    conf = os.path.join(work, "dosbox.conf")
    with open(conf, "w") as f:
        f.write(DOSBOX_CONF.format(cycles=cycles, c=c, y=y))
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    subprocess.run(["dosbox", "-conf", conf, "-noconsole", "-exit"], cwd=work, env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout)


def measure(build_dir, sizes, min_ticks, cycles, breakdown):
    """Times every configuration; the configuration of breakdown entries
    (one of sizes) is measured once more with its lines passed over."""
    files = configurations(sizes, breakdown)
    work = tempfile.mkdtemp(prefix="vxm-bench-")
    try:
        c, y = os.path.join(work, "c"), os.path.join(work, "y")
        os.makedirs(os.path.join(y, "OUT"))
        for helper in ("TICK.COM", "FLOOR.COM", "TFLOOR.COM"):
            shutil.copyfile(os.path.join(build_dir, helper), os.path.join(y, helper))
        for name, data in files + [("EMPTY", b"")]:
            os.makedirs(os.path.join(c, name))
            with open(os.path.join(c, name, "VXM.CFG"), "wb") as f:
                f.write(data)
        shutil.copyfile(os.path.join(build_dir, "VXM.COM"), os.path.join(c, "VXM.COM"))
        measurements = len(FLOORS) + 1 + len(PROGRAMS) * len(files)
        run_dosbox(work, c, y, batch([n for n, _ in files], min_ticks, "N%d" % breakdown),
                   cycles, 120 + measurements * min_ticks * TICK_MS / 1000 * 4)
        return collect(y, files, dict(cycles=cycles, min_ticks=min_ticks, tick_ms=TICK_MS,
                                      breakdown=breakdown))
    finally:
        shutil.rmtree(work, ignore_errors=True)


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
        row["ratio"] = {k: derived(lambda: (row["vxm"]["ms"] - out["start"][k]["ms"])
                                   / (row[k]["ms"] - out["start"][k]["ms"])) for k in FLOORS}
        out["rows"].append(row)
    out.update(breakdown(out))
    return out


def derived(f):
    """f(), or None when a timing it needs is missing."""
    try:
        return f()
    except TypeError:
        return None


def breakdown(out):
    """Emulated cycles of each part of the scan, from the timings."""
    rows = {r["name"]: r for r in out["rows"]}
    full = rows["N%d" % out["breakdown"]]
    passed, one, start = rows["PASS"], rows["N1"], out["start"]["floor"]
    ms = lambda t: t["ms"]
    cycles = lambda x: x * out["cycles"]
    return {
        "passed_byte_cycles": derived(lambda: cycles(ms(passed["vxm"]) - ms(one["vxm"]))
                                      / (passed["bytes"] - one["bytes"])),
        "floor_byte_cycles": derived(lambda: cycles(ms(passed["floor"]) - ms(start))
                                     / passed["bytes"]),
        "read_byte_cycles": derived(lambda: cycles(ms(out["reads"]) - ms(start)) / full["bytes"]),
        "pattern_lines": full["patterns"] - passed["patterns"],
        "pattern_line_cycles": derived(lambda: cycles(ms(full["vxm"]) - ms(passed["vxm"]))
                                       / (full["patterns"] - passed["patterns"])),
        "pattern_share": derived(lambda: (ms(full["vxm"]) - ms(passed["vxm"]))
                                 / (ms(full["vxm"]) - ms(start))),
        "start_cycles": derived(lambda: cycles(ms(one["vxm"]) - ms(start))),
    }
