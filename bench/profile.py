#!/usr/bin/python3
"""Counts the instructions a run of the DOS launcher executes, by function.

The image runs in a small emulated DOS of this script's own (Unicorn, the
processor emulator of python3-unicorn, in real mode; int 21h answered
here): one drive C: mapped to a host directory, an environment, a memory
block chain of one program block. Each executed instruction counts once,
and each step of a repeated string instruction counts once, as DOSBox's
fixed cycles charge them; the counts are given per function of the link
map, so that a change can be judged by where its instructions go.

    bench/profile.py [--build build] [--image VXM.COM] --dir DIR
                     [--top N] [--counts FILE] -- ARGS...

DIR is drive C:'s root and the current directory (the configuration is
looked for there as VXM.CFG unless ARGS say otherwise). The program's
output is shown after the table. The benchmark counts with run() what
each size and speed device changes; it needs python3-unicorn
(scripts/setup.sh installs it), and a smoke test (bench/test_profile.py)
runs it.
"""

import argparse
import bisect
import os
import re
import sys

from unicorn import Uc, UC_ARCH_X86, UC_MODE_16, UC_HOOK_CODE, UC_HOOK_INTR
from unicorn.x86_const import (UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX,
                               UC_X86_REG_DX, UC_X86_REG_SI,
                               UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES,
                               UC_X86_REG_SS, UC_X86_REG_IP,
                               UC_X86_REG_FLAGS, UC_X86_REG_ESP)

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from harness import LinkMap  # noqa: E402

PSP_SEG = 0x1000
ENV_SEG = 0x0F00
TOP_SEG = 0x9FFF
PROGRAM_PATH = b"C:\\VXM.COM"
ENVIRONMENT = [b"COMSPEC=C:\\COMMAND.COM", b"PATH=C:\\"]


def load_symbols(map_path):
    """(start, size, name) of every input section of the link map that lies
    in the program's segment, has a size and holds code or data (storage,
    some of it over the start-up's code, has none), in address order."""
    return sorted((start, size, name) for name, start, size, out in LinkMap(map_path).sections
                  if size > 0 and 0x100 <= start < 0x10000 and not out.startswith(".bss"))


def demangle(name):
    for prefix in (".text.", ".start_once.", ".startup"):
        if name.startswith(prefix):
            name = name[len(prefix):] or "startup"
    m = re.match(r"_Z(?:L|N\d+\w+?)?(\d+)", name)
    if m:
        k = int(m.group(1))
        start = m.end()
        return name[start:start + k]
    return name


