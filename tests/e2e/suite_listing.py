"""Test mode: the run mode line and the listing of every command line."""

from harness import Case
from expected_texts import CHILD, OVERLAY


def cfg(text):
    return {"\\WORK\\VXM.cfg": text}


LONG_127 = "T" * 127
LONG_128 = "U" * 128
TOKENS_17 = " ".join("a%d" % i for i in range(17))
TOKENS_18 = TOKENS_17 + " a17"
TOKENS_40 = " ".join("b%d" % i for i in range(40))

# Other entries before the one listed, so that its lines run over the end
# of the first read (32,256 bytes in a roomy DOS) and of the second; a
# Ctrl-Z ends the file in the middle of the third, the bytes behind it
# never read.
BEFORE = "".join("*.X%04d  other entry\r\n" % i for i in range(32000 // 22))
FAR_LINES = ["line%03d %s" % (i, "w" * (1 + i % 97)) for i in range(700)]
FAR_ENTRY = "*.MAG  first\r\n" + "".join("  %s\r\n" % t for t in FAR_LINES)
assert len(BEFORE) < 32256 < len(BEFORE) + len(FAR_ENTRY) and len(BEFORE + FAR_ENTRY) > 64512


CASES = [
    Case("the typical run", tail=" -t PIC.MAG", files=cfg("*.MAG  magview $a\r\n"),
         stdout=OVERLAY + "magview PIC.MAG \r\n", stderr=b"", status=0),
    Case("indented lines: child mode once, one listing per line",
         tail=" -t PIC.MAG",
         files=cfg("*.MAG  conv $a\r\n\tview $f.BMP\r\n  del $f.BMP\r\n*.* other\r\n"),
         stdout=CHILD + "conv PIC.MAG \r\nview PIC.BMP \r\ndel PIC.BMP \r\n", status=0),
    Case("a comment leaves the trailing blank of the empty argument",
         tail=" -t PIC.MAG", files=cfg("*.MAG  view $a ; show it\r\n"),
         stdout=OVERLAY + "view PIC.MAG  \r\n", status=0),
    Case("a semicolon inside a token cuts only that token",
         tail=" -t PIC.MAG", files=cfg("*.MAG  view $a;x /s\r\n"),
         stdout=OVERLAY + "view PIC.MAG /s \r\n", status=0),
    Case("a line of blanks continues the entry as an empty command line",
         tail=" -t PIC.MAG", files=cfg("*.MAG  view $a\r\n   \r\n"),
         stdout=CHILD + "view PIC.MAG \r\n \r\n", status=0),
    Case("a pattern with nothing behind it lists an empty line",
         tail=" -t PIC.MAG", files=cfg("*.MAG\r\n*.* x\r\n"),
         stdout=OVERLAY + " \r\n", status=0),
    Case("a pattern at the very end of the file lists a line end alone",
         tail=" -t PIC.MAG", files=cfg("*.MAG"),
         stdout=OVERLAY + "\r\n", status=0),
    Case("a full path expands $d$p$f$e like $a",
         tail=" -t C:\\PIC\\GIRL.MAG", files=cfg("*.MAG  v $d$p$f$e $a $p$f.BAK\r\n"),
         stdout=OVERLAY + "v C:\\PIC\\GIRL.MAG C:\\PIC\\GIRL.MAG \\PIC\\GIRL.BAK \r\n", status=0),
    Case("the fixed macros", tail=" -t A.B",
         files=cfg("*.B  x$$y a$;b $xq $e$S a$sb\r\n"),
         stdout=OVERLAY.encode() + b"x$y a;b q .B\x81\x41 a b \r\n", status=0),
    Case("$e of a name without an extension ends the command line",
         tail=" -t PICTURE", files=cfg("*  conv $e /q\r\n"),
         stdout=OVERLAY + "conv  \r\n", status=0),
    Case("a first token of 127 bytes", tail=" -t A.B",
         files=cfg("*.B " + LONG_127 + "\r\n"), stdout=OVERLAY + LONG_127 + " \r\n", status=0),
    Case("a first token of 128 bytes cannot be read: no argument",
         tail=" -t A.B", files=cfg("*.B " + LONG_128 + "\r\n"),
         stdout=OVERLAY + "\r\n", status=0),
    Case("$a near the end of a full line is left out with what follows",
         tail=" -t C:\\PICTURES\\GIRL.MAG",
         files=cfg("*.MAG " + "p" * 110 + " $a tail\r\n"),
         stdout=OVERLAY + "p" * 110 + " \r\n", status=0),
    Case("17 tokens are all listed", tail=" -t A.B", files=cfg("*.B " + TOKENS_17 + "\r\n"),
         stdout=OVERLAY + TOKENS_17 + " \r\n", status=0),
    Case("18 tokens: the line is cut after 17", tail=" -t A.B",
         files=cfg("*.B " + TOKENS_18 + "\r\n  next\r\n"),
         stdout=CHILD + TOKENS_17 + " \r\nnext \r\n", status=0),
    Case("40 tokens: cut after 17, the rest of the line dropped", tail=" -t A.B",
         files=cfg("*.B " + TOKENS_40 + "\r\n"),
         stdout=OVERLAY + " ".join("b%d" % i for i in range(17)) + " \r\n", status=0),
    Case("Shift-JIS tokens and the full-width space", tail=" -t 絵.MAG",
         files={"\\WORK\\VXM.cfg": "*.MAG  表示　$f /x\r\n".encode("cp932")},
         stdout=OVERLAY + "表示 絵 /x \r\n", status=0),
    Case("an entry whose lines lie beyond the first and second reads", tail=" -t PIC.MAG",
         files=cfg(BEFORE + FAR_ENTRY + "\x1a  after the end\r\n"),
         stdout=CHILD + "first \r\n" + "".join(t + " \r\n" for t in FAR_LINES), status=0),
    Case("listing to a file keeps CR LF line ends",
         tail=" -t PIC.MAG", files=cfg("*.MAG  a\r\n  b\r\n"),
         stdout=CHILD + "a \r\nb \r\n", status=0),
]
