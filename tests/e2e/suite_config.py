"""Finding the configuration file and the entry, on real DOS directories."""

from harness import Case
from expected_texts import BAD_CHAR, CHILD, MISSING, NO_ENTRY, OVERLAY

WORK_CFG = "*.MAG  work $a\r\n"
TOOLS_CFG = "*.MAG  tools $a\r\n"


def listing(*lines, mode=OVERLAY):
    return mode + "".join(l + "\r\n" for l in lines)


CASES = [
    Case("the current directory wins over the program's",
         tail=" -t PIC.MAG",
         files={"\\WORK\\VXM.cfg": WORK_CFG, "\\TOOLS\\VXM.cfg": TOOLS_CFG},
         stdout=listing("work PIC.MAG "), stderr=b"", status=0),
    Case("without one there, the program's directory",
         tail=" -t PIC.MAG", files={"\\TOOLS\\VXM.cfg": TOOLS_CFG},
         stdout=listing("tools PIC.MAG "), stderr=b"", status=0),
    Case("with neither, the message names the program's directory",
         tail=" -t PIC.MAG",
         stdout=b"", stderr=MISSING % "C:\\TOOLS\\VXM.cfg", status=1),
    Case("at the root, one backslash",
         tail=" -t PIC.MAG", cwd="\\", files={"\\VXM.cfg": WORK_CFG},
         stdout=listing("work PIC.MAG "), status=0),
    Case("current directory equal to the program's, missing: reported once",
         tail=" -t PIC.MAG", cwd="\\TOOLS",
         stdout=b"", stderr=MISSING % "C:\\TOOLS\\VXM.cfg", status=1),
    Case("-f with a bare name looks only in the program's directory",
         tail=" -t -f MY.CNF PIC.MAG",
         files={"\\WORK\\MY.CNF": WORK_CFG, "\\TOOLS\\MY.CNF": TOOLS_CFG},
         stdout=listing("tools PIC.MAG "), status=0),
    Case("-f bare name not in the program's directory",
         tail=" -t -fMY.CNF PIC.MAG", files={"\\WORK\\MY.CNF": WORK_CFG},
         stdout=b"", stderr=MISSING % "C:\\TOOLS\\MY.CNF", status=1),
    Case("-f with a long name is cut to 8.3",
         tail=" -t -f VERYLONGNAME.CONFIG PIC.MAG",
         stdout=b"", stderr=MISSING % "C:\\TOOLS\\VERYLONG.CON", status=1),
    Case("-f with a directory opens the name unchanged",
         tail=" -t -f .\\MY.CNF PIC.MAG",
         files={"\\WORK\\MY.CNF": WORK_CFG, "\\TOOLS\\MY.CNF": TOOLS_CFG},
         stdout=listing("work PIC.MAG "), status=0),
    Case("-f with a drive and directory, missing: named unchanged",
         tail=" -t -f C:\\ETC\\my.cnf PIC.MAG",
         stdout=b"", stderr=MISSING % "C:\\ETC\\my.cnf", status=1),
    Case("-f with a drive only is relative to that drive's directory",
         tail=" -t -fC:MY.CNF PIC.MAG", files={"\\WORK\\MY.CNF": WORK_CFG},
         stdout=listing("work PIC.MAG "), status=0),
    Case("the no-match message names the file name as given",
         tail=" -t pic.jpg", files={"\\WORK\\VXM.cfg": WORK_CFG},
         stdout=b"", stderr=NO_ENTRY % "pic.jpg", status=1),
    Case("the program renamed: OPEN.cfg",
         run="C:\\BIN\\OPEN.COM", programs={"\\BIN\\OPEN.COM": "VXM"},
         tail=" -t PIC.MAG", files={"\\BIN\\OPEN.cfg": TOOLS_CFG},
         stdout=listing("tools PIC.MAG "), status=0),
    Case("matching ignores the case of letters, first match wins",
         tail=" -t c:\\pic\\girl.mag",
         files={"\\WORK\\VXM.cfg": "*.JPG  jpeg $a\r\n*.mag first $f\r\n*.MAG second\r\n"},
         stdout=listing("first girl "), status=0),
]

# The same configuration with LF ends, with CR LF ends and a Ctrl-Z, in
# Shift-JIS: the same entry and listing.
SJIS_LINES = ["; 画像ビューア", "*.MAG  表示 $a /s", "  変換 $f.BMP", "*.PI  pi $a"]
SJIS_LF = ("\n".join(SJIS_LINES) + "\n").encode("cp932")
SJIS_CRLF = ("\r\n".join(SJIS_LINES) + "\r\n").encode("cp932") + b"\x1a*.PI garbage\r\n"
SJIS_LISTING = listing("表示 A.MAG /s ", "変換 A.BMP ", mode=CHILD)
for name, data in (("LF ends", SJIS_LF), ("CR LF ends and a Ctrl-Z", SJIS_CRLF)):
    CASES.append(Case("Shift-JIS configuration with " + name, tail=" -t A.MAG",
                      files={"\\WORK\\VXM.cfg": data}, stdout=SJIS_LISTING, status=0))
CASES.append(Case("nothing behind the Ctrl-Z is read", tail=" -t X.PI",
                  files={"\\WORK\\VXM.cfg": SJIS_CRLF}, stdout=listing("pi X.PI "), status=0))

# Bad input: never a hang, a clear message or no match.
GARBAGE = bytes((i * 37 + 11) % 256 for i in range(6000))
CASES += [
    Case("an empty configuration: no entry", tail=" -t PIC.MAG",
         files={"\\WORK\\VXM.cfg": b""}, stdout=b"", stderr=NO_ENTRY % "PIC.MAG", status=1),
    Case("binary garbage: no entry", tail=" -t PIC.MAG",
         files={"\\WORK\\VXM.cfg": GARBAGE.replace(b"\x1a", b"")},
         stdout=b"", status=1,
         check=lambda r: _assert(r.stderr.endswith((NO_ENTRY % "PIC.MAG").encode("cp932")), r.stderr)),
    Case("lines of 100 KB before the entry", tail=" -t PIC.MAG",
         files={"\\WORK\\VXM.cfg": b"X" * 100000 + b"\r\n  " + b"y " * 50000 + b"\r\n*.MAG ok\r\n"},
         stdout=listing("ok "), stderr=b"", status=0),
    Case("a lone lead byte at the end of the file", tail=" -t PIC.MAG",
         files={"\\WORK\\VXM.cfg": b"*.JPG x\r\n\x82"},
         stdout=b"", stderr=BAD_CHAR + NO_ENTRY % "PIC.MAG", status=1),
]


def _assert(cond, what):
    assert cond, repr(what)
