#!/usr/bin/env python3
"""The manual and the sample configuration as built: Shift-JIS, CR LF,
no line wider than 78 columns, every message the manual quotes
(between {{ and }} in its source) byte for byte one of the program's texts,
the licence's words as LICENSE has them, and a version history whose
newest version is the banner's.

    test_manual.py --source REPO --dist BUILD/dist
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_texts  # noqa: E402

MARK = re.compile(r"\{\{(.*?)\}\}")
WIDTH = 78

# Names of files and switches the program uses, not messages a user reads.
NOT_MESSAGES = {"text_default_program", "text_default_interpreter", "text_switch_c",
                "text_config_ext"}

failures = []


def fail(message):
    failures.append(message)


def check_lines(data, name):
    if not data.endswith(b"\r\n"):
        fail("%s: does not end in CR LF" % name)
    lines = data.split(b"\r\n")[:-1]
    for number, line in enumerate(lines, 1):
        if b"\r" in line or b"\n" in line:
            fail("%s:%d: a line end other than CR LF" % (name, number))
        if b"\t" in line:
            fail("%s:%d: a tab" % (name, number))
    try:
        data.decode("cp932")
    except UnicodeDecodeError as e:
        fail("%s: not Shift-JIS at byte %d" % (name, e.start))
    return lines


def line_columns(line):
    """Screen columns of a Shift-JIS line: two for a double-byte
    character, one for ASCII and half-width katakana."""
    columns = 0
    for ch in line.decode("cp932"):
        columns += len(ch.encode("cp932"))
    return columns


def quotes_of(source):
    return [q for line in source.split("\n") for q in MARK.findall(line)]


def bad_quotes(quotes, texts):
    """Quoted pieces that are no program text (nor a line, tab-separated
    field or escape-free part of one)."""
    allowed = set()
    for text in texts.values():
        allowed |= program_texts.segments(text)
    bad = []
    for q in quotes:
        if q.encode("cp932") in allowed:
            continue
        bad.append(q)
    return bad


def self_test(texts):
    """The check must reject a quote that is off by one byte."""
    wrong = ["メモリが足りません", "Mode :  ", "文字が不適当です。", "Unknown Error"]
    if bad_quotes(wrong, texts) != wrong:
        fail("the quote check accepts a wrong text: %r" % bad_quotes(wrong, texts))
    if bad_quotes(["メモリが足りません.", "テストモード", "Vexomat Ver 1.20"], texts):
        fail("the quote check rejects a program text")


def check_byte_counts(path, texts):
    """Each text's comment in texts.cpp gives its length: the parser must
    agree, or it decodes the escapes wrongly."""
    with open(path, encoding="latin-1") as f:
        source = f.read()
    for m in re.finditer(r"\((\d+) bytes\)\s*\nconst char (\w+)\[\]", source):
        if len(texts[m.group(2)]) != int(m.group(1)):
            fail("texts.cpp: %s parsed as %d bytes, its comment says %s"
                 % (m.group(2), len(texts[m.group(2)]), m.group(1)))


def check_licence(licence_path, manual):
    """The licence's text, word for word, in one run of the manual's
    words (the manual wraps it to its own width)."""
    with open(licence_path, encoding="utf-8") as f:
        licence = " ".join(f.read().split())
    if licence not in " ".join(manual.decode("cp932", "replace").split()):
        fail("VXM.DOC does not hold the text of LICENSE")


HISTORY = re.compile(r"^\d+\. 改版履歴$", re.M)
VERSION = re.compile(r"^  Ver (\d+\.\d+) ", re.M)


def check_history(source, texts):
    """The newest version in the history (the first one listed) is the
    banner's."""
    banner = re.search(rb"Ver (\d+\.\d+)", texts["text_banner"])
    heading = HISTORY.search(source)
    newest = VERSION.search(source, heading.end()) if heading else None
    if banner is None or newest is None:
        fail("no version in the banner or in the manual's history")
    elif newest.group(1) != banner.group(1).decode():
        fail("the history's newest version is %s, the banner's %s"
             % (newest.group(1), banner.group(1).decode()))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--dist", required=True)
    args = ap.parse_args()

    texts_cpp = os.path.join(args.source, "src", "runtime", "texts.cpp")
    texts = program_texts.read_texts(texts_cpp)
    check_byte_counts(texts_cpp, texts)
    self_test(texts)

    with open(os.path.join(args.source, "docs", "VXM.DOC.txt"), encoding="utf-8") as f:
        source = f.read()
    with open(os.path.join(args.dist, "VXM.DOC"), "rb") as f:
        manual = f.read()
    with open(os.path.join(args.dist, "VXM.CFG"), "rb") as f:
        config = f.read()

    # Conversion: the manual is its source without the quote marks, in
    # Shift-JIS with CR LF.
    lines = check_lines(manual, "VXM.DOC")
    want = [MARK.sub(lambda m: m.group(1), l).rstrip(" ")
            for l in source.rstrip("\n").split("\n")]
    got = [l.decode("cp932", "replace") for l in lines]
    if got != want:
        diff = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), len(got))
        fail("VXM.DOC differs from its source at line %d" % (diff + 1))
    if not any(b >= 0x81 for b in manual):
        fail("VXM.DOC holds no Japanese text")
    for number, line in enumerate(lines, 1):
        if line_columns(line) > WIDTH:
            fail("VXM.DOC:%d: %d columns, at most %d" % (number, line_columns(line), WIDTH))
    check_licence(os.path.join(args.source, "LICENSE"), manual)
    check_history(source, texts)
    check_lines(config, "VXM.CFG")
    if not any(b >= 0x81 for b in config):
        fail("VXM.CFG holds no Japanese comment")

    # Messages: each quote is a program text and stands in the manual.
    quotes = quotes_of(source)
    for q in bad_quotes(quotes, texts):
        fail("the manual quotes %r, which is no text of the program" % q)
    for q in quotes:
        if q.encode("cp932") not in manual:
            fail("%r is not in VXM.DOC" % q)
    # Every message the program writes is documented, each part of it.
    quoted = {q.encode("cp932").strip(b" ") for q in quotes}
    for name, text in texts.items():
        if name in NOT_MESSAGES:
            continue
        for part in program_texts.parts(text):
            if part not in quoted:
                fail("%s: %r is not quoted in the manual" % (name, part.decode("cp932")))

    for f in failures:
        print("FAIL " + f)
    print("%d quoted texts checked, %d problems" % (len(quotes), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