class Dos:
    def __init__(self, uc, root):
        self.uc = uc
        self.root = root
        self.handles = {0: None, 1: None, 2: None}
        self.out = {1: bytearray(), 2: bytearray()}
        self.status = None
        self.dta = 0

    def reg(self, r):
        return self.uc.reg_read(r)

    def linear(self, seg_reg, off):
        return (self.reg(seg_reg) << 4) + off

    def asciiz(self, addr):
        data = self.uc.mem_read(addr, 128)
        return bytes(data.split(b"\0")[0])

    def host_path(self, path):
        p = path.decode("latin-1").upper()
        if len(p) >= 2 and p[1] == ":":
            if p[0] != "C":
                return None
            p = p[2:]
        p = p.lstrip("\\")
        return os.path.join(self.root, *[x for x in p.split("\\") if x])

    def carry(self, set_it, ax=None):
        flags = self.reg(UC_X86_REG_FLAGS)
        flags = flags | 1 if set_it else flags & ~1
        self.uc.reg_write(UC_X86_REG_FLAGS, flags)
        if ax is not None:
            self.uc.reg_write(UC_X86_REG_AX, ax)

    def find_host(self, host):
        # Upper-case DOS names against the host directory, case blind.
        folder, name = os.path.split(host)
        if not os.path.isdir(folder):
            return None
        for entry in os.listdir(folder):
            if entry.upper() == name.upper():
                return os.path.join(folder, entry)
        return None

    def int21(self):
        ax = self.reg(UC_X86_REG_AX)
        ah = ax >> 8
        bx = self.reg(UC_X86_REG_BX)
        cx = self.reg(UC_X86_REG_CX)
        dx = self.reg(UC_X86_REG_DX)
        uc = self.uc
        if ah == 0x30:
            uc.reg_write(UC_X86_REG_AX, 0x0005)
        elif ah == 0x19:
            uc.reg_write(UC_X86_REG_AX, (ax & 0xFF00) | 2)
        elif ah == 0x47:
            uc.mem_write(self.linear(UC_X86_REG_DS, self.reg(UC_X86_REG_SI)), b"\0")
            self.carry(False)
        elif ah == 0x1A:
            self.dta = self.linear(UC_X86_REG_DS, dx)
        elif ah == 0x4E:
            name = self.asciiz(self.linear(UC_X86_REG_DS, dx))
            host = self.host_path(name)
            found = host and self.find_host(host)
            if found and os.path.isfile(found):
                size = os.path.getsize(found)
                uc.mem_write(self.dta + 0x1A, size.to_bytes(4, "little"))
                uc.mem_write(self.dta + 0x1E, os.path.basename(found).upper().encode() + b"\0")
                self.carry(False)
            else:
                self.carry(True, 2)
        elif ah == 0x3D:
            name = self.asciiz(self.linear(UC_X86_REG_DS, dx))
            host = self.host_path(name)
            found = host and self.find_host(host)
            if found and os.path.isfile(found):
                h = 5
                while h in self.handles:
                    h += 1
                self.handles[h] = open(found, "rb")
                self.carry(False, h)
            else:
                self.carry(True, 2)
        elif ah == 0x3E:
            f = self.handles.pop(bx, None)
            if f:
                f.close()
            self.carry(False)
        elif ah == 0x3F:
            f = self.handles.get(bx)
            data = f.read(cx) if f else b""
            uc.mem_write(self.linear(UC_X86_REG_DS, dx), data)
            self.carry(False, len(data))
        elif ah == 0x40:
            data = bytes(uc.mem_read(self.linear(UC_X86_REG_DS, dx), cx))
            self.out.setdefault(bx, bytearray()).extend(data)
            self.carry(False, cx)
        elif ah == 0x42:
            f = self.handles.get(bx)
            f.seek((cx << 16) | dx, ax & 0xFF)
            pos = f.tell()
            uc.reg_write(UC_X86_REG_DX, pos >> 16)
            self.carry(False, pos & 0xFFFF)
        elif ax == 0x4400:
            info = 0x80D3 if bx <= 2 else 0x0002
            uc.reg_write(UC_X86_REG_DX, info)
            self.carry(False, info)
        elif ah == 0x44:
            self.carry(False, 0x00FF)
        elif ah == 0x4A:
            es = self.reg(UC_X86_REG_ES)
            if es + bx > TOP_SEG + 1:
                uc.reg_write(UC_X86_REG_BX, TOP_SEG + 1 - es)
                self.carry(True, 8)
            else:
                self.carry(False)
        elif ah == 0x48:
            self.carry(True, 8)
            uc.reg_write(UC_X86_REG_BX, 0)
        elif ah == 0x49:
            self.carry(False)
        elif ah == 0x4B:
            self.carry(True, 2)
        elif ah == 0x4D:
            uc.reg_write(UC_X86_REG_AX, 0)
        elif ah == 0x07 or ah == 0x08:
            uc.reg_write(UC_X86_REG_AX, (ax & 0xFF00) | 0x0D)
        elif ah == 0x0B:
            uc.reg_write(UC_X86_REG_AX, ax & 0xFF00)
        elif ah == 0x4C:
            self.status = ax & 0xFF
            uc.emu_stop()
        else:
            raise SystemExit("int 21h AX=%04X not emulated" % ax)


