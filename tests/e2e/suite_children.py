"""Child mode from the resident part, and with the whole launcher when the
lines overflow the batch: the same starts, bytes and statuses either way,
the memory held, and the memory chain left as it was."""

from harness import Case
from harness.probe import RESIDENT_STACK, RESIDENT_STACK_AT, probe_runs
from expected_texts import BAD_CHAR, NOENT, NOMEM
from run_support import inherited_handles

PROBE_PATH = "C:\\BIN\\PROBE.COM"
PROGRAMS = {"\\TOOLS\\VXM.COM": "VXM", "\\BIN\\PROBE.COM": "PROBE", "\\BIN\\MCBS.COM": "MCBS"}
BAD = BAD_CHAR.encode("cp932")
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
    return Case(name, tail=" PIC.MAG", programs=kw.pop("programs", PROGRAMS), files=files, env=env,
                before=["C:\\BIN\\MCBS.COM C:\\MCB1.TXT"], after=["C:\\BIN\\MCBS.COM C:\\MCB2.TXT"],
                stdout=stdout, stderr=stderr, status=status, check=check, **kw)


def said(tail):
    return ("said" + tail + "\r\n").encode("cp932")


def same_environment(result, runs):
    for r in runs:
        for want in ("VXMTEST=" + "x" * 200, "COMSPEC=" + PROBE_PATH,
                     "PATH=" + result.machine.start_path):
            assert want in r.env, "%s missing from %r" % (want, r.env)


def nothing_inherited(result, runs):
    for r in runs:
        assert inherited_handles(r) == [], "%r inherited handles %r" % (r.tail, inherited_handles(r))


def cd_case(name, config, runs, held_as):
    """COMSPEC names the interpreter relative to the current directory,
    which the first line leaves for the root: every line must still start
    the one found before the first."""
    return child_case(name, config, runs, held_as, cwd="\\WORK\\SUB",
                      env={"COMSPEC": "..\\PROBE.COM"},
                      programs=dict(PROGRAMS, **{"\\WORK\\PROBE.COM": "PROBE"}),
                      files={"\\WORK\\SUB\\VXM.cfg": config})


# What of the resident part's stack must stay free for DOS and the
# interrupt handlers.
RESIDENT_STACK_ROOM = 128


def stack_case(link_map):
    def more(result, runs):
        # Each line, the first one too, starts on the part's stack.
        for r in runs:
            assert 0 < r.stack <= RESIDENT_STACK - RESIDENT_STACK_ROOM, \
                "%d of the resident part's %d stack bytes used" % (r.stack, RESIDENT_STACK)

    return child_case("the resident part's stack leaves room", "*.MAG  one\r\n  two\r\n",
                      [" /c one", " /c two"], "resident", more=more,
                      env={"STACKAT": "%X,%X" % (RESIDENT_STACK_AT, RESIDENT_STACK)})


# A blank FCB as a child finds it: the default drive, eleven spaces.
BLANK_FCB = b"\0" + b" " * 11


def fcb_case():
    """The resident part's stack lies over the launcher's FCBs: each line
    gets two blank ones, not the launcher's own (PIC.MAG) nor its stack."""
    def more(result, runs):
        for r in runs:
            assert r.fcbs == BLANK_FCB * 2, "FCBs %r" % r.fcbs

    return child_case("the resident part's lines get blank FCBs", "*.MAG  one\r\n  two\r\n",
                      [" /c one", " /c two"], "resident", more=more)


def launcher_need(link_map):
    """Paragraphs the launcher needs to start: its image and storage with a
    little environment."""
    return link_map.symbol("__bss_end") // 16 + 8


