"""The entry scan timed inside DOSBox at a fixed emulated speed.

For each configuration size one DOSBox start times, side by side, the
launcher finding the last entry ('VXM -t LAST.ZZZ') and FLOOR.COM reading
the same file, each started again and again by TICK.COM until enough BIOS
ticks have passed. FLOOR.COM on an empty file gives the cost of starting a
program at all, which is taken off both. One more configuration, the
largest with every line but the last indented, has the same bytes but no
pattern to read or compare before the wanted one: it parts the cost of
passing over bytes from the cost of each pattern line.

Two floors: FLOOR.COM adds up every byte in a C loop (about five
instructions a byte); TFLOOR.COM, the tight floor, counts the line ends of
each block with repne scasb (about one emulated cycle a byte).

The one-entry configuration gives the launcher's fixed cost: its start,
finding and opening the configuration, and the listing. Where that goes
by function, bench/profile.py counts from the link map.
"""

import os
import shutil
import subprocess
import tempfile

import gen_config

# One BIOS tick: 65536 periods of the 1.193182 MHz timer.
TICK_MS = 65536 / 1193.182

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


class Timing:
    """Runs and ticks of one TICK.COM measurement."""

    def __init__(self, text):
        fields = dict(f.split("=", 1) for f in text.split() if "=" in f)
        self.text = text.strip()
        self.runs = int(fields.get("runs", "0"))
        self.ticks = int(fields.get("ticks", "0"))
        self.ok = fields.get("status") == "0" and self.runs > 0

    def ms_per_run(self):
        return self.ticks * TICK_MS / self.runs


def read_text(path):
    for p in (path, path.upper(), path.lower()):
        if os.path.exists(p):
            with open(p, "rb") as f:
                return f.read().decode("ascii", "replace")
    return None


def configurations(sizes, breakdown):
    """Directory name and bytes of every configuration measured."""
    files = [("EMPTY", b"")]
    for n in sizes:
        # A -W line before the match would end the listing with a key wait,
        # which nothing can answer inside the timed loop: none here.
        files.append(("N%d" % n, gen_config.make_config(n, wait_lines=False)))
    if breakdown:
        files.append(("PASS", gen_config.passed_over(
            gen_config.make_config(breakdown, wait_lines=False))))
    return files


def write_tree(work, build_dir, files):
    c = os.path.join(work, "c")
    y = os.path.join(work, "y")
    os.makedirs(os.path.join(y, "OUT"))
    os.makedirs(c)
    shutil.copyfile(os.path.join(build_dir, "VXM.COM"), os.path.join(c, "VXM.COM"))
    for helper in ("TICK.COM", "FLOOR.COM", "TFLOOR.COM"):
        shutil.copyfile(os.path.join(build_dir, helper), os.path.join(y, helper))
    for name, data in files:
        os.makedirs(os.path.join(c, name))
        with open(os.path.join(c, name, "VXM.CFG"), "wb") as f:
            f.write(data)
    return c, y


def batch_lines(names, min_ticks, reads_dir):
    lines = ["@echo off", "c:"]
    tick = "Y:\\TICK.COM %d " % min_ticks
    lines += ["cd \\EMPTY", tick + "Y:\\FLOOR.COM C:\\EMPTY\\VXM.CFG > Y:\\OUT\\TF_EMPTY.TXT",
              tick + "Y:\\TFLOOR.COM C:\\EMPTY\\VXM.CFG > Y:\\OUT\\TT_EMPTY.TXT"]
    # Result files by number: DOS would cut longer names to 8.3.
    for i, d in enumerate(names):
        lines += [
            "cd \\" + d,
            # One plain run of each, to check what they give.
            "C:\\VXM.COM -t %s > Y:\\OUT\\V%d.TXT" % (gen_config.TARGET, i),
            "Y:\\FLOOR.COM C:\\%s\\VXM.CFG > Y:\\OUT\\F%d.TXT" % (d, i),
            "Y:\\TFLOOR.COM C:\\%s\\VXM.CFG > Y:\\OUT\\G%d.TXT" % (d, i),
            tick + "C:\\VXM.COM -t %s > Y:\\OUT\\TV%d.TXT" % (gen_config.TARGET, i),
            tick + "Y:\\FLOOR.COM C:\\%s\\VXM.CFG > Y:\\OUT\\TF%d.TXT" % (d, i),
            tick + "Y:\\TFLOOR.COM C:\\%s\\VXM.CFG > Y:\\OUT\\TG%d.TXT" % (d, i),
        ]
    if reads_dir:
        # DOS's reads of the file alone, without touching the bytes.
        lines.append(tick + "Y:\\FLOOR.COM -r C:\\%s\\VXM.CFG > Y:\\OUT\\TR.TXT" % reads_dir)
    lines.append("cd \\")
    return lines


