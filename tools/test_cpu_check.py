#!/usr/bin/env python3
"""The processor test at the start of VXM.COM (reached by the jump at its
entry), and the refusal it leads to, must be 8086 code: every instruction there is disassembled as 8086 code
and must be one an 8086 runs. Run by ctest with the build directory.

    test_cpu_check.py BUILD_DIR
"""

import re
import subprocess
import sys

# What the test and the refusal need; all of it exists on an 8086, in
# these forms (no 32-bit registers, no FS or GS, no 186 immediates).
ALLOWED = {"pushf", "popf", "push", "pop", "and", "or", "test", "cmp", "je", "jne",
           "mov", "int", "jmp"}
FORBIDDEN_OPERANDS = re.compile(r"%e[a-z]{2}|%[fg]s|data32|addr32")


def decode(path, start, stop):
    """(offset, mnemonic, operands) from start to stop (offsets from 100h)."""
    out = subprocess.run(["objdump", "-D", "-b", "binary", "-m", "i8086",
                          "--adjust-vma=0x100", "--start-address=%d" % start,
                          "--stop-address=%d" % stop, path],
                         capture_output=True, check=True).stdout.decode()
    rows = []
    for line in out.splitlines():
        m = re.match(r"\s*([0-9a-f]+):\t(?:[0-9a-f]{2} )+\s*\t(\S+)\s*(.*)", line)
        if m:
            rows.append((int(m.group(1), 16), m.group(2), m.group(3)))
    return rows


def check_region(what, path, start, stop):
    rows = decode(path, start, stop)
    assert rows, "%s: nothing decoded from %x to %x" % (what, start, stop)
    end = rows[-1][0]
    for offset, mnemonic, operands in rows:
        assert mnemonic in ALLOWED, "%s: %s %s at %x is not among the 8086 instructions allowed there" % (
            what, mnemonic, operands, offset)
        assert not FORBIDDEN_OPERANDS.search(operands), "%s: %s %s at %x" % (
            what, mnemonic, operands, offset)
    assert end < stop, what
    return rows


def main():
    build = sys.argv[1]
    image = build + "/VXM.COM"
    map_text = open(build + "/VXM.map").read()
    checked = int(re.search(r"0x([0-9a-f]+)\s+cpu_checked\n", map_text).group(1), 16)
    check = int(re.search(r"0x([0-9a-f]+)\s+cpu_check\n", map_text).group(1), 16)
    # The entry is one jump over the resident part, straight to the test.
    entry = decode(image, 0x100, 0x103)
    assert [r[1] for r in entry] == ["jmp"] and int(entry[0][2], 16) == check, \
        "the start is not a jump to the test: %r" % entry
    rows = check_region("start", image, check, checked)
    assert rows[0][1] == "pushf", "the start does not begin with the test"
    print("8086 code: the processor test and its refusal")


if __name__ == "__main__":
    main()