def set_up(uc, image, args):
    uc.mem_map(0, 0x100000)
    base = PSP_SEG << 4
    # The memory chain: the environment's block, then the program's, last.
    env = b"\0".join(ENVIRONMENT) + b"\0\0" + b"\1\0" + PROGRAM_PATH + b"\0"
    env_paras = (len(env) + 15) // 16
    uc.mem_write((ENV_SEG - 1) << 4, b"M" + PSP_SEG.to_bytes(2, "little") +
                 env_paras.to_bytes(2, "little"))
    uc.mem_write(ENV_SEG << 4, env)
    uc.mem_write((PSP_SEG - 1) << 4, b"Z" + PSP_SEG.to_bytes(2, "little") +
                 (TOP_SEG - PSP_SEG + 1).to_bytes(2, "little"))
    psp = bytearray(256)
    psp[0:2] = b"\xCD\x20"
    psp[2:4] = (TOP_SEG + 1).to_bytes(2, "little")
    psp[0x2C:0x2E] = ENV_SEG.to_bytes(2, "little")
    tail = (" " + " ".join(args)).encode("cp932") if args else b""
    psp[0x80] = len(tail)
    psp[0x81:0x81 + len(tail)] = tail
    psp[0x81 + len(tail)] = 0x0D
    uc.mem_write(base, bytes(psp))
    uc.mem_write(base + 0x100, image)
    for r in (UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS):
        uc.reg_write(r, PSP_SEG)
    uc.reg_write(UC_X86_REG_ESP, 0xFFFE)
    uc.reg_write(UC_X86_REG_IP, 0x100)
    uc.mem_write(base + 0xFFFE, b"\0\0")


def run(image, root, args):
    """Runs the image with the arguments, drive C: at root; the count of
    every address executed, and the emulated DOS (its status and output)."""
    uc = Uc(UC_ARCH_X86, UC_MODE_16)
    set_up(uc, image, args)
    dos = Dos(uc, root)
    counts = {}
    base = PSP_SEG << 4

    def on_code(uc, address, size, user):
        off = address - base
        counts[off] = counts.get(off, 0) + 1

    def on_intr(uc, intno, user):
        if intno != 0x21:
            raise SystemExit("int %02Xh not emulated" % intno)
        dos.int21()

    uc.hook_add(UC_HOOK_CODE, on_code)
    uc.hook_add(UC_HOOK_INTR, on_intr)
    uc.emu_start(base + 0x100, 0xFFFFFFFF, count=200_000_000)
    return counts, dos


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default="build")
    ap.add_argument("--image", default="VXM.COM")
    ap.add_argument("--dir", required=True)
    ap.add_argument("--top", type=int, default=25)
    ap.add_argument("--counts", help="write the count of every address to this file")
    ap.add_argument("args", nargs="*")
    o = ap.parse_args()
    image = open(os.path.join(o.build, o.image), "rb").read()
    symbols = load_symbols(os.path.join(o.build, "VXM.map"))
    starts = [s[0] for s in symbols]
    counts, dos = run(image, o.dir, o.args)

    by_name = {}
    for off, n in counts.items():
        i = bisect.bisect_right(starts, off) - 1
        if i >= 0 and off < symbols[i][0] + symbols[i][1]:
            name = demangle(symbols[i][2])
        else:
            name = "(outside the map: %04X)" % (off & 0xFF00)
        by_name[name] = by_name.get(name, 0) + n
    if o.counts:
        with open(o.counts, "w") as f:
            for off in sorted(counts):
                f.write("%x %d\n" % (off, counts[off]))
    total = sum(counts.values())
    print("instructions: %d (status %s)" % (total, dos.status))
    for name, n in sorted(by_name.items(), key=lambda x: -x[1])[:o.top]:
        print("  %9d  %s" % (n, name))
    for h in (1, 2):
        if dos.out.get(h):
            print("--- handle %d:" % h)
            print(dos.out[h].decode("cp932", "replace"))


if __name__ == "__main__":
    main()
