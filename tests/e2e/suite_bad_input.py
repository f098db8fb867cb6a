"""Configuration input that is no configuration or is malformed: devices
named as the file, empty patterns, very long indentation, tokens that
cannot be entered, and a double-byte character before a final period."""

from harness import Case
from expected_texts import CHILD, MISSING, NO_ENTRY, OVERLAY


def cfg(data):
    return {"\\WORK\\VXM.cfg": data}


# A device read as the configuration would never end (NUL gives endless
# zero bytes in DOSBox) or would wait for input (CON): it counts as missing.
CASES = [
    Case("-f NUL is no configuration", tail=" -t -f NUL PIC.MAG",
         stdout=b"", stderr=MISSING % "C:\\TOOLS\\NUL", status=1),
    Case("-f CON is no configuration", tail=" -t -f CON PIC.MAG",
         stdout=b"", stderr=MISSING % "C:\\TOOLS\\CON", status=1),
    Case("-f AUX is no configuration", tail=" -t -fAUX PIC.MAG",
         stdout=b"", stderr=MISSING % "C:\\TOOLS\\AUX", status=1),
    Case("the search beside the program lands on a device name", tail=" -t -f NUL.CFG PIC.MAG",
         files={"\\TOOLS\\VXM.cfg": "*.MAG  x\r\n"},
         stdout=b"", stderr=MISSING % "C:\\TOOLS\\NUL.CFG", status=1),
    Case("a path that DOS takes for a device", tail=" -t -f C:\\WORK\\CON.TXT PIC.MAG",
         stdout=b"", stderr=MISSING % "C:\\WORK\\CON.TXT", status=1),
    Case("a relative path to NUL", tail=" -t -f .\\NUL PIC.MAG",
         stdout=b"", stderr=MISSING % ".\\NUL", status=1),
    # A pattern that begins with a zero byte is empty: passed over.
    Case("a pattern that begins with a zero byte matches nothing", tail=" -t PIC.MAG",
         files=cfg(b"\x00*.MAG junk\r\n*.MAG good $a\r\n"),
         stdout=OVERLAY + "good PIC.MAG \r\n", stderr=b"", status=0),
    Case("binary junk with zero bytes picks no entry", tail=" -t PIC.MAG",
         files=cfg(b"\x00 run me\r\n\x00\x00\r\n\x00\x01\x02 x\r\n"),
         stdout=b"", stderr=NO_ENTRY % "PIC.MAG", status=1),

    # Any number of blanks indents.
    Case("65,536 blanks indent a further command line", tail=" -t PIC.MAG",
         files=cfg(b"*.MAG a\r\n" + b" " * 65536 + b"b\r\n"),
         stdout=CHILD + "a \r\nb \r\n", status=0),
    Case("131,072 tabs indent too", tail=" -t PIC.MAG",
         files=cfg(b"*.MAG a\r\n" + b"\t" * 131072 + b"b\r\n"),
         stdout=CHILD + "a \r\nb \r\n", status=0),

    # A token that cannot be entered ends its line; what follows the cut
    # never runs as a command line of its own.
    Case("a token too long for the room left, then blanks", tail=" -t A.B",
         files=cfg("*.B a " + "X" * 126 + " del x\r\n"),
         stdout=OVERLAY + "a \r\n", status=0),
    Case("a first token of 128 bytes, then blanks", tail=" -t A.B",
         files=cfg("*.B " + "U" * 128 + " del x\r\n"),
         stdout=OVERLAY + "\r\n", status=0),
    Case("on an indented line the rest behind the cut is dropped", tail=" -t A.B",
         files=cfg("*.B a\r\n  b " + "X" * 130 + " del x\r\n  d\r\n"),
         stdout=CHILD + "a \r\nb \r\nd \r\n", status=0),
    Case("a pair that does not fit, then blanks", tail=" -t A.B",
         files=cfg(("*.B " + "T" * 126 + "表  del x\r\n").encode("cp932")),
         stdout=OVERLAY + "\r\n", status=0),
    Case("an expansion too long, then blanks", tail=" -t C:\\PICTURES\\GIRL.MAG",
         files=cfg("*.MAG " + "p" * 110 + " $a  del x\r\n"),
         stdout=OVERLAY + "p" * 110 + " \r\n", status=0),
    Case("an 18th token, then blanks", tail=" -t A.B",
         files=cfg("*.B " + " ".join("a%d" % i for i in range(17)) + "  del x\r\n"),
         stdout=OVERLAY + " ".join("a%d" % i for i in range(17)) + " \r\n", status=0),

    # 表 is 0x95 0x5C: its second byte ends no '.' component.
    Case("a double-byte character before a final period", tail=" -t 表.",
         files=cfg("*.  v $f $e\r\n*.* other\r\n"),
         stdout=OVERLAY + "v 表 . \r\n", status=0),
    Case("the same behind a directory", tail=" -t C:\\DATA\\表.",
         files=cfg("*.  v $p $f $e\r\n"),
         stdout=OVERLAY + "v \\DATA\\ 表 . \r\n", status=0),

    # Macro expansion walks bytes: a lead byte before ';' or '$' (no valid
    # pair) leaves the ';' to cut the token and the '$' to start a macro.
    Case("an invalid pair: lead byte and ';'", tail=" -t A.B",
         files=cfg(b"*.B  x\x81;y z\r\n"),
         stdout=OVERLAY.encode() + b"x\x81 z \r\n", status=0),
    Case("an invalid pair: lead byte and '$'", tail=" -t A.B",
         files=cfg(b"*.B  x\x81$f z\r\n"),
         stdout=OVERLAY.encode() + b"x\x81A z \r\n", status=0),
]