def run(build_dir, sizes, min_ticks=100, cycles=10000, breakdown=10000):
    """Measures every size, and the configuration of breakdown entries with
    its lines passed over; returns the start cost, the timings and any
    problems found."""
    work = tempfile.mkdtemp(prefix="vxm-bench-")
    try:
        files = configurations(sizes, breakdown)
        c, y = write_tree(work, build_dir, files)
        names = [name for name, _ in files[1:]]
        reads_dir = "N%d" % breakdown if breakdown in sizes else None
        lines = batch_lines(names, min_ticks, reads_dir)
        with open(os.path.join(y, "BENCH.BAT"), "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))
        conf = os.path.join(work, "dosbox.conf")
        with open(conf, "w") as f:
            f.write(DOSBOX_CONF.format(cycles=cycles, c=c, y=y))
        measurements = 3 + 3 * len(names)
        timeout = 120 + measurements * min_ticks * TICK_MS / 1000 * 4
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        subprocess.run(["dosbox", "-conf", conf, "-noconsole", "-exit"], cwd=work, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout)
        result = collect(y, files)
        result["reads"] = timing(y, "TR.TXT", result["problems"]) if reads_dir else None
        result.update(cycles=cycles, min_ticks=min_ticks, breakdown=breakdown)
        return result
    finally:
        shutil.rmtree(work, ignore_errors=True)


def timing(y, name, problems):
    text = read_text(os.path.join(y, "OUT", name))
    if text is None:
        problems.append("%s: no result (DOSBox stopped early?)" % name)
        return None
    t = Timing(text)
    if not t.ok:
        problems.append("%s: %s" % (name, t.text))
        return None
    return t


def collect(y, files):
    problems = []
    start = timing(y, "TF_EMPTY.TXT", problems)
    tight_start = timing(y, "TT_EMPTY.TXT", problems)
    rows = []
    for i, (name, data) in enumerate(files[1:]):
        listing = read_text(os.path.join(y, "OUT", "V%d.TXT" % i)) or ""
        if "zzview " + gen_config.TARGET not in listing:
            problems.append("%s: the launcher did not list the last entry: %r" % (name, listing))
        floor_out = read_text(os.path.join(y, "OUT", "F%d.TXT" % i)) or ""
        if "bytes=%d " % len(data) not in floor_out:
            problems.append("%s: the floor did not read the whole file: %r" % (name, floor_out))
        tight_out = read_text(os.path.join(y, "OUT", "G%d.TXT" % i)) or ""
        if "bytes=%d lines=%d" % (len(data), data.count(b"\n")) not in tight_out:
            problems.append("%s: the tight floor did not count the lines: %r" % (name, tight_out))
        rows.append({
            "name": name,
            "entries": int(name[1:]) if name.startswith("N") else None,
            "bytes": len(data),
            "patterns": gen_config.pattern_lines(data),
            "vxm": timing(y, "TV%d.TXT" % i, problems),
            "floor": timing(y, "TF%d.TXT" % i, problems),
            "tight": timing(y, "TG%d.TXT" % i, problems),
        })
    return {"start": start, "tight_start": tight_start, "rows": rows, "problems": problems}
