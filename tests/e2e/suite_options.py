"""The command line: usage, help texts, option errors, the program's name."""

from harness import Case
from expected_texts import BANNER, HELP, NO_CONFIG, NO_FILE, OVERLAY, usage

USAGE = usage("VXM")

CASES = [
    Case("no arguments: banner and usage", tail="",
         stdout=USAGE, stderr=BANNER, status=0),
    Case("blanks only count as no arguments", tail="   \t ",
         stdout=USAGE, stderr=BANNER, status=0),
    Case("-h alone: the no-file message, then the help texts", tail=" -h",
         stdout=USAGE + HELP, stderr=NO_FILE + BANNER, status=0),
    Case("/? alone: the no-file message, then the help texts", tail=" /?",
         stdout=USAGE + HELP, stderr=NO_FILE + BANNER, status=0),
    Case("-help with a file name: help, nothing opened", tail=" -help PIC.MAG",
         stdout=USAGE + HELP, stderr=BANNER, status=0),
    Case("-h -f: the parser's message first, then help", tail=" -h -f",
         stdout=USAGE + HELP, stderr=NO_CONFIG + BANNER, status=0),
    Case("/H with options after it", tail=" /H -x /f A.CFG",
         stdout=USAGE + HELP, stderr=NO_FILE + BANNER, status=0),
    Case("-t alone: no file name", tail=" -t",
         stdout=b"", stderr=NO_FILE, status=1),
    Case("-f last: no configuration name", tail=" -t -f",
         stdout=b"", stderr=NO_CONFIG, status=1),
    Case("usage names the program from its path",
         run="C:\\BIN\\OPEN.COM", programs={"\\BIN\\OPEN.COM": "VXM"}, tail="",
         stdout=usage("OPEN"),
         stderr=BANNER, status=0),
    Case("a quoted argument keeps its blank",
         tail=' -t "MY PIC.MAG"', files={"\\WORK\\VXM.cfg": "*.MAG v $f\r\n"},
         stdout=OVERLAY + "v MY PIC \r\n", stderr=b"", status=0),
    Case('"" is an empty file name',
         tail=' -t ""', files={"\\WORK\\VXM.cfg": "*.MAG v $f\r\n"},
         stdout=b"", stderr="このファイル名()に該当するものはありません.", status=1),
    Case("a 126-byte tail is read whole",
         tail=" -t " + "A" * 8 + "." + "B" * 113,
         files={"\\WORK\\VXM.cfg": "*.BBB v $e\r\n"},
         stdout=OVERLAY + "v .BBB \r\n", status=0),
]
