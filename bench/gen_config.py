#!/usr/bin/env python3
"""Generates launcher configurations of N entries in a realistic mix, the
wanted entry ('*.ZZZ', matched by LAST.ZZZ) last.

The mix: wildcard patterns with and without drive and directory, '?'
patterns, Shift-JIS patterns and tokens, comment lines beginning with ';',
trailing comments, indented further command lines, empty lines, now and
then a -W line, and CR LF line ends throughout. No pattern before the last
one can match LAST.ZZZ: every one of them names an extension other than
.ZZZ.

    python3 bench/gen_config.py N OUTPUT [--no-wait-lines] [--seed S]
"""

import argparse
import random

TARGET = "LAST.ZZZ"
LAST_ENTRY = "*.ZZZ\tzzview $a"

EXTENSIONS = ["MAG", "PI", "JPG", "GIF", "BMP", "PNG", "MAKI", "Q4", "PIC", "ML1",
              "TIF", "IFF", "HG", "KIT", "DAT", "DOC", "TXT", "LZH", "ZIP", "ARJ"]
DIRS = ["C:\\PIC\\", "\\GAME\\", "A:", "D:\\GRAPH\\CG\\", "..\\", "\\画像\\"]
NAMES = ["*", "???", "IMG????", "CG*", "画像*", "ｶﾞｿﾞｳ*", "A?B*", "*"]
VIEWERS = ["magview", "piview", "jpgview", "loader", "hgview", "ｶﾞｿﾞｳ", "表示",
           "lha", "arj", "less"]
ARGS = ["$a", "$p$f", "$d$p$f.BMP", "/v", "-s", "$f.$e", "/q:画像", "$a"]
COMMENTS = ["; 画像ビューア", "; viewers for the CG collection", ";---------------",
            ";", "; 2nd disk\u3000続き", "; old entries below"]


def pattern(rng):
    ext = rng.choice(EXTENSIONS)
    if rng.random() < 0.15:
        ext = ext[:2] + "%d" % rng.randrange(10)
    head = rng.choice(DIRS) if rng.random() < 0.25 else ""
    return head + rng.choice(NAMES) + "." + ext


def command(rng):
    words = [rng.choice(VIEWERS)] + [rng.choice(ARGS) for _ in range(rng.randrange(1, 4))]
    return " ".join(words)


def entry_lines(rng, wait_lines):
    lines = []
    r = rng.random()
    if r < 0.08:
        lines.append(rng.choice(COMMENTS))
    elif r < 0.11:
        lines.append("")
    elif wait_lines and r < 0.112:
        lines.append(rng.choice(["-W", "/w", "-Wait"]))
    gap = rng.choice([" ", "  ", "\t", "\t\t", "     "])
    line = pattern(rng) + gap + command(rng)
    if rng.random() < 0.1:
        line += "   " + rng.choice(COMMENTS)
    lines.append(line)
    r = rng.random()
    if r < 0.2:
        for _ in range(rng.randrange(1, 3)):
            lines.append(rng.choice(["\t", "    ", "  ", "\t  "]) + command(rng))
    return lines


def make_config(n, wait_lines=True, seed=1):
    """Configuration bytes with n entries, the last one '*.ZZZ'."""
    rng = random.Random(seed)
    lines = []
    for _ in range(n - 1):
        lines.extend(entry_lines(rng, wait_lines))
    lines.append(LAST_ENTRY)
    return ("\r\n".join(lines) + "\r\n").encode("cp932")


def passed_over(config):
    """The same bytes with every line but the last indented: the first byte
    of each line that is not yet indented becomes a blank, so that the scan
    reads no token and compares no pattern until the wanted entry."""
    lines = config.split(b"\r\n")
    last = len(lines) - 2      # the wanted entry; an empty string follows it
    for i in range(last):
        if lines[i] and lines[i][:1] not in (b" ", b"\t"):
            lines[i] = b" " + lines[i][1:]
    return b"\r\n".join(lines)


def pattern_lines(config):
    """Lines the scan compares as patterns, the wanted one included."""
    return sum(1 for line in config.split(b"\r\n")
               if line and line[:1] not in (b" ", b"\t") and not line.startswith((b"-W", b"/w")))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("entries", type=int)
    ap.add_argument("output")
    ap.add_argument("--no-wait-lines", action="store_true")
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    with open(args.output, "wb") as f:
        f.write(make_config(args.entries, not args.no_wait_lines, args.seed))


if __name__ == "__main__":
    main()
