#!/usr/bin/env python3
"""Round trips of the .COM packer's LZSS coding, and that the packed form
only refers back within reach: run by ctest."""

import os
import random
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pack_com  # noqa: E402


def items_of(packed):
    """The (length, distance) matches in packed data."""
    out, i = [], 0
    while True:
        flags = packed[i]
        i += 1
        for k in range(8):
            if flags >> k & 1:
                i += 1
                continue
            word = packed[i] | packed[i + 1] << 8
            i += 2
            dist = word & pack_com.MAX_DIST
            if dist == 0:
                return out
            out.append((pack_com.MIN_MATCH + (word >> pack_com.DIST_BITS), dist))


class round_trip(unittest.TestCase):
    def check(self, data):
        packed = pack_com.encode(data)
        self.assertEqual(pack_com.decode(packed), data)
        for length, dist in items_of(packed):
            self.assertTrue(pack_com.MIN_MATCH <= length <= pack_com.MAX_LEN)
            self.assertTrue(1 <= dist <= pack_com.MAX_DIST)
        return packed

    def test_small_inputs(self):
        for data in (b"", b"A", b"AB", b"ABC", b"ABCABC", b"\x66\x67" * 3):
            self.check(data)

    def test_runs_overlap_their_source(self):
        packed = self.check(b"\x00" * 1000)
        self.assertLess(len(packed), 300)

    def test_lengths_at_the_limit(self):
        for n in (pack_com.MAX_LEN - 1, pack_com.MAX_LEN, pack_com.MAX_LEN + 1):
            self.check(b"xyz" + b"Q" * n + b"xyz" + b"Q" * n)

    def test_repeats_beyond_reach_are_literals(self):
        rng = random.Random(7)
        block = bytes(rng.randrange(256) for _ in range(64))
        filler = bytes(rng.randrange(256) for _ in range(pack_com.MAX_DIST + 10))
        self.check(block + filler + block)

    def test_incompressible_and_code_like_data(self):
        rng = random.Random(3)
        self.check(bytes(rng.randrange(256) for _ in range(5000)))
        code = b"".join(bytes((0x66, 0x67, rng.randrange(8), rng.randrange(4)))
                        for _ in range(3000))
        packed = self.check(code)
        self.assertLess(len(packed), len(code))


if __name__ == "__main__":
    unittest.main()
