#!/usr/bin/env python3
"""Packs a flat .COM image: LZ77 with gamma-coded lengths, a repeat
offset and an optimal parse, behind a small unpacking start
(tools/com_unpack.S, assembled here with GNU as).

    pack_com.py IMAGE MAP OUTPUT

The packed program unpacks itself to 100h at start, so it runs exactly as
the image would; only the file is smaller. Of the parses WEIGHTS give, the
one with the fewest decoder steps whose program fits in LIMIT bytes is
taken (the smallest when none fits). Its refusals (processor, memory)
are the image's own texts, found through the link map MAP. OUTPUT.info
gets the paragraphs the start needs and where its 8086 code lies.
"""

import os
import re
import subprocess
import sys
import tempfile
from collections import defaultdict

# The packed data is a stream of bits in 16-bit words (little-endian), each
# read from its top bit down and taken when the one before is used up, with
# the bytes of literals and offsets in between, where the decoder comes to
# them.
# Numbers are interlaced Elias-gamma codes: 1 ends the number, 0 is
# followed by its next bit from the top down, so v >= 1 takes
# 2 * floor(log2 v) + 1 bits. Items:
#   literal run:  gamma(count), then the count bytes;
#   repeat match: gamma(length), copied from the last offset back;
#   new match:    gamma(high + 1), the byte low complemented,
#                 gamma(length - 1), copied from high * 256 + low + 1
#                 back; high + 1 = 256 ends.
# Before each item one bit says which: after a literal run, 0 a repeat and
# 1 a new match; otherwise (and first), 0 a literal run and 1 a new match.
# The last offset starts at 1.
END_HIGH = 256
MAX_OFFSET = (END_HIGH - 1) * 256
SHORT_LENGTHS = 32      # lengths tried one by one, beyond only the longest
KEPT_STATES = 6         # last offsets the parse keeps at each position
MATCH_CHAIN = 400       # earlier places looked at for each position
SMALLEST = 1000         # a weight of bits over steps that leaves only size
LIMIT = 8191            # most bytes the packed program may take (under 8 KiB)
# Weights tried, the fastest start first; the first that fits is taken,
# then the gap to the one before it halved REFINE times.
WEIGHTS = (3, 3.5, 4, 4.5, 5, 6, 8, 10, 14, 20, SMALLEST)
REFINE = 4


def gamma_bits(v):
    return 2 * (v.bit_length() - 1) + 1


def matches_at(data):
    """For each position, (length, offset) of the nearest earlier match of
    each greater length, from 2 bytes on."""
    heads = defaultdict(list)
    n = len(data)
    out = []
    for i in range(n):
        found = []
        if i + 2 <= n:
            best = 1
            chain = heads[data[i:i + 2]]
            for looked, j in enumerate(reversed(chain)):
                if i - j > MAX_OFFSET or looked > MATCH_CHAIN:
                    break
                if i + best >= n or data[j + best] != data[i + best]:
                    continue
                length = 2
                while i + length < n and data[j + length] == data[i + length]:
                    length += 1
                if length > best:
                    found.append((length, i - j))
                    best = length
            chain.append(i)
        out.append(found)
    return out


def lengths(low, high):
    if high - low <= SHORT_LENGTHS:
        return range(low, high + 1)
    return list(range(low, low + SHORT_LENGTHS)) + [high]


def gamma_steps(v):
    """Decoder steps for a gamma code: 3 for a 1, 6 more for each pair of
    bits after the first (refills aside)."""
    return 3 + 6 * (v.bit_length() - 1)


# Decoder steps of an item beside its gamma codes and the bytes it copies
# (its kind's bit and jump included).
LITERAL_STEPS = 5
REPEAT_STEPS = 9
MATCH_STEPS = 16


def parse(data, bit_weight=SMALLEST):
    """A cheapest sequence of items, by dynamic programming over positions
    and last offsets (the few cheapest kept at each position). The cost is
    bit_weight times the bits plus the decoder's steps (instructions, and
    one for each byte a rep movsb moves), so a large weight gives the
    smallest data and a smaller one trades bytes for a faster start. A
    state is (last offset, whether the last item was a match); its value
    (cost, previous position, previous state, item)."""
    n = len(data)
    w = bit_weight
    found = matches_at(data)
    states = [dict() for _ in range(n + 1)]
    states[0][(1, True)] = (0, None, None, None)

    def relax(j, key, cost, i, prev, item):
        old = states[j].get(key)
        if old is None or cost < old[0]:
            states[j][key] = (cost, i, prev, item)

    for i in range(n):
        here = sorted(states[i].items(), key=lambda kv: kv[1][0])[:KEPT_STATES]
        for key, value in here:
            offset, after_match = key
            cost = value[0]
            if after_match:
                relax(i + 1, (offset, False),
                      cost + w * (1 + gamma_bits(1) + 8) + LITERAL_STEPS + gamma_steps(1) + 1, i, key,
                      ("literals", 1))
                continue
            # One byte more in the same run: the same item from the same place.
            count = value[3][1]
            relax(i + 1, key, cost + w * (8 + gamma_bits(count + 1) - gamma_bits(count))
                  + 1 + gamma_steps(count + 1) - gamma_steps(count),
                  value[1], value[2], ("literals", count + 1))
            length = 0
            while i + length < n and data[i + length - offset] == data[i + length]:
                length += 1
            for k in lengths(1, length) if length else ():
                relax(i + k, (offset, True), cost + w * (1 + gamma_bits(k)) + REPEAT_STEPS
                      + gamma_steps(k) + k, i, key, ("repeat", k))
        key, value = here[0]
        low = 2
        for length, offset in found[i]:
            high = ((offset - 1) >> 8) + 1
            cost = value[0] + w * (1 + gamma_bits(high) + 8) + MATCH_STEPS + gamma_steps(high)
            for k in lengths(low, length):
                relax(i + k, (offset, True), cost + w * gamma_bits(k - 1) + gamma_steps(k - 1) + k,
                      i, key, ("match", k, offset))
            low = length + 1
    key = min(states[n], key=lambda k: states[n][k][0])
    items, i = [], n
    while states[i][key][1] is not None:
        _, i, key, item = states[i][key]
        items.append(item)
    items.reverse()
    return items


