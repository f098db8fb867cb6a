"""The program's texts as bytes, read from the C string literals of
src/runtime/texts.cpp, so that what the manual quotes is checked against
what the program writes."""

import re

DEFINITION = re.compile(r'const char (\w+)\[\]\s*=\s*((?:"(?:[^"\\]|\\.)*"\s*)+);')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
SIMPLE = {"n": 10, "t": 9, "r": 13, "a": 7, "b": 8, "f": 12, "v": 11,
          "\\": 92, '"': 34, "'": 39, "?": 63}


def decode_literal(body):
    """The bytes of one C string literal's body (between its quotes)."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out.append(ord(c))
            i += 1
            continue
        e = body[i + 1]
        if e in SIMPLE:
            out.append(SIMPLE[e])
            i += 2
        elif e == "x":
            # \x takes every hex digit that follows, as in C.
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            if not m or int(m.group(0), 16) > 255:
                raise ValueError("bad hex escape in %r" % body)
            out.append(int(m.group(0), 16))
            i += 2 + len(m.group(0))
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8))
            i += 1 + len(m.group(0))
        else:
            raise ValueError("unknown escape \\%s in %r" % (e, body))
    return bytes(out)


def read_texts(path):
    """{name: bytes} for every text defined in the file."""
    with open(path, encoding="latin-1") as f:
        source = f.read()
    texts = {}
    for m in DEFINITION.finditer(source):
        texts[m.group(1)] = b"".join(decode_literal(l) for l in LITERAL.findall(m.group(2)))
    return texts


SEPARATOR = re.compile(rb"\n|\t|\x1b\[[0-9;]*[A-Za-z]")


def parts(text):
    """The parts of a text between line ends, tabs and escape sequences,
    without their surrounding blanks: what a reader sees of it."""
    return [p.strip(b" ") for p in SEPARATOR.split(text) if p.strip(b" ")]


def segments(text):
    """The pieces of a text that a manual may quote on their own: the
    whole text, and each of its parts with or without its blanks."""
    return {text} | set(parts(text)) | {p for p in SEPARATOR.split(text) if p}
