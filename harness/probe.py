"""What the test helper PROBE.COM logs of each start (its command tail,
path, PSP, environment, handles, FCBs and stack use), and small .EXE
files made to order: read by the end-to-end suites and the bench alike."""

import re
import struct

PROBE_LOG = "\\PROBE.LOG"
# Child mode's resident stack, the PSP's bytes from 68h up to the image
# (src/dos/child_resident.h): the area PROBE is told (STACKAT) to count.
RESIDENT_STACK_AT, RESIDENT_STACK = 0x68, 0x98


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
