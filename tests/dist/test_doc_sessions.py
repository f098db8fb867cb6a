#!/usr/bin/env python3
"""The reading of a document's sessions and the screen of an output
(doc_sessions.py), on small documents: what is a command, what is its
output, and which documents are refused rather than read short."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doc_sessions  # noqa: E402

failures = []

DOCUMENT = """\
  Text before, with C:\\>VXM in the middle of a line.

      PATH C:\\TOOLS;%PATH%

      A:\\>md C:\\TOOLS
      A:\\>VXM -h
      first

        indented    
      A:\\>
  Between.

    C:\\WORK>VXM -t X.MAG
    Mode : Overlay
    C:\\WORK>VXM -t (C:\\X.Y)
    このファイル名(C:\\X.Y)に該当するものはありません.C:\\>VXM -f
    C:\\WORK>
"""


def check_steps():
    steps = doc_sessions.steps(DOCUMENT.encode("cp932"), "doc")
    got = [s if isinstance(s, str) else
           (s.drive, s.directory, s.text, s.line, s.program(), s.shown) for s in steps]
    want = ["PATH C:\\TOOLS;%PATH%",
            ("A", "\\", "md C:\\TOOLS", 5, "MD", [b""]),
            ("A", "\\", "VXM -h", 6, "VXM", [b"first", b"", b"  indented", b""]),
            ("C", "\\WORK", "VXM -t X.MAG", 13, "VXM", [b"Mode : Overlay", b""]),
            ("C", "\\WORK", "VXM -t (C:\\X.Y)", 15, "VXM",
             ["このファイル名(C:\\X.Y)に該当するものはありません.".encode("cp932")]),
            ("C", "\\", "VXM -f", 16, "VXM", [b""])]
    if got != want:
        failures.append("steps:\n  want %r\n  got  %r" % (want, got))


# Documents that must be refused: a session whose end cannot be found.
BROKEN = [
    ("no closing prompt before the text goes on",
     "      C:\\>VXM\n      Usage\n  Text.\n"),
    ("no closing prompt at the end of the file",
     "      C:\\>VXM\n      Usage\n"),
    ("a closing prompt at another indentation",
     "      C:\\>VXM\n      Usage\n    C:\\>\n"),
    ("a closing prompt behind the output, then the text",
     "      C:\\>VXM\n      Usage\n      C:\\>VXM -t\n  Text.\n"),
]


def check_broken():
    for name, text in BROKEN:
        try:
            doc_sessions.steps(text.encode("cp932"), "doc")
            failures.append("%s: read without complaint" % name)
        except doc_sessions.DocumentError:
            pass


def check_program_names():
    for text, want in (("VXM", "VXM"), ("vxm.com -t A", "VXM"), ("C:\\TOOLS\\VXM", "VXM"),
                       ("A:VXM.COM", "VXM"), ("copy A:\\VXM.COM C:\\", "COPY")):
        got = doc_sessions.Command(b"C", b"\\", text.encode(), 1).program()
        if got != want:
            failures.append("program of %r: want %r, got %r" % (text, want, got))


# (output bytes, screen lines)
SCREENS = [
    (b"\x1b[36;mVexomat\x1b[37;m  x\r\n", [b"Vexomat  x", b""]),
    (b"\t-t\t\tA\r\n\t-f<fname>\tB", [b"        -t              A", b"        -f<fname>       B"]),
    # A Shift-JIS character takes two columns before a tab.
    ("表\tx".encode("cp932"), [b"\x95\\      x"]),
    (b"a b \r\n\r\nc\r\n", [b"a b", b"", b"c", b""]),
    # The last line ends where the prompt follows; a bare line feed stays
    # in its line.
    (b"a\r\n\r\n", [b"a", b"", b""]),
    (b"a", [b"a"]),
    (b"a\nb", [b"a\nb"]),
    (b"", [b""]),
]


def check_screens():
    for output, want in SCREENS:
        got = doc_sessions.screen(output)
        if got != want:
            failures.append("screen of %r:\n  want %r\n  got  %r" % (output, want, got))


def main():
    check_steps()
    check_broken()
    check_program_names()
    check_screens()
    for f in failures:
        print("FAIL " + f)
    print("%d problems" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
