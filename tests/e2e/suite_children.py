"""Child mode from the resident part, and with the whole launcher when the
lines overflow the batch: the same starts, bytes and statuses either way,
the memory held, and the memory chain left as it was."""

import os
import re

from e2e_case import Case
from run_support import START_PATH, probe_runs

PROBE_PATH = "C:\\BIN\\PROBE.COM"
PROGRAMS = {"\\TOOLS\\VXM.COM": "VXM", "\\BIN\\PROBE.COM": "PROBE", "\\BIN\\MCBS.COM": "MCBS"}
NOENT = "起動ファイルまたはディレクトリが存在しません."
BAD = "文字が不適当です.".encode("cp932")
A50, B50 = "a" * 50, "b" * 50
# Nine lines of 108 batch bytes each fill the batch (1,024 bytes, the path
# included) all but 34 bytes; a tenth long line does not fit.
LONG = "  %s %s\r\n" % (A50, B50)
LONG_TAIL = " /c %s %s" % (A50, B50)
RESIDENT_MOST = 1536
WHOLE_LEAST = 8192


def held(run):
    return (run.psp - run.parent) * 16


def chain_kept(result):
    before, after = result.file("\\MCB1.TXT"), result.file("\\MCB2.TXT")
    assert before, "no memory chain before"
    assert before == after, "memory chain before:\n%s\nafter:\n%s" % (before.decode(), after.decode())


def child_case(name, config, runs, held_as, status=0, stdout=b"", stderr=b"", more=None, **kw):
    """runs: the tail texts in order; held_as: 'resident' or 'whole' for
    each start (or one for all)."""
    def check(result):
        chain_kept(result)
        got = probe_runs(result)
        assert [r.tail for r in got] == [t.encode("cp932") for t in runs], \
            "starts: %r" % [r.tail for r in got]
        kinds = held_as if isinstance(held_as, list) else [held_as] * len(runs)
        # Past two short lines, the batch grows by each line's tail, its
        # count byte, carriage return and flag.
        most = RESIDENT_MOST + sum(len(t) + 3 for t in runs[2:])
        for r, kind in zip(got, kinds):
            h = held(r)
            if kind == "resident":
                assert h <= most, "%r started %d bytes above the launcher" % (r.tail, h)
            else:
                assert h > WHOLE_LEAST, "%r started only %d bytes above" % (r.tail, h)
        if more:
            more(result, got)

    files = {"\\WORK\\VXM.cfg": config}
    files.update(kw.pop("files", {}))
    env = {"COMSPEC": PROBE_PATH}
    env.update(kw.pop("env", {}))
    return Case(name, tail=" PIC.MAG", programs=PROGRAMS, files=files, env=env,
                before=["C:\\BIN\\MCBS.COM C:\\MCB1.TXT"], after=["C:\\BIN\\MCBS.COM C:\\MCB2.TXT"],
                stdout=stdout, stderr=stderr, status=status, check=check, **kw)


def said(tail):
    return ("said" + tail + "\r\n").encode("cp932")


def same_environment(result, runs):
    for r in runs:
        for want in ("VXMTEST=" + "x" * 200, "COMSPEC=" + PROBE_PATH, "PATH=" + START_PATH):
            assert want in r.env, "%s missing from %r" % (want, r.env)


def stack_case():
    with open(os.path.join(os.environ["VXM_E2E_BUILD"], "VXM.map")) as f:
        m = re.search(r"0x([0-9a-f]+)\s+__resident_end = \.", f.read())
    offset = int(m.group(1), 16)

    def more(result, runs):
        used = max(r.stack for r in runs)
        # DOS and the interrupts run on it too: a good part must stay free.
        assert 0 < used <= 160, "%d of the resident part's 256 stack bytes used" % used

    return child_case("the resident part's stack leaves room", "*.MAG  one\r\n  two\r\n",
                      [" /c one", " /c two"], "resident", more=more,
                      env={"STACKAT": "%X,100" % offset})


CASES = [
    child_case("resident: lines in order, a child's status ignored, little memory held",
               "*.MAG  one $a\r\n  two exit=1\r\n\tthree\r\n",
               [" /c one PIC.MAG", " /c two exit=1", " /c three"], "resident"),
    child_case("resident: fifty lines", "*.MAG  l0\r\n" + "".join("  l%d\r\n" % i for i in range(1, 50)),
               [" /c l%d" % i for i in range(50)], "resident"),
    child_case("overflow: the whole launcher stays, for every line, in order",
               "*.MAG  first\r\n" + LONG * 9 + "  %s\r\n  after\r\n" % ("c" * 40),
               [" /c first"] + [LONG_TAIL] * 9 + [" /c " + "c" * 40, " /c after"], "whole"),
    child_case("resident: the second line cannot start: its message, status 1",
               "*.MAG  first vanish\r\n  second\r\n  third\r\n", [" /c first vanish"], "resident",
               status=1, stderr=NOENT),
    child_case("overflow: the second line cannot start: its message, status 1",
               "*.MAG  first vanish\r\n" + LONG * 10, [" /c first vanish"], "whole",
               status=1, stderr=NOENT),
    # A lead byte as the very last byte of the file: its message comes
    # between the output of the line before and that of its own line.
    child_case("resident: the bad character message comes just before its line",
               b"*.MAG  one say\r\n  two say \x82", [" /c one say", " /c two say"], "resident",
               stdout=said(" /c one say") + said(" /c two say"),
               stderr=said(" /c one say") + BAD + said(" /c two say")),
    child_case("overflow: the bad character message comes just before its line",
               ("*.MAG  say\r\n" + LONG * 9 + "  say %s " % ("c" * 40)).encode() + b"\x82",
               [" /c say"] + [LONG_TAIL] * 9 + [" /c say " + "c" * 40], "whole",
               stdout=said(" /c say") + said(" /c say " + "c" * 40),
               stderr=said(" /c say") + BAD + said(" /c say " + "c" * 40)),
    child_case("resident: the environment is the launcher's",
               "*.MAG  one\r\n  two\r\n", [" /c one", " /c two"], "resident",
               env={"VXMTEST": "x" * 200}, more=same_environment),
    stack_case(),
]
