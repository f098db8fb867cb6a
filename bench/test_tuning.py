#!/usr/bin/python3
"""The size and speed devices can each be turned off alone, and the
benchmark's ledger sees them all: include/tuning.h's macros expand to
their attribute unless -DVXM_OFF_name=1 names them; every such attribute
in the sources is written through them; no two share a name.

    test_tuning.py
"""

import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import ledger  # noqa: E402

SNIPPET = b"""#include "tuning.h"
no_inline(a) void a();
force_inline(b) inline void b();
unzeroed(c) char c;
int d = fast_path(d);
"""
ON = {"a": "__attribute__((noinline)) void a();",
      "b": "__attribute__((always_inline)) inline void b();",
      "c": '__attribute__((section(".bss.unzeroed"))) char c;', "d": "int d = (!0);"}
OFF = {"a": "void a();", "b": "inline void b();", "c": "char c;", "d": "int d = (!1);"}
# Defines -> the names that must come out without their attribute.
CASES = [
    ([], ""),
    (["-DVXM_OFF_a=1"], "a"),
    (["-DVXM_OFF_b"], "b"),          # a bare -D defines the name as 1
    (["-DVXM_OFF_c=1", "-DVXM_OFF_a=1"], "ac"),
    (["-DVXM_OFF_d=1"], "d"),
    (["-DVXM_OFF_b=0"], ""),         # only 1 turns a device off
    (["-DVXM_OFF_x=1"], ""),         # a name of no device changes nothing
]
# A source tree of uses the ledger must find, and mentions it must not.
TREE = {"src/a/x.cpp": "no_inline(p) void p();\n"
                       "// force_inline(q) stays a comment\n"
                       "    for (int i = fast_path(r) ? n : 0; i; --i)\n",
        "include/m.h": "#define fast_path(name) 1\n  unzeroed(s) char s; // unzeroed(t)\n"}
FOUND = [("fast_path", "r"), ("no_inline", "p"), ("unzeroed", "s")]
RAW = re.compile(r"__attribute__\(\((noinline|always_inline|section\(\"\.bss\.unzeroed\"\))\)\)")


def expansion(defines):
    out = subprocess.run(["g++", "-E", "-P", "-x", "c++", "-I", os.path.join(ROOT, "include")]
                         + defines + ["-"], input=SNIPPET, capture_output=True, check=True)
    return [line.strip() for line in out.stdout.decode().splitlines() if line.strip()]


def main():
    failed = []
    for defines, off in CASES:
        want = [(OFF if name in off else ON)[name] for name in "abcd"]
        got = expansion(defines)
        if got != want:
            failed.append("%s: %r, not %r" % (defines, got, want))
    for folder in ("src", "include"):
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                path = os.path.join(base, name)
                if name == "tuning.h" or not name.endswith((".cpp", ".h", ".S")):
                    continue
                with open(path, encoding="utf-8") as f:
                    for i, line in enumerate(f, 1):
                        if RAW.search(line):
                            failed.append("%s:%d: a device not written through include/tuning.h"
                                          % (os.path.relpath(path, ROOT), i))
    with tempfile.TemporaryDirectory() as d:
        for path, text in TREE.items():
            os.makedirs(os.path.dirname(os.path.join(d, path)), exist_ok=True)
            with open(os.path.join(d, path), "w") as f:
                f.write(text)
        got = sorted((kind, name) for kind, name, _ in ledger.attributes(d))
        if got != FOUND:
            failed.append("the ledger finds %r in its fixture, not %r" % (got, FOUND))
    found = ledger.attributes(ROOT)
    names = [name for _, name, _ in found]
    for name in sorted({x for x in names if names.count(x) > 1}):
        failed.append("device name %r used more than once: %s" % (name, ", ".join(
            os.path.relpath(p, ROOT) for _, x, p in found if x == name)))
    if not found:
        failed.append("no device found in the sources")
    print("\n".join(failed) or "%d expansions and %d devices checked" % (len(CASES), len(found)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
