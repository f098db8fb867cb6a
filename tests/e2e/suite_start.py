"""The launcher's own start: an environment with no strings, DOS 3.30, and
the environment copy in a memory hole of a chosen size (the HOLE helper).
After every hole run the chain of memory control blocks must still be
whole."""

from harness import Case
from harness.probe import probe_runs
from expected_texts import NOMEM, OVERLAY

VXM_PATH = "C:\\TOOLS\\VXM.COM"
LISTING = OVERLAY + "view PIC.MAG \r\n"
BESIDE = {"\\TOOLS\\VXM.cfg": "*.MAG  view $a\r\n"}
UNSET = {"COMSPEC": None, "PATH": None, "BLASTER": None}


def env_copy_bytes(strings):
    """The launcher's copy: the strings, their closing zero (two zeros for
    none), the count word and its path as DOS writes it."""
    block = sum(len(s) + 1 for s in strings)
    return block + (1 if strings else 2) + 2 + len(VXM_PATH) + 1


def need(bss_end, strings):
    return (bss_end + env_copy_bytes(strings) + 15) // 16


# An empty environment: the probe started as the interpreter (found as
# COMMAND.COM in the current directory) must get what DOS gives a program
# started with none.
EMPTY_BLOCK = b"\0\0\x01\0C:\\WORK\\COMMAND.COM\0"


def empty_environment(runs_wanted):
    def check(result):
        runs = probe_runs(result)
        assert len(runs) == runs_wanted, "%d starts" % len(runs)
        for r in runs:
            assert r.env == [], "strings %r" % r.env
            assert r.envraw == EMPTY_BLOCK, "block %r" % r.envraw
    return check


def hole_case(name, paragraphs, strings, stdout, stderr, status):
    programs = {"\\BIN\\HOLE.COM": "HOLE", "\\TOOLS\\VXM.COM": "VXM"}
    tail = " %d %s-- %s -t PIC.MAG" % (paragraphs, "".join(s + " " for s in strings), VXM_PATH)
    return Case(name, run="C:\\BIN\\HOLE.COM", tail=tail, programs=programs, files=BESIDE,
                stdout=stdout, stderr=stderr, status=status)


def ran(strings, paragraphs, what=""):
    return hole_case("%d paragraphs, %d strings: runs%s" % (paragraphs, len(strings), what),
        paragraphs, strings, LISTING + "\r\nchain=ok status=0\r\n", b"", 0)


def refused(strings, paragraphs, what=""):
    return hole_case("%d paragraphs, %d strings: no memory%s" % (paragraphs, len(strings), what),
        paragraphs, strings, "\r\nchain=ok status=1\r\n", NOMEM, 1)


def hole_cases(link_map):
    bss_end = link_map.symbol("__bss_end")
    cases = []
    for strings in ([], ["X=1"], ["PAD=" + "p" * 60, "Y=2"]):
        fit = need(bss_end, strings)
        cases += [refused(strings, fit - 1, what=" (one short)"),
                  ran(strings, fit, what=" (exact fit)"),
                  ran(strings, fit + 1, what=" (one over)")]
    # Memory for the image and its zeroed storage but not one byte more:
    # the copy must not touch the next block's header.
    cases.append(refused([], bss_end // 16, what=" (nothing beyond .bss)"))
    # The hole ends between the count word's two bytes: the byte behind is
    # the next block's header, not the count word's zero.
    length = 3 + (-(bss_end + 3 + 3)) % 16
    cut = ["C=" + "c" * (length - 2)]
    cases.append(refused(cut, (bss_end + length + 3) // 16, what=" (cut in the count word)"))
    return cases


CASES = [
    Case("no strings at all: configuration beside the program, overlay gets an empty block",
         tail=" PIC.MAG", env=UNSET,
         programs={"\\TOOLS\\VXM.COM": "VXM", "\\WORK\\COMMAND.COM": "PROBE"},
         files={"\\TOOLS\\VXM.cfg": "*.MAG  view\r\n"}, stdout=b"", stderr=b"", status=0,
         check=empty_environment(1)),
    Case("no strings at all: each child gets an empty block",
         tail=" PIC.MAG", env=UNSET,
         programs={"\\TOOLS\\VXM.COM": "VXM", "\\WORK\\COMMAND.COM": "PROBE"},
         files={"\\TOOLS\\VXM.cfg": "*.MAG  one\r\n  two\r\n"}, stdout=b"", stderr=b"",
         status=0, check=empty_environment(2)),
    Case("no strings at all: test mode finds the configuration beside the program",
         tail=" -t PIC.MAG", env=UNSET, files=BESIDE, stdout=LISTING, stderr=b"", status=0),
    # DOS 3.0 put the program's path behind the environment: on 3.30 the
    # launcher finds its own directory through it.
    Case("DOS 3.30: test mode finds the configuration beside the program",
         tail=" -t PIC.MAG", files=BESIDE, before=["ver set 3 30"], after=["ver set 5 0"],
         stdout=LISTING, stderr=b"", status=0),
]


def cases(machine, build):
    return CASES + hole_cases(build.map)
