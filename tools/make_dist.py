#!/usr/bin/env python3
"""Makes the release files: the manual and the sample configuration in
Shift-JIS with CR LF, and the LZH, ZIP and floppy-image archives that hold
them with VXM.COM.

    make_dist.py --source DIR --com VXM.COM --out DIR

Every file time is the last commit's time (SOURCE_DATE_EPOCH, then the
newest input file, when there is no git), so that two builds of one commit
give the same bytes.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

WIDTH = 78            # columns of an 80-column screen, with room to spare
MARK = re.compile(r"\{\{(.*?)\}\}")


def to_shift_jis(text, name, check_width):
    """UTF-8 text to Shift-JIS with CR LF. Message markers {{...}} are
    dropped, their contents kept. Fails on a character cp932 lacks, a tab,
    or (for the manual) a line wider than WIDTH columns."""
    out = []
    for number, line in enumerate(text.split("\n"), 1):
        if number == len(text.split("\n")) and line == "":
            break
        plain = MARK.sub(lambda m: m.group(1), line)
        if "{{" in plain or "}}" in plain:
            sys.exit("%s:%d: unbalanced message marker" % (name, number))
        if "\t" in plain or "\r" in plain:
            sys.exit("%s:%d: tab or carriage return" % (name, number))
        try:
            data = plain.rstrip(" ").encode("cp932")
        except UnicodeEncodeError as e:
            sys.exit("%s:%d: not in Shift-JIS: %r" % (name, number, plain[e.start:e.end]))
        # In Shift-JIS a full-width character takes two bytes and two
        # columns, a half-width one a byte and a column.
        if check_width and len(data) > WIDTH:
            sys.exit("%s:%d: %d columns, at most %d" % (name, number, len(data), WIDTH))
        out.append(data + b"\r\n")
    return b"".join(out)


def version_digits(texts_cpp):
    """'120' from the banner's "Ver 1.20" in texts.cpp."""
    with open(texts_cpp, encoding="latin-1") as f:
        m = re.search(r'text_banner\[\][^\n]*?Ver (\d+)\.(\d+)', f.read())
    if not m:
        sys.exit("%s: no version in the banner" % texts_cpp)
    return m.group(1) + m.group(2)


def release_time(source, inputs):
    """The last commit's time, in seconds since 1970, made even (DOS file
    times count in two-second steps) and no earlier than 1980."""
    t = None
    try:
        r = subprocess.run(["git", "-C", source, "log", "-1", "--format=%ct"],
                           capture_output=True, text=True, check=True)
        t = int(r.stdout.strip())
    except (OSError, ValueError, subprocess.CalledProcessError):
        pass
    if t is None and os.environ.get("SOURCE_DATE_EPOCH", "").isdigit():
        t = int(os.environ["SOURCE_DATE_EPOCH"])
    if t is None:
        t = int(max(os.path.getmtime(p) for p in inputs))
    return max(t, 315532800) & ~1


def write_lzh(path, files, work, env):
    """lh5 with header level 1, which LHA for DOS reads."""
    if shutil.which("lha") is None:
        sys.exit("lha is missing (apt-get install jlha-utils)")
    if os.path.exists(path):
        os.remove(path)
    subprocess.run(["lha", "c1o5q", os.path.abspath(path)] + files, cwd=work, env=env,
                   check=True, stdout=subprocess.DEVNULL)


def write_zip(path, files, work, when):
    import time
    stamp = time.gmtime(when)[:6]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name in files:
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0          # MS-DOS
            info.external_attr = 0x20       # the archive attribute only
            with open(os.path.join(work, name), "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)


def dos_time(when):
    import time
    t = time.gmtime(when)
    date = ((t.tm_year - 1980) << 9) | (t.tm_mon << 5) | t.tm_mday
    clock = (t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec // 2)
    return clock, date


def fix_label_time(path, when):
    """mformat stamps the volume label's directory entry with the present
    time; give it the release time like the files."""
    with open(path, "r+b") as f:
        boot = f.read(512)
        sector = boot[11] | boot[12] << 8
        reserved = boot[14] | boot[15] << 8
        fats = boot[16]
        entries = boot[17] | boot[18] << 8
        fat_sectors = boot[22] | boot[23] << 8
        root = (reserved + fats * fat_sectors) * sector
        clock, date = dos_time(when)
        for i in range(entries):
            f.seek(root + 32 * i)
            entry = f.read(32)
            if entry[0] == 0:
                break
            if entry[11] == 0x08:
                stamp = entry[:13] + bytes([0]) + clock.to_bytes(2, "little") + \
                    date.to_bytes(2, "little") + date.to_bytes(2, "little") + entry[20:22] + \
                    clock.to_bytes(2, "little") + date.to_bytes(2, "little") + entry[26:]
                f.seek(root + 32 * i)
                f.write(stamp)


def write_image(path, files, work, when, label, env):
    """A 1.44 MB FAT12 floppy; the serial number comes from the release time."""
    for tool in ("mformat", "mcopy"):
        if shutil.which(tool) is None:
            sys.exit("%s is missing (apt-get install mtools)" % tool)
    if os.path.exists(path):
        os.remove(path)
    serial = "%08X" % (when & 0xFFFFFFFF)
    subprocess.run(["mformat", "-C", "-f", "1440", "-i", path, "-N", serial, "-v", label, "::"],
                   env=env, check=True)
    subprocess.run(["mcopy", "-m", "-i", path] + [os.path.join(work, n) for n in files] + ["::"],
                   env=env, check=True)
    fix_label_time(path, when)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True, help="the repository")
    ap.add_argument("--com", required=True, help="the built VXM.COM")
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    manual_src = os.path.join(args.source, "docs", "VXM.DOC.txt")
    config_src = os.path.join(args.source, "docs", "VXM.CFG.txt")
    texts_cpp = os.path.join(args.source, "src", "runtime", "texts.cpp")
    inputs = [manual_src, config_src, texts_cpp, args.com]
    when = release_time(args.source, inputs)
    version = version_digits(texts_cpp)

    os.makedirs(args.out, exist_ok=True)
    with open(manual_src, encoding="utf-8") as f:
        manual = to_shift_jis(f.read(), manual_src, True)
    with open(config_src, encoding="utf-8") as f:
        config = to_shift_jis(f.read(), config_src, False)
    with open(args.com, "rb") as f:
        program = f.read()

    # The archives are made from a directory of their own, whose files
    # carry the release time.
    work = tempfile.mkdtemp(prefix="vxm-dist-")
    try:
        names = ["VXM.COM", "VXM.DOC", "VXM.CFG"]
        for name, data in zip(names, (program, manual, config)):
            for d in (work, args.out):
                p = os.path.join(d, name)
                with open(p, "wb") as f:
                    f.write(data)
                os.utime(p, (when, when))
        env = dict(os.environ, TZ="UTC", MTOOLS_NO_VFAT="1", MTOOLS_SKIP_CHECK="1")
        env.pop("JAVA_TOOL_OPTIONS", None)
        base = os.path.join(args.out, "VXM" + version)
        write_lzh(base + ".LZH", names, work, env)
        write_zip(base + ".ZIP", names, work, when)
        write_image(base + ".IMG", names, work, when, "VXM" + version, env)
        for ext in (".LZH", ".ZIP", ".IMG"):
            os.utime(base + ext, (when, when))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
