#!/usr/bin/env python3
"""The release archives: the LZH (read with lhasa) and the ZIP (read with
unzip) unpack to the build's own VXM.COM, VXM.DOC and VXM.CFG; the floppy
image holds the same files (read here from its FAT, not with mtools); all
carry 8.3 upper-case names and the release time; and a second build of the
same commit gives the same bytes.

    test_archives.py --source REPO --build BUILD
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

NAMES = ["VXM.COM", "VXM.DOC", "VXM.CFG"]
failures = []


def fail(message):
    failures.append(message)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def dos_stamp(when):
    t = time.gmtime(when)
    return (((t.tm_year - 1980) << 9) | (t.tm_mon << 5) | t.tm_mday,
            (t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec // 2))


def release_time(source):
    r = subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"],
                       capture_output=True, text=True)
    if r.returncode != 0:
        return None
    return int(r.stdout.strip()) & ~1


def compare_tree(what, folder, want):
    found = {n.upper(): n for n in os.listdir(folder)}
    if sorted(found) != sorted(want):
        fail("%s unpacks to %s, want %s" % (what, sorted(found), sorted(want)))
        return
    for name, data in want.items():
        if read(os.path.join(folder, found[name])) != data:
            fail("%s: %s differs from the build's" % (what, name))


def lzh_headers(data):
    """(method, level, name, DOS date, DOS time, OS byte) of each member."""
    out = []
    pos = 0
    while pos < len(data) and data[pos] != 0:
        size = data[pos]
        header = data[pos:pos + 2 + size]
        if sum(header[2:]) & 0xFF != header[1]:
            fail("LZH: header checksum wrong at %d" % pos)
        method = header[2:7].decode("latin-1")
        packed = int.from_bytes(header[7:11], "little")
        stamp = int.from_bytes(header[15:19], "little")
        level = header[20]
        name_len = header[21]
        name = header[22:22 + name_len].decode("latin-1")
        after = 22 + name_len + 2
        os_byte = header[after] if level == 1 else None
        out.append((method, level, name, stamp >> 16, stamp & 0xFFFF, os_byte))
        # At level 1 the extended headers behind the base header count
        # in the packed size.
        pos += 2 + size + packed
    return out


def check_lzh(path, want, when):
    data = read(path)
    headers = lzh_headers(data)
    if [h[2] for h in headers] != NAMES:
        fail("LZH holds %s, want %s" % ([h[2] for h in headers], NAMES))
    for method, level, name, date, clock, _ in headers:
        if method != "-lh5-":
            fail("LZH: %s packed with %s, want -lh5-" % (name, method))
        if level not in (0, 1):
            fail("LZH: %s has header level %d" % (name, level))
        if when is not None and (date, clock) != dos_stamp(when):
            fail("LZH: %s time %04x %04x, want the commit's %04x %04x"
                 % ((name, date, clock) + dos_stamp(when)))
    out = tempfile.mkdtemp(prefix="vxm-lzh-")
    try:
        r = subprocess.run(["lhasa", "xq", os.path.abspath(path)], cwd=out,
                           capture_output=True)
        if r.returncode != 0:
            fail("lhasa failed: %s" % r.stderr.decode(errors="replace"))
        compare_tree("LZH", out, want)
    finally:
        shutil.rmtree(out, ignore_errors=True)


def check_zip(path, want, when):
    with zipfile.ZipFile(path) as z:
        infos = z.infolist()
    if [i.filename for i in infos] != NAMES:
        fail("ZIP holds %s, want %s" % ([i.filename for i in infos], NAMES))
    for i in infos:
        if when is not None and i.date_time != time.gmtime(when)[:6]:
            fail("ZIP: %s dated %s" % (i.filename, i.date_time))
        if i.compress_type != zipfile.ZIP_DEFLATED:
            fail("ZIP: %s not deflated" % i.filename)
    out = tempfile.mkdtemp(prefix="vxm-zip-")
    try:
        r = subprocess.run(["unzip", "-qq", os.path.abspath(path), "-d", out],
                           capture_output=True)
        if r.returncode != 0:
            fail("unzip failed: %s" % r.stderr.decode(errors="replace"))
        compare_tree("ZIP", out, want)
    finally:
        shutil.rmtree(out, ignore_errors=True)


def check_image(path, want, when, label):
    """A FAT12 1.44 MB floppy read by hand: its boot sector, root
    directory and cluster chains."""
    img = read(path)
    if len(img) != 1474560:
        fail("IMG is %d bytes, want 1474560" % len(img))
        return
    u16 = lambda o: int.from_bytes(img[o:o + 2], "little")  # noqa: E731
    sector, per_cluster, reserved = u16(11), img[13], u16(14)
    fats, root_entries, total, media, fat_sectors = img[16], u16(17), u16(19), img[21], u16(22)
    if (sector, per_cluster, root_entries, total, media) != (512, 1, 224, 2880, 0xF0):
        fail("IMG: not a 1.44 MB floppy boot sector")
        return
    if img[54:62] != b"FAT12   " or img[510:512] != b"\x55\xaa":
        fail("IMG: no FAT12 boot signature")
    fat = img[reserved * sector:(reserved + fat_sectors) * sector]
    root = (reserved + fats * fat_sectors) * sector
    data_start = root + root_entries * 32

    def next_cluster(c):
        v = int.from_bytes(fat[c * 3 // 2:c * 3 // 2 + 2], "little")
        return v >> 4 if c & 1 else v & 0xFFF

    found = {}
    volume = None
    for i in range(root_entries):
        e = img[root + 32 * i:root + 32 * (i + 1)]
        if e[0] == 0:
            break
        if e[0] == 0xE5 or e[11] == 0x0F:
            continue
        name = e[0:8].decode("latin-1").rstrip() + "." + e[8:11].decode("latin-1").rstrip()
        stamps = [int.from_bytes(e[o:o + 2], "little") for o in (14, 16, 18, 22, 24)]
        if when is not None:
            date, clock = dos_stamp(when)
            if stamps != [clock, date, date, clock, date]:
                fail("IMG: %s times %s, want the commit's" % (name, stamps))
        if e[11] & 0x08:
            volume = e[0:11].decode("latin-1").rstrip()
            continue
        size = int.from_bytes(e[28:32], "little")
        cluster, out = u16(root + 32 * i + 26), b""
        while 2 <= cluster < 0xFF8 and len(out) < size:
            o = data_start + (cluster - 2) * sector
            out += img[o:o + sector]
            cluster = next_cluster(cluster)
        found[name] = out[:size]
    if volume != label:
        fail("IMG: volume label %r, want %r" % (volume, label))
    if list(found) != NAMES:
        fail("IMG holds %s, want %s" % (list(found), NAMES))
    for name, data in want.items():
        if found.get(name) != data:
            fail("IMG: %s differs from the build's" % name)


def rebuild(source, com, out):
    subprocess.run([sys.executable, os.path.join(source, "tools", "make_dist.py"),
                    "--source", source, "--com", com, "--out", out], check=True)


def check_rebuild(source, build, dist):
    """Two more builds, one a few seconds later from a VXM.COM with a
    different file time: every file the same bytes as the first."""
    work = tempfile.mkdtemp(prefix="vxm-rebuild-")
    try:
        com = os.path.join(work, "VXM.COM")
        shutil.copyfile(os.path.join(build, "VXM.COM"), com)
        first = os.path.join(work, "one")
        rebuild(source, com, first)
        time.sleep(2.5)
        os.utime(com, (1000000000, 1000000000))
        second = os.path.join(work, "two")
        rebuild(source, com, second)
        for name in sorted(os.listdir(dist)):
            a, b = read(os.path.join(first, name)), read(os.path.join(second, name))
            if a != b:
                fail("two builds differ in %s" % name)
            if a != read(os.path.join(dist, name)):
                fail("a rebuild differs from build/dist in %s" % name)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--build", required=True)
    args = ap.parse_args()
    for tool in ("lhasa", "unzip"):
        if shutil.which(tool) is None:
            print("FAIL %s is not installed" % tool)
            return 1
    dist = os.path.join(args.build, "dist")
    version = sorted(n for n in os.listdir(dist) if n.endswith(".LZH"))[0][:-4]
    want = {n: read(os.path.join(dist, n)) for n in NAMES}
    if want["VXM.COM"] != read(os.path.join(args.build, "VXM.COM")):
        fail("dist/VXM.COM is not the build's VXM.COM")
    when = release_time(args.source)
    check_lzh(os.path.join(dist, version + ".LZH"), want, when)
    check_zip(os.path.join(dist, version + ".ZIP"), want, when)
    check_image(os.path.join(dist, version + ".IMG"), want, when, version)
    check_rebuild(args.source, args.build, dist)
    for f in failures:
        print("FAIL " + f)
    print("%s: %d problems" % (version, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
