#!/usr/bin/env python3
"""The processor test at the start of VXM.COM (reached by the jump at its
entry), and the refusal it leads to, must be 8086 code: every instruction there is disassembled as 8086 code
and must be one an 8086 runs. All the rest of the code, every code section
the link map places, must be code a 386 without a coprocessor runs: no
instruction of a later processor (cmov, bswap, cpuid, rdtsc, ...), no x87,
MMX or SSE, no long NOP. Run by ctest with the build directory.

    test_cpu_check.py BUILD_DIR
"""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from harness import Build  # noqa: E402

# What the test and the refusal need; all of it exists on an 8086, in
# these forms (no 32-bit registers, no FS or GS, no 186 immediates).
ALLOWED = {"pushf", "popf", "push", "pop", "and", "or", "test", "cmp", "je", "jne",
           "mov", "int", "jmp"}
FORBIDDEN_OPERANDS = re.compile(r"%e[a-z]{2}|%[fg]s|data32|addr32")


# Instructions a 386 lacks, by mnemonic as objdump writes them: the 486's
# and later ones' (all x87 ones begin with f; a 386 may have no 387), and
# what objdump cannot decode at all.
LATER_MNEMONICS = re.compile(
    r"(cmov|bswap|cmpxchg|xadd|invd|wbinvd|invlpg|cpuid|rdtsc|rdpmc|rdmsr|wrmsr|rsm|"
    r"sys(enter|exit|call|ret)|ud[012]|popcnt|lzcnt|tzcnt|movbe|prefetch|[lms]fence|clflush|"
    r"pause|endbr|crc32|rdrand|rdseed|xgetbv|xsave|xrstor|fxsave|fxrstor|emms|nop[wl]|f)"
    r"|\(bad\)|\.byte")
# MMX, SSE and AVX registers, the 486's CR4.
LATER_OPERANDS = re.compile(r"%[xyz]?mm|%k[0-7]|%cr4")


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


def code_sections(link_map):
    """(name, start, size) of each code section in the image's .text and
    in the start-up's own section at its end: the resident texts that the
    link map puts among them are data."""
    return [(name, start, size)
            for name, start, size in link_map.inputs(".text") + link_map.inputs(".start_once")
            if name.startswith((".text", ".startup", ".start_once")) and size > 0]


def later_instructions(path, start, stop):
    """The instructions from start to stop that a 386 lacks."""
    return ["%x: %s %s" % row for row in decode(path, start, stop)
            if LATER_MNEMONICS.match(row[1]) or LATER_OPERANDS.search(row[2])]


# Encodings the whole-image check must tell apart: (bytes, a 386 runs it).
ENCODINGS = [
    ("0f 44 c1", False),      # cmove %cx, %ax
    ("0f c8", False),         # bswap %eax
    ("0f b1 c8", False),      # cmpxchg
    ("0f c1 c8", False),      # xadd
    ("0f a2", False),         # cpuid
    ("0f 31", False),         # rdtsc
    ("d9 e8", False),         # fld1
    ("9b", False),            # fwait
    ("0f 1f 00", False),      # nopl, the long NOP of later processors
    ("0f 6f c1", False),      # movq %mm1, %mm0
    ("66 0f ef c0", False),   # pxor %xmm0, %xmm0
    ("0f 0b", False),         # ud2
    ("0f ff", False),         # no instruction at all
    ("0f 04", False),         # nor this
    ("66 0f b6 c1", True),    # movzbl
    ("66 0f a3 c8", True),    # bt
    ("0f 94 c0", True),       # sete
    ("66 0f af c1", True),    # imul, 32 bits
    ("66 0f a4 c8 04", True), # shld
    ("66 0f bc c1", True),    # bsf
    ("c8 04 00 00", True),    # enter
    ("66 f3 a5", True),       # rep movsl
    ("90", True),             # nop
]


def check_encodings():
    """The check finds each later instruction, and nothing in 386 code."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "ONE.BIN")
        for hex_bytes, on_386 in ENCODINGS:
            code = bytes.fromhex(hex_bytes)
            with open(path, "wb") as f:
                f.write(code)
            found = later_instructions(path, 0x100, 0x100 + len(code))
            assert bool(found) != on_386, "%s: %s" % (hex_bytes, found or "not found")


def main():
    build = sys.argv[1]
    image = build + "/VXM.COM"
    link_map = Build(build).map
    checked = link_map.symbol("cpu_checked")
    check = link_map.symbol("cpu_check")
    # The entry is one jump over the resident part, straight to the test.
    entry = decode(image, 0x100, 0x103)
    assert [r[1] for r in entry] == ["jmp"] and int(entry[0][2], 16) == check, \
        "the start is not a jump to the test: %r" % entry
    rows = check_region("start", image, check, checked)
    assert rows[0][1] == "pushf", "the start does not begin with the test"
    print("8086 code: the processor test and its refusal")
    check_encodings()
    sections = code_sections(link_map)
    assert any(name == ".startup.rest" for name, _, _ in sections), "no code in the link map"
    later = []
    for name, start, size in sections:
        later += ["%s %s" % (name, i) for i in later_instructions(image, start, start + size)]
    assert not later, "instructions a 386 lacks:\n  " + "\n  ".join(later)
    print("386 code: %d code sections, %d bytes" % (len(sections), sum(s for _, _, s in sections)))


if __name__ == "__main__":
    main()
