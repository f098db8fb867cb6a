#!/usr/bin/env python3
"""The link-map reader on a small map in GNU ld's layout (long section
names put their place on the next line; assignments and symbols look
alike), then on the build's own maps: the names the suites ask for are
there and lie where the layout says.

    test_link_map.py BUILD"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
from harness import Build, LinkMap  # noqa: E402

FIXTURE = """\
                0x00000000                        psp = 0x0
 .startup       0x00000100       0x24 /tmp/x.o
                0x00000100                _start
 .rodata.resident
                0x0000028f       0x96 /tmp/x.o
                0x00000326                        . = ALIGN (0x2)
 *fill*         0x00000325        0x1 
                0x00000326                        __resident_end = .
 .text._Z7str_lenPKc
                0x000003e6       0x28 /tmp/x.o
                0x000003e6                str_len
 .bss.zz_stack  0x00003880      0x480 /tmp/x.o
                0x00003eb0                        __bss_end = .
                0x0000018c                        __bss_dwords = ((__bss_end - __zeroed_start) / 0x4)
                0x00000001                        ASSERT ((__bss_end <= 0xff00), too large)
"""

SYMBOLS = [("psp", 0), ("_start", 0x100), ("__resident_end", 0x326), ("str_len", 0x3e6),
           ("__bss_end", 0x3eb0), ("__bss_dwords", 0x18c)]
SECTIONS = [(".startup", (0x100, 0x24)), (".rodata.resident", (0x28f, 0x96)),
            (".text._Z7str_lenPKc", (0x3e6, 0x28)), (".bss.zz_stack", (0x3880, 0x480))]
ABSENT = [".", "ALIGN", "ASSERT", "/tmp/x.o", "*fill*", "0x96"]


def main():
    problems = []
    fd, path = tempfile.mkstemp(suffix=".map")
    with os.fdopen(fd, "w") as f:
        f.write(FIXTURE)
    try:
        m = LinkMap(path)
    finally:
        os.remove(path)
    for name, want in SYMBOLS:
        got = m.symbols.get(name)
        if got != want:
            problems.append("symbol %s: want %#x, got %r" % (name, want, got))
    for name, want in SECTIONS:
        try:
            got = m.section(name)
        except KeyError as e:
            got = e
        if got != want:
            problems.append("section %s: want %r, got %r" % (name, want, got))
    for name in ABSENT:
        if name in m.symbols:
            problems.append("%r read as a symbol" % name)
    try:
        m.symbol("no_such_symbol")
        problems.append("an unknown symbol gave a value")
    except KeyError:
        pass

    # The build's map: what the suites and tools read of it.
    try:
        problems += build_map_problems(Build(sys.argv[1]).map)
    except KeyError as e:
        problems.append(str(e))
    for p in problems:
        print("FAIL " + p)
    print("%s the link map reader" % ("FAIL" if problems else "ok  "))
    return 1 if problems else 0


def build_map_problems(vxm):
    problems = []
    stack, stack_size = vxm.section(".bss.zz_stack")
    plan, plan_size = vxm.section(".bss.child_plan")
    order = [("start", 0x100), ("__resident_end", vxm.symbol("__resident_end")),
             ("cpu_check", vxm.symbol("cpu_check")), ("cpu_checked", vxm.symbol("cpu_checked")),
             ("__image_end", vxm.symbol("__image_end")), ("zz_stack", stack),
             ("__bss_end", vxm.symbol("__bss_end"))]
    if [v for _, v in order] != sorted(v for _, v in order):
        problems.append("VXM.map out of order: %s" % ", ".join("%s %#x" % o for o in order))
    if not (0 < stack_size < 0x1000 and 0 < plan_size < 0x1000):
        problems.append("VXM.map sizes: stack %#x, child plan %#x" % (stack_size, plan_size))
    if not vxm.symbol("__bss_end") <= 0x10000 - stack_size:
        problems.append("__bss_end %#x past the segment" % vxm.symbol("__bss_end"))
    return problems


if __name__ == "__main__":
    sys.exit(main())
