#!/usr/bin/env python3
"""Packs a flat .COM image: LZSS with an optimal parse, behind a small
unpacking start (tools/com_unpack.S, assembled here with GNU as).

    pack_com.py IMAGE OUTPUT

The packed program unpacks itself to 100h at start, so it runs exactly as
the image would; only the file is smaller.
"""

import os
import subprocess
import sys
import tempfile
from collections import defaultdict

DIST_BITS = 13
LEN_BITS = 3
MIN_MATCH = 3
MAX_DIST = (1 << DIST_BITS) - 1
MAX_LEN = (1 << LEN_BITS) - 1 + MIN_MATCH
LITERAL_BITS = 9
MATCH_BITS = 17


def longest_matches(data):
    """For each position, the longest earlier match within reach."""
    heads = defaultdict(list)
    best = []
    n = len(data)
    for i in range(n):
        length, dist = 0, 0
        if i + MIN_MATCH <= n:
            key = data[i:i + MIN_MATCH]
            for j in reversed(heads[key]):
                if i - j > MAX_DIST:
                    break
                l = 0
                while l < MAX_LEN and i + l < n and data[j + l] == data[i + l]:
                    l += 1
                if l > length:
                    length, dist = l, i - j
                    if l == MAX_LEN:
                        break
            heads[key].append(i)
        best.append((length, dist))
    return best


def parse(data):
    """Cheapest sequence of literals and matches, by dynamic programming."""
    n = len(data)
    best = longest_matches(data)
    cost = [0] * (n + 1)
    choice = [None] * n
    for i in range(n - 1, -1, -1):
        c, ch = cost[i + 1] + LITERAL_BITS, None
        length, dist = best[i]
        for l in range(MIN_MATCH, length + 1):
            v = cost[i + l] + MATCH_BITS
            if v < c:
                c, ch = v, (l, dist)
        cost[i], choice[i] = c, ch
    items, i = [], 0
    while i < n:
        if choice[i] is None:
            items.append(data[i])
            i += 1
        else:
            items.append(choice[i])
            i += choice[i][0]
    return items


def encode(data):
    items = parse(data) + [(MIN_MATCH, 0)]   # distance 0 ends the data
    out = bytearray()
    for g in range(0, len(items), 8):
        group = items[g:g + 8]
        flags = 0
        body = bytearray()
        for k, item in enumerate(group):
            if isinstance(item, int):
                flags |= 1 << k
                body.append(item)
            else:
                length, dist = item
                word = ((length - MIN_MATCH) << DIST_BITS) | dist
                body += bytes((word & 0xFF, word >> 8))
        out.append(flags)
        out += body
    return bytes(out)


def decode(packed):
    """The unpacking start's algorithm, to check every packed file."""
    out = bytearray()
    i = 0
    while True:
        flags = packed[i]
        i += 1
        for k in range(8):
            if flags >> k & 1:
                out.append(packed[i])
                i += 1
                continue
            word = packed[i] | packed[i + 1] << 8
            i += 2
            dist = word & MAX_DIST
            if dist == 0:
                return bytes(out)
            for _ in range(MIN_MATCH + (word >> DIST_BITS)):
                out.append(out[-dist])


def main():
    image_path, output = sys.argv[1], sys.argv[2]
    image = open(image_path, "rb").read()
    packed = encode(image)
    if decode(packed) != image:
        sys.exit("pack_com: the packed data does not unpack to the image")
    high = (0x100 + len(image) + 15) & ~15
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "packed.bin")
        with open(data, "wb") as f:
            f.write(packed)
        obj = os.path.join(tmp, "unpack.o")
        # The start takes the data's file name from PACKED.
        wrapper = os.path.join(tmp, "wrapper.S")
        with open(wrapper, "w") as f:
            f.write('#define PACKED "%s"\n#include "%s"\n' % (data, os.path.join(here, "com_unpack.S")))
        subprocess.run(["gcc", "-m32", "-c", "-x", "assembler-with-cpp",
                        "-DRAW_SIZE=%d" % len(image), "-DHIGH=%d" % high,
                        wrapper, "-o", obj], check=True)
        subprocess.run(["ld", "-m", "elf_i386", "-Ttext=0x100", "--oformat", "binary",
                        "-e", "_start", "-o", output, obj], check=True)
    size = os.path.getsize(output)
    if size >= len(image):
        sys.exit("pack_com: packed program is not smaller than its image")
    print("pack_com: %d bytes unpacked, %d packed" % (len(image), size))


if __name__ == "__main__":
    main()