class bit_writer:
    def __init__(self):
        self.out = bytearray()
        self.at = 0         # the byte taking bits
        self.left = 0       # bits still free in it

    def bit(self, b):
        if self.left == 0:
            self.at, self.left = len(self.out), 16
            self.out += bytes(2)
        self.left -= 1
        self.out[self.at + (self.left >> 3)] |= b << (self.left & 7)

    def gamma(self, v):
        for k in range(v.bit_length() - 2, -1, -1):
            self.bit(0)
            self.bit(v >> k & 1)
        self.bit(1)


def encode(data, bit_weight=SMALLEST):
    w = bit_writer()
    at = 0
    for item in parse(data, bit_weight):
        kind, length = item[0], item[1]
        if kind == "literals":
            w.bit(0)
            w.gamma(length)
            w.out += data[at:at + length]
        elif kind == "repeat":
            w.bit(0)
            w.gamma(length)
        else:
            offset = item[2] - 1
            w.bit(1)
            w.gamma((offset >> 8) + 1)
            w.out.append(~offset & 0xFF)
            w.gamma(length - 1)
        at += length
    w.bit(1)
    w.gamma(END_HIGH)
    return bytes(w.out)


class bit_reader:
    def __init__(self, data):
        self.data, self.at, self.byte, self.left = data, 0, 0, 0

    def take(self):
        self.at += 1
        return self.data[self.at - 1]

    def bit(self):
        if self.left == 0:
            self.byte, self.left = self.take() | self.take() << 8, 16
        self.left -= 1
        return self.byte >> self.left & 1

    def offset(self, high):
        """The offset of a new match, from its high + 1 and its byte."""
        return ((high - 1) << 8 | (self.take() ^ 0xFF)) + 1

    def gamma(self):
        v = 1
        while not self.bit():
            v = v << 1 | self.bit()
        return v


def decode(packed):
    """The unpacking start's algorithm, to check every packed file."""
    r = bit_reader(packed)
    out = bytearray()
    offset, after_match = 1, True
    while True:
        if not r.bit():
            if after_match:
                count = r.gamma()
                out += packed[r.at:r.at + count]
                r.at += count
                after_match = False
                continue
            length = r.gamma()
        else:
            high = r.gamma()
            if high == END_HIGH:
                return bytes(out)
            offset = r.offset(high)
            length = r.gamma() + 1
        for _ in range(length):
            out.append(out[-offset])
        after_match = True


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


def build_start(image, texts, tmp, bit_weight):
    """The packed program and the values of the start's symbols."""
    packed = encode(image, bit_weight)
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
        too_slow = None
        for weight in WEIGHTS:
            program, symbols = build_start(image, texts, tmp, weight)
            if len(program) <= LIMIT:
                break
            too_slow = weight
        for _ in range(REFINE if too_slow is not None and len(program) <= LIMIT else 0):
            middle = (too_slow + weight) / 2
            tried = build_start(image, texts, tmp, middle)
            if len(tried[0]) <= LIMIT:
                (program, symbols), weight = tried, middle
            else:
                too_slow = middle
    with open(output, "wb") as f:
        f.write(program)
    with open(output + ".info", "w") as f:
        f.write("need_paragraphs %d\n" % symbols["need_paragraphs"])
        for name in ("cpu_checked", "refuse", "cpu_text"):
            f.write("%s %d\n" % (name, symbols[name] + 0x100))
    if len(program) >= len(image):
        sys.exit("pack_com: packed program is not smaller than its image")
    if len(program) >= 8192:
        sys.exit("pack_com: packed program of %d bytes is not under 8 KiB" % len(program))
    print("pack_com: %d bytes unpacked, %d packed (bit weight %g)"
          % (len(image), len(program), weight))


if __name__ == "__main__":
    main()