def boundary_cases(link_map):
    """Two lines from the resident part, in a memory hole (HOLE) that
    leaves the interpreter, a .COM of a known size, exactly the room it
    needs, and one paragraph less. The room is what the part keeps (its
    code and stack, the plan, the batch, the environment on the next
    paragraph) taken from the hole, less the child's environment copy."""
    interpreter = "C:\\BIN\\I.COM"
    strings = ["COMSPEC=" + interpreter]
    lines = [" /c one", " /c two"]
    plan = link_map.section(".bss.child_plan")[1]
    text = link_map.symbol("__resident_end") + plan
    used = len(interpreter) + 1 + sum(len(t) + 3 for t in lines)
    env_bytes = sum(len(s) + 1 for s in strings) + 1
    keep = (((text + used + 15) & ~15) + env_bytes + 15) // 16
    child_env = (env_bytes + 2 + len(interpreter) + 1 + 15) // 16 + 1
    # A .COM wants its PSP and 256 bytes of stack beside its image; the
    # hole must also hold the launcher itself.
    needs = launcher_need(link_map)
    code = bytes([0xB4, 0x02, 0xB2, 0x78, 0xCD, 0x21, 0xB8, 0x00, 0x4C, 0xCD, 0x21])
    program = code.ljust(needs * 16 - 0x200, b"\0")
    edge = needs + child_env + keep + 1

    def case(paragraphs, what, stdout, stderr, status):
        tail = " %d %s -- C:\\TOOLS\\VXM.COM PIC.MAG" % (paragraphs, " ".join(strings))
        return Case("resident: %d paragraphs for an interpreter of %d: %s" % (
                        paragraphs, needs, what),
                    run="C:\\BIN\\HOLE.COM", tail=tail,
                    programs={"\\TOOLS\\VXM.COM": "VXM", "\\BIN\\HOLE.COM": "HOLE"},
                    files={"\\WORK\\VXM.cfg": "*.MAG  one\r\n  two\r\n",
                           "\\BIN\\I.COM": program},
                    stdout=stdout, stderr=stderr, status=status)

    return [case(edge, "exact fit, both lines run", b"xx\r\nchain=ok status=0\r\n", b"", 0),
            case(edge - 1, "one short, no memory", b"\r\nchain=ok status=1\r\n",
                 NOMEM, 1)]


def beyond_first_read_case():
    """An entry that overflows the batch, read behind 30,500 bytes of
    other entries: its first batch runs while later lines still wait
    unread in the launcher's read area (32,256 bytes in a roomy DOS), and
    the rest of it lies beyond that area."""
    before = "".join("*.X%04d  other entry\r\n" % i for i in range(30500 // 22))
    lines = ["n%02d %s %s" % (i, A50, B50[:46]) for i in range(30)]
    config = before + "*.MAG  first\r\n" + "".join("  %s\r\n" % t for t in lines)
    assert 30000 < config.index("*.MAG") < 31000 and len(config) > 32256 + 500
    return child_case("overflow: the entry's later lines lie beyond the first read",
                      config, [" /c first"] + [" /c " + t for t in lines], "whole")


CASES = [
    child_case("resident: lines in order, a child's status ignored, little memory held",
               "*.MAG  one $a\r\n  two exit=1\r\n\tthree\r\n",
               [" /c one PIC.MAG", " /c two exit=1", " /c three"], "resident"),
    child_case("resident: no line inherits the launcher's files",
               "*.MAG  one\r\n  two\r\n", [" /c one", " /c two"], "resident",
               more=nothing_inherited),
    child_case("overflow: no line inherits the launcher's files",
               "*.MAG  first\r\n" + LONG * 10, [" /c first"] + [LONG_TAIL] * 10, "whole",
               more=nothing_inherited),
    cd_case("resident: a line's cd does not move the interpreter",
            "*.MAG  first root\r\n  second\r\n", [" /c first root", " /c second"], "resident"),
    cd_case("overflow: a line's cd does not move the interpreter",
            "*.MAG  first root\r\n" + LONG * 10, [" /c first root"] + [LONG_TAIL] * 10, "whole"),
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
    beyond_first_read_case(),
]


def cases(machine, build):
    return CASES + [stack_case(build.map), fcb_case()] + boundary_cases(build.map)
