#!/usr/bin/env python3
"""Round trips of the .COM packer's coding, and that the packed form only
refers back within reach: run by ctest."""

import os
import random
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pack_com  # noqa: E402


def items_of(packed):
    """The items of packed data, read with the decoder's own steps:
    ("literals", count), ("repeat", length, offset) and ("match", length,
    offset), with the position each begins at."""
    r = pack_com.bit_reader(packed)
    out, at, offset, after_match = [], 0, 1, True
    while True:
        if not r.bit():
            if after_match:
                count = r.gamma()
                r.at += count
                out.append(("literals", count, at))
                at += count
                after_match = False
                continue
            item = ("repeat", r.gamma(), offset, at)
        else:
            high = r.gamma()
            if high == pack_com.END_HIGH:
                return out
            offset = r.offset(high)
            item = ("match", r.gamma() + 1, offset, at)
        out.append(item)
        at += item[1]
        after_match = True


def decoder_steps(items):
    """The decoder's steps for the items, as the parse counts them."""
    steps = 0
    for item in items:
        steps += item[1]
        if item[0] == "literals":
            steps += pack_com.gamma_steps(item[1]) + pack_com.LITERAL_STEPS
        elif item[0] == "repeat":
            steps += pack_com.gamma_steps(item[1]) + pack_com.REPEAT_STEPS
        else:
            steps += pack_com.gamma_steps(((item[2] - 1) >> 8) + 1) + pack_com.MATCH_STEPS
            steps += pack_com.gamma_steps(item[1] - 1)
    return steps


class round_trip(unittest.TestCase):
    def check(self, data, bit_weight=pack_com.SMALLEST):
        packed = pack_com.encode(data, bit_weight)
        self.assertEqual(pack_com.decode(packed), data)
        items = items_of(packed)
        for k, item in enumerate(items):
            if item[0] == "literals":
                self.assertGreaterEqual(item[1], 1)
                continue
            kind, length, offset, at = item
            self.assertTrue(1 <= offset <= min(at, pack_com.MAX_OFFSET), item)
            self.assertGreaterEqual(length, 2 if kind == "match" else 1)
            if kind == "repeat":
                self.assertEqual(items[k - 1][0], "literals", "a repeat only after a run")
        return packed, items

    def test_small_inputs(self):
        for data in (b"", b"A", b"AB", b"ABC", b"ABCABC", b"\x66\x67" * 3):
            self.check(data)

    def test_runs_overlap_their_source(self):
        packed, _ = self.check(b"\x00" * 1000)
        self.assertLess(len(packed), 20)

    def test_long_items_beyond_the_lengths_tried_one_by_one(self):
        rng = random.Random(5)
        noise = bytes(rng.randrange(256) for _ in range(300))
        n = pack_com.SHORT_LENGTHS
        for k in (n - 1, n, n + 1, n + 2, 3 * n):
            self.check(noise[:k] + b"xy" + noise[:k] + b"Q" * k + noise[:k])

    def test_repeat_offset_is_used(self):
        # The same edit at the same distance: the second match reuses it.
        rng = random.Random(11)
        block = bytes(rng.randrange(256) for _ in range(200))
        copy = bytearray(block)
        for at in range(10, 200, 20):
            copy[at] ^= 0x55
        _, items = self.check(block + bytes(copy))
        self.assertGreater(sum(item[0] == "repeat" for item in items), 5)

    def test_offsets_at_the_limit(self):
        rng = random.Random(7)
        block = bytes(rng.randrange(256) for _ in range(64))
        for gap in (pack_com.MAX_OFFSET - 64, pack_com.MAX_OFFSET - 63, pack_com.MAX_OFFSET + 10):
            filler = bytes(rng.randrange(256) for _ in range(gap))
            self.check(block + filler + block)

    def test_incompressible_and_code_like_data(self):
        rng = random.Random(3)
        self.check(bytes(rng.randrange(256) for _ in range(5000)))
        code = b"".join(bytes((0x66, 0x67, rng.randrange(8), rng.randrange(4)))
                        for _ in range(3000))
        packed, _ = self.check(code)
        self.assertLess(len(packed), len(code) // 2)

    def test_a_faster_parse_trades_bytes_for_fewer_steps(self):
        rng = random.Random(13)
        code = b"".join(bytes((0x66, 0x67, rng.randrange(8), rng.randrange(4)))
                        for _ in range(1500))
        small, small_items = self.check(code)
        for weight in pack_com.WEIGHTS[:3]:
            fast, fast_items = self.check(code, weight)
            self.assertGreaterEqual(len(fast), len(small))
            self.assertLess(decoder_steps(fast_items), decoder_steps(small_items))


if __name__ == "__main__":
    unittest.main()
