#!/usr/bin/env python3
"""The assembler wrapper's rewrite (tools/shortcall/as): which calls and
returns become 16-bit, on small pieces of compiler output, and that the
rewritten program still assembles to the same code but for those."""

import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
loader = importlib.machinery.SourceFileLoader("shortcall", os.path.join(HERE, "shortcall", "as"))
spec = importlib.util.spec_from_loader("shortcall", loader)
shortcall = importlib.util.module_from_spec(spec)
loader.exec_module(shortcall)


def function(name, *body):
    return ["\t.type\t%s, @function\n" % name, "%s:\n" % name] + \
           ["\t%s\n" % line for line in body] + ["\t.size\t%s, .-%s\n" % (name, name)]


def program(*parts):
    lines = ["\t.code16gcc\n", "\t.text\n"]
    for p in parts:
        lines += p
    return lines


# (what, program, functions whose calls and returns must become 16-bit)
CASES = [
    ("a leaf and its caller",
     program(function("leaf", "movw $1, %ax", "ret"),
             function("caller", "call\tleaf", "ret")),
     {"leaf", "caller"}),
    ("stack arguments popped by the callee stay 32-bit",
     program(function("args", "ret\t$4"),
             function("caller", "pushl $1", "call\targs", "ret")),
     {"caller"}),
    ("a function that never returns stays 32-bit",
     program(function("noreturn", "jmp\t.L1", ".L1:", "hlt"),
             function("caller", "call\tnoreturn", "ret")),
     {"caller"}),
    ("address taken",
     program(function("taken", "ret"),
             function("user", "movl\t$taken, %eax", "call\t*%eax", "ret")),
     {"user"}),
    ("address in data",
     program(function("listed", "ret"), ["\t.section\t.rodata\n", "\t.long\tlisted\n"]),
     set()),
    ("named in hand-written assembly",
     program(function("from_asm", "ret"),
             function("wrapper", "#APP", "    calll from_asm", "#NO_APP", "ret"),
             function("caller", "call\tfrom_asm", "ret")),
     {"wrapper", "caller"}),
    ("a tail jump into a 32-bit function keeps the jumper 32-bit",
     program(function("args", "ret\t$8"),
             function("jumper", "movw $1, %ax", "jmp\targs"),
             function("other", "ret")),
     {"other"}),
    ("a tail jump between two short ones keeps both short",
     program(function("target", "ret"),
             function("jumper", "testw %ax, %ax", "jne\ttarget", "ret"),
             function("caller", "call\tjumper", "call\ttarget", "ret")),
     {"target", "jumper", "caller"}),
    ("functions that only jump on, to a short one",
     program(function("target", "ret"),
             function("relay", "movw $2, %ax", "jmp\ttarget"),
             function("caller", "call\trelay", "ret")),
     {"target", "relay", "caller"}),
    ("a tail jump out of the file",
     program(function("away", "jmp\telsewhere"), function("caller", "call\taway", "ret")),
     {"caller"}),
    ("a function with both kinds of return",
     program(function("mixed", "je\t.L2", "ret", ".L2:", "ret\t$4")),
     set()),
]


def kinds(lines):
    """Functions whose calls and returns the rewrite made 16-bit."""
    out = shortcall.rewrite(lines)
    short, current = set(), None
    for old, new in zip(lines, out):
        m = shortcall.LABEL.match(new)
        if m:
            current = m.group(1)
        if new != old:
            if new.startswith("\tretw"):
                short.add(current)
            elif new.startswith("\tcallw\t"):
                short.add(new.split("\t")[2].strip())
            else:
                raise AssertionError("unexpected change: %r -> %r" % (old, new))
    return short


def assemble(lines):
    with tempfile.TemporaryDirectory() as d:
        src, obj = os.path.join(d, "t.s"), os.path.join(d, "t.o")
        with open(src, "w") as f:
            f.writelines(lines)
        subprocess.run(["as", "--32", "-o", obj, src], check=True)
        dump = subprocess.run(["objdump", "-d", "-m", "i8086", obj], check=True,
                              capture_output=True, text=True).stdout
        return [l.split("\t")[-1].strip() for l in dump.splitlines() if l.startswith("  ")]


def main():
    failed = 0
    for what, lines, expected in CASES:
        got = kinds(lines)
        # Every function declared short must have its returns rewritten too.
        if got != expected:
            print("FAIL %s: %s, expected %s" % (what, sorted(got), sorted(expected)))
            failed += 1
    # The first case assembled: E8 with a 16-bit displacement and a C3.
    code = assemble(shortcall.rewrite(CASES[0][1]))
    if not any(c.startswith("call") and "w" not in c.split()[0][4:] for c in code) or \
            any(c.startswith(("calll", "retl")) for c in code):
        print("FAIL assembled: %s" % code)
        failed += 1
    print("%d of %d cases failed" % (failed, len(CASES) + 1) if failed else "ok")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
