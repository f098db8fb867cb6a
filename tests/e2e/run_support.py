"""Shared pieces of the program-start and key-wait suites: the probe's log,
small .EXE files made to order, and the key injector's report."""

import os
import re
import struct

PROBE_LOG = "\\PROBE.LOG"


class ProbeRun:
    def __init__(self):
        self.tail = None      # the raw tail text (bytes)
        self.count = None     # its count byte
        self.after = None     # the byte behind the text
        self.path = None
        self.psp = None
        self.parent = None
        self.free = None
        self.stack = None
        self.env = []
        self.envraw = None    # the block DOS gave, up to the path's zero
        self.handles = None   # its handle table, 20 bytes (FFh: closed)
        self.fcbs = None      # drive and name of its two FCBs, 12 bytes each


def probe_runs(result, path=PROBE_LOG):
    """The runs the probe logged on drive C:, in order."""
    data = result.file(path)
    if data is None:
        return []
    runs = []
    for line in data.split(b"\r\n"):
        if line == b"run":
            runs.append(ProbeRun())
        elif not runs:
            continue
        elif line.startswith(b"tail="):
            count, _, text = line[5:].partition(b":")
            runs[-1].count = int(count)
            runs[-1].tail = text
        elif line.startswith(b"after="):
            runs[-1].after = int(line[6:], 16)
        elif line.startswith(b"path="):
            runs[-1].path = line[5:].decode("cp932")
        elif line.startswith(b"psp="):
            m = re.match(rb"psp=([0-9A-F]+) parent=([0-9A-F]+)", line)
            runs[-1].psp, runs[-1].parent = int(m.group(1), 16), int(m.group(2), 16)
        elif line.startswith(b"free="):
            runs[-1].free = int(line[5:])
        elif line.startswith(b"stack="):
            runs[-1].stack = int(line[6:].split()[0])
        elif line.startswith(b"handles="):
            runs[-1].handles = bytes.fromhex(line[8:].decode())
        elif line.startswith(b"fcbs="):
            runs[-1].fcbs = bytes.fromhex(line[5:].decode())
        elif line.startswith(b"envraw="):
            runs[-1].envraw = bytes.fromhex(line[7:].decode())
        elif line.startswith(b"env="):
            runs[-1].env.append(line[4:].decode("cp932"))
    return runs


def inherited_handles(run):
    """The handles above the five standard ones that a started program
    found open: its parent's that it inherited."""
    assert run.handles is not None and len(run.handles) == 20, "no handle table logged"
    return [i for i in range(5, 20) if run.handles[i] != 0xFF]


def exe_file(status=0, min_alloc=0x20, header_paragraphs=2, pages=None, last=None):
    """A small .EXE that ends with the given status (int 21h 4Ch). Header
    fields can be set to make a damaged one."""
    code = bytes([0xB8, status & 0xFF, 0x4C, 0xCD, 0x21])   # mov ax,4Cxxh; int 21h
    header_bytes = 2 * 16
    size = header_bytes + len(code)
    if pages is None:
        pages = (size + 511) // 512
    if last is None:
        last = size % 512
    # Signature, last page, pages, relocations, header paragraphs, min and
    # max allocation, SS, SP, checksum, IP, CS, relocation table offset,
    # overlay number.
    header = struct.pack("<2sHHHHHHHHHHHHH", b"MZ", last, pages, 0, header_paragraphs,
                         min_alloc, 0xFFFF, 1, 0x100, 0, 0, 0, 0x1C, 0)
    return header.ljust(header_bytes, b"\0") + code


def keys_report(result, path="\\KEYS.TXT"):
    """The key injector's log and the count of keys it found left over."""
    data = result.file(path) or b""
    log = re.search(rb"log=(\S*)", data)
    left = re.search(rb"left=(\d+)", data)
    return (log.group(1).decode() if log else None, int(left.group(1)) if left else None)


def floppy_image(files, hidden_system=()):
    """A 1.44 MB FAT floppy (mtools) holding files (DOS name -> host path),
    those in hidden_system marked hidden and system: DOSBox's folder drives
    keep no such attributes, an image does."""
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        img = os.path.join(tmp, "A.IMG")
        subprocess.run(["mformat", "-i", img, "-C", "-f", "1440", "::"], check=True)
        for name, host in files.items():
            subprocess.run(["mcopy", "-i", img, host, "::" + name], check=True)
        for name in hidden_system:
            subprocess.run(["mattrib", "-i", img, "+h", "+s", "::" + name], check=True)
        with open(img, "rb") as f:
            return f.read()
