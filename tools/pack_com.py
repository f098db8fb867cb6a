#!/usr/bin/env python3
"""Packs a flat .COM image: LZSS with an optimal parse, behind a small
unpacking start (tools/com_unpack.S, assembled here with GNU as).

    pack_com.py IMAGE MAP OUTPUT

The packed program unpacks itself to 100h at start, so it runs exactly as
the image would; only the file is smaller. Its refusals (processor, memory)
are the image's own texts, found through the link map MAP. OUTPUT.info
gets the paragraphs the start needs and where its 8086 code lies.
"""

import os
import re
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


def image_text(image, map_text, name):
    """The bytes of a program text in the image (without its zero), by the
    section the link map gives it (.rodata.NAME, or .rodata.resident.NAME
    for a text that child mode's resident part writes too)."""
    m = re.search(r"^ \.rodata\.(?:resident\.)?%s\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)" % re.escape(name),
                  map_text, re.M)
    if m is None:
        sys.exit("pack_com: no text %s in the link map" % name)
    start, size = int(m.group(1), 16) - 0x100, int(m.group(2), 16)
    text = image[start:start + size]
    if len(text) != size or text[-1:] != b"\0":
        sys.exit("pack_com: text %s is not where the link map puts it" % name)
    return text[:-1]


def build_start(image, texts, tmp):
    """The packed program and the values of the start's symbols."""
    packed = encode(image)
    if decode(packed) != image:
        sys.exit("pack_com: the packed data does not unpack to the image")
    high = (0x100 + len(image) + 15) & ~15
    here = os.path.dirname(os.path.abspath(__file__))
    defines = {}
    for name, data in (("PACKED", packed),) + tuple(texts.items()):
        path = os.path.join(tmp, name + ".bin")
        with open(path, "wb") as f:
            f.write(data)
        defines[name] = path
    obj = os.path.join(tmp, "unpack.o")
    # The start takes the files' names from the defines.
    wrapper = os.path.join(tmp, "wrapper.S")
    with open(wrapper, "w") as f:
        for name, path in defines.items():
            f.write('#define %s "%s"\n' % (name, path))
        f.write('#include "%s"\n' % os.path.join(here, "com_unpack.S"))
    subprocess.run(["gcc", "-m32", "-c", "-x", "assembler-with-cpp",
                    "-DRAW_SIZE=%d" % len(image), "-DHIGH=%d" % high,
                    wrapper, "-o", obj], check=True)
    out = os.path.join(tmp, "packed.com")
    subprocess.run(["ld", "-m", "elf_i386", "-Ttext=0x100", "--oformat", "binary",
                    "-e", "_start", "-o", out, obj], check=True)
    symbols = {}
    nm = subprocess.run(["nm", obj], check=True, capture_output=True, text=True).stdout
    for line in nm.splitlines():
        value, _, name = line.split()
        symbols[name] = int(value, 16)
    with open(out, "rb") as f:
        return f.read(), symbols


def main():
    image_path, map_path, output = sys.argv[1], sys.argv[2], sys.argv[3]
    image = open(image_path, "rb").read()
    map_text = open(map_path).read()
    texts = {"CPU_TEXT": image_text(image, map_text, "text_need_386"),
             "NOMEM_TEXT": image_text(image, map_text, "err_nomem")}
    with tempfile.TemporaryDirectory() as tmp:
        program, symbols = build_start(image, texts, tmp)
    with open(output, "wb") as f:
        f.write(program)
    with open(output + ".info", "w") as f:
        f.write("need_paragraphs %d\n" % symbols["need_paragraphs"])
        for name in ("cpu_checked", "refuse", "cpu_text"):
            f.write("%s %d\n" % (name, symbols[name] + 0x100))
    if len(program) >= len(image):
        sys.exit("pack_com: packed program is not smaller than its image")
    print("pack_com: %d bytes unpacked, %d packed" % (len(image), len(program)))


if __name__ == "__main__":
    main()
