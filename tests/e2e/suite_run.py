"""Starting the command lines for real: the interpreter is the probe (or a
small .EXE), which logs the command tail, path and environment it got."""

import re

from harness import Case
from harness.probe import exe_file, probe_runs
from expected_texts import NOENT, NOEXEC, NOMEM
from run_support import floppy_image, inherited_handles, keys_report

PROBE_PATH = "C:\\BIN\\PROBE.COM"
PROGRAMS = {"\\TOOLS\\VXM.COM": "VXM", "\\BIN\\PROBE.COM": "PROBE"}
WITH_KEYS = dict(PROGRAMS, **{"\\BIN\\KEYS.COM": "KEYS"})
ENVRUN = dict(PROGRAMS, **{"\\BIN\\ENVRUN.COM": "ENVRUN"})


A59, B60 = "a" * 59, "b" * 60
A60, B61 = "a" * 60, "b" * 61


def cfg(text):
    return {"\\WORK\\VXM.cfg": text}


def probe_case(name, config, tail=" PIC.MAG", runs=None, status=0, extra=None, **kw):
    """The probe as COMSPEC; runs lists (count, tail text) per start.
    Every tail must end with a CR."""
    files = cfg(config)
    files.update(kw.pop("files", {}))

    def check(result):
        got = probe_runs(result)
        if runs is not None:
            want = [(c, t.encode("cp932") if isinstance(t, str) else t) for c, t in runs]
            assert [(r.count, r.tail) for r in got] == want, \
                "starts: want %r, got %r" % (want, [(r.count, r.tail) for r in got])
        assert all(r.after == 0x0D for r in got), \
            "bytes behind the tails: %r" % [r.after for r in got]
        if extra:
            extra(result, got)

    env = {"COMSPEC": PROBE_PATH}
    env.update(kw.pop("env", {}))
    return Case(name, tail=tail, programs=kw.pop("programs", PROGRAMS), files=files, env=env,
                status=status, check=check, **kw)


def started_as(path):
    def extra(result, runs):
        assert [r.path for r in runs] == [path], "started as %r" % [r.path for r in runs]
    return extra


def each_started_as(path):
    def extra(result, runs):
        assert runs and all(r.path == path for r in runs), \
            "started as %r" % [r.path for r in runs]
    return extra


def the_environment(result, runs):
    env = runs[0].env
    for want in ("COMSPEC=" + PROBE_PATH, "PATH=" + result.machine.start_path):
        assert want in env, "%s missing from %r" % (want, env)


def overlay_holds_little(result, runs):
    # The probe's PSP lies just above what the launcher kept of itself.
    r = runs[0]
    held = (r.psp - r.parent) * 16
    assert held <= 1024, "the launcher holds %d bytes below the program" % held


def child_holds_little(result, runs):
    # Every child starts right above the resident part.
    for r in runs:
        held = (r.psp - r.parent) * 16
        assert held <= 1536, "a child starts %d bytes above the launcher" % held


def the_probe_never_ran(result):
    assert not probe_runs(result), "the probe ran"


# Further lines too long for the resident part's batch: child mode with
# the whole launcher left in memory.
LONG_LINES = "".join("  %s %s\r\n" % (("a%d" % i) * 25, "b" * 50) for i in range(10))


def failure(name, stderr, comspec, config="*.MAG  view $a\r\n", child=False, in_place=False,
            **kw):
    """A start that fails: its message, status 1, nothing on standard output.
    comspec None leaves COMSPEC unset. child: two short lines, started from
    the resident part; in_place: lines that keep the whole launcher."""
    if child:
        config = config + "  second\r\n"
    if in_place:
        config = config + LONG_LINES
    env = {"COMSPEC": comspec}
    env.update(kw.pop("env", {}))
    return Case(name, tail=" PIC.MAG", programs=PROGRAMS,
                files=dict(cfg(config), **kw.pop("files", {})), env=env, stdout=b"",
                stderr=stderr, status=1, check=the_probe_never_ran, **kw)


def nothing_inherited(result, runs):
    assert runs, "the probe never ran"
    for r in runs:
        assert inherited_handles(r) == [], "handles %r inherited" % inherited_handles(r)


def no_wait_after_failure(result):
    runs = probe_runs(result)
    assert [r.tail for r in runs] == [b" /c first vanish"], "starts: %r" % [r.tail for r in runs]
    assert result.file("\\BIN\\PROBE.OLD") is not None, "the probe did not rename itself"
    # No key was polled for, read or waited for, and CON was not set up.
    log, _ = keys_report(result)
    assert log is not None, "no report from KEYS"
    assert not re.search("[nARWIMmH]", log), "the keyboard was used after the failure: log %r" % log


CASES = [
    # The command tail, exactly.
    probe_case("the tail is ' /c' and the tokens, with its count byte",
               "*.MAG  magview $a\r\n", tail=" C:\\PIC\\GIRL.MAG",
               runs=[(27, " /c magview C:\\PIC\\GIRL.MAG")], stdout=b"", stderr=b"",
               extra=lambda r, runs: (started_as(PROBE_PATH)(r, runs), the_environment(r, runs))),
    probe_case("a tail of exactly 126 bytes is passed whole",
               "*.MAG  %s %s\r\n" % (A60, B61), runs=[(126, " /c %s %s" % (A60, B61))]),
    probe_case("the token that would pass 126 bytes ends the tail, with all after it",
               "*.MAG  %s %s ccc d\r\n" % (A59, B60), runs=[(124, " /c %s %s" % (A59, B60))]),
    probe_case("an empty argument (a comment) ends the tail",
               "*.MAG  view $a ; a note\r\n", runs=[(16, " /c view PIC.MAG")]),
    probe_case("a command line of one empty argument gives ' /c'",
               "*.MAG\r\n*.* other\r\n", runs=[(3, " /c")]),
    probe_case("Shift-JIS bytes reach the program unchanged",
               "*.MAG  表示 $f\r\n".encode("cp932"),
               runs=[(12, " /c 表示 PIC".encode("cp932"))]),

    # Overlay: the program's status becomes the launcher's.
    probe_case("overlay: the program's exit status is the launcher's",
               "*.MAG  view exit=7\r\n", runs=[(15, " /c view exit=7")], status=7,
               stdout=b"", stderr=b"", extra=overlay_holds_little),
    probe_case("overlay: a status of 0", "*.MAG  exit=0\r\n", runs=[(10, " /c exit=0")], status=0),
    # Where the launcher's own tail was, a shorter one still ends with CR.
    probe_case("overlay: a tail shorter than the launcher's ends with its CR", "*.MAG  v\r\n",
               tail=" PIC.MAG and the words behind it", runs=[(5, " /c v")]),
    # The configuration stays open while the program runs; it must not
    # hold that file's entry for as long as it lives. XRUN alone passes
    # on the standard handles only, as the first case shows.
    Case("started by XRUN itself, the probe gets the standard handles only", run=PROBE_PATH,
         tail=" alone", programs=PROGRAMS, status=0,
         check=lambda result: nothing_inherited(result, probe_runs(result))),
    probe_case("overlay: the program inherits none of the launcher's files",
               "*.MAG  view\r\n", runs=[(8, " /c view")], extra=nothing_inherited),

    # Child mode: every line in order, each waited for.
    probe_case("child mode: three lines in order, status 0 though one exits 1",
               "*.MAG  one $a\r\n  two exit=1\r\n\tthree\r\n",
               runs=[(15, " /c one PIC.MAG"), (14, " /c two exit=1"), (9, " /c three")],
               status=0, stdout=b"", stderr=b"", extra=child_holds_little),
    Case("child mode: the second of three cannot start: message, status 1, no key wait",
         tail=" PIC.MAG", programs=WITH_KEYS, env={"COMSPEC": PROBE_PATH},
         files=cfg("-W\r\n*.MAG  first vanish\r\n  second\r\n  third\r\n"),
         before=["C:\\BIN\\KEYS.COM arm 50 1C0D"], after=["C:\\BIN\\KEYS.COM report C:\\KEYS.TXT"],
         stdout=b"", stderr=NOENT, status=1, check=no_wait_after_failure),

    # Which file COMSPEC names, and the search for "command".
    probe_case("COMSPEC unset: COMMAND without an extension in the current directory first",
               "*.MAG  view\r\n", env={"COMSPEC": None, "PATH": "C:\\BIN"},
               programs=dict(PROGRAMS, **{"\\WORK\\COMMAND": "PROBE", "\\WORK\\COMMAND.COM": "PROBE"}),
               files={"\\WORK\\COMMAND.EXE": exe_file(42)},
               runs=[(8, " /c view")], extra=started_as("C:\\WORK\\COMMAND")),
    probe_case("COMSPEC unset: COMMAND.COM before COMMAND.EXE",
               "*.MAG  view\r\n", env={"COMSPEC": None, "PATH": "C:\\BIN"},
               programs=dict(PROGRAMS, **{"\\WORK\\COMMAND.COM": "PROBE"}),
               files={"\\WORK\\COMMAND.EXE": exe_file(42)},
               runs=[(8, " /c view")], extra=started_as("C:\\WORK\\COMMAND.COM")),
    probe_case("COMSPEC unset: then each PATH directory in turn",
               "*.MAG  view\r\n", env={"COMSPEC": None, "PATH": "C:\\NONE;C:\\DOS\\;C:\\BIN"},
               programs=dict(PROGRAMS, **{"\\BIN\\COMMAND.COM": "PROBE"}),
               files={"\\DOS\\COMMAND.EXE": exe_file(42), "\\NONE\\X": b"x"},
               runs=[], status=42),
    probe_case("a relative COMSPEC with '..' is started by its full upper-case path",
               "*.MAG  view\r\n", env={"COMSPEC": "..\\bin\\probe.com"},
               runs=[(8, " /c view")], extra=started_as(PROBE_PATH)),
    failure("COMSPEC unset and no command anywhere", NOENT, comspec=None,
            env={"PATH": "C:\\NONE;C:\\BIN"}),
    Case("COMSPEC set to the empty value", tail=" COMSPEC= -- C:\\TOOLS\\VXM.COM PIC.MAG",
         run="C:\\BIN\\ENVRUN.COM", programs=ENVRUN, files=cfg("*.MAG  view\r\n"),
         stdout=b"", stderr=NOENT, status=1),
    failure("COMSPEC naming a missing file", NOENT, comspec="C:\\BIN\\NONE.COM"),
    failure("COMSPEC naming a missing file, in child mode", NOENT, comspec="C:\\BIN\\NONE.COM",
            child=True),
    failure("COMSPEC naming a directory", NOENT, comspec="C:\\BIN"),
    failure("COMSPEC with a wildcard", NOENT, comspec="C:\\BIN\\PROB?.COM"),

    # A device is no program file, whichever candidate of the search names
    # it: NUL would be read as an empty program, CON would wait for a line.
] + [
    failure("COMSPEC naming the device %s%s" % (name, ", in child mode" if child else ""),
            NOENT, comspec=name, child=child, env={"PATH": "C:\\BIN;C:\\"})
    for name in ("NUL", "C:\\NUL", "CON", "CON.COM", "C:\\BIN\\NUL.EXE")
    for child in (False, True)
] + [

    # Files that are no program, or too large.
    failure("overlay: an .EXE whose header leaves no image", NOEXEC, comspec="C:\\BIN\\BAD.EXE",
            files={"\\BIN\\BAD.EXE": exe_file(header_paragraphs=0x40)}),
    failure("child mode: an .EXE whose header leaves no image", NOEXEC,
            comspec="C:\\BIN\\BAD.EXE", child=True,
            files={"\\BIN\\BAD.EXE": exe_file(header_paragraphs=0x40)}),
    failure("overlay: an .EXE cut inside its header", NOEXEC, comspec="C:\\BIN\\CUT.EXE",
            files={"\\BIN\\CUT.EXE": exe_file()[:20]}),
    failure("overlay: an empty file", NOEXEC, comspec="C:\\BIN\\EMPTY.COM",
            files={"\\BIN\\EMPTY.COM": b""}),
    failure("overlay: an .EXE whose minimum memory does not fit", NOMEM,
            comspec="C:\\BIN\\BIG.EXE", files={"\\BIN\\BIG.EXE": exe_file(min_alloc=0xFFFF)}),
    failure("child mode: an .EXE whose minimum memory does not fit", NOMEM,
            comspec="C:\\BIN\\BIG.EXE", child=True,
            files={"\\BIN\\BIG.EXE": exe_file(min_alloc=0xFFFF)}),
    # A .COM, its PSP and the zero word DOS puts on its stack fill at most
    # one segment. RET at 100h returns to the PSP's int 20h: status 0.
    Case("overlay: a .COM of 65278 bytes still fits its segment", tail=" PIC.MAG",
         env={"COMSPEC": "C:\\BIN\\FULL.COM"},
         files=dict(cfg("*.MAG  view\r\n"), **{"\\BIN\\FULL.COM": b"\xc3" * 65278}),
         stdout=b"", stderr=b"", status=0),
    failure("overlay: a .COM of 65279 bytes does not", NOMEM, comspec="C:\\BIN\\OVER.COM",
            files={"\\BIN\\OVER.COM": b"\xc3" * 65279}),
    Case("child mode: a .COM of 65278 bytes still fits its segment", tail=" PIC.MAG",
         env={"COMSPEC": "C:\\BIN\\FULL.COM"},
         files=dict(cfg("*.MAG  view\r\n  again\r\n"), **{"\\BIN\\FULL.COM": b"\xc3" * 65278}),
         stdout=b"", stderr=b"", status=0),
    failure("child mode: a .COM of 65279 bytes does not (DOSBox would load it cut short)",
            NOMEM, comspec="C:\\BIN\\OVER.COM", child=True,
            files={"\\BIN\\OVER.COM": b"\xc3" * 65279}),
    failure("child mode, whole launcher: a .COM of 65279 bytes does not", NOMEM,
            comspec="C:\\BIN\\OVER.COM", in_place=True,
            files={"\\BIN\\OVER.COM": b"\xc3" * 65279}),
    Case("a small .EXE runs as an overlay", tail=" PIC.MAG", env={"COMSPEC": "C:\\BIN\\OK.EXE"},
         files=dict(cfg("*.MAG  view\r\n"), **{"\\BIN\\OK.EXE": exe_file(42)}),
         stdout=b"", stderr=b"", status=42),
    Case("a small .EXE runs as a child", tail=" PIC.MAG", env={"COMSPEC": "C:\\BIN\\OK.EXE"},
         files=dict(cfg("*.MAG  view\r\n  again\r\n"), **{"\\BIN\\OK.EXE": exe_file(42)}),
         stdout=b"", stderr=b"", status=0),
]


def memory_end_cases(free_shift):
    """Sizes near what is free: free_shift is how many paragraphs more the
    machine's DOS leaves free than DOSBox 0.74."""
    return [
        # Just above what is free while the children run: the message must be
        # the launcher's own, whatever the kernel would do with it. The
        # resident part leaves about 12 KB more free than the whole launcher:
        # a size between the two runs from the one and not from the other.
        failure("child mode: an .EXE that asks a little more than is free", NOMEM,
                comspec="C:\\BIN\\BIG.EXE", child=True,
                files={"\\BIN\\BIG.EXE": exe_file(min_alloc=40100 + free_shift)}),
        Case("child mode: an .EXE that fits only beside the resident part runs",
             tail=" PIC.MAG", env={"COMSPEC": "C:\\BIN\\MID.EXE"},
             files=dict(cfg("*.MAG  view\r\n  again\r\n"),
                        **{"\\BIN\\MID.EXE": exe_file(42, min_alloc=39500 + free_shift)}),
             stdout=b"", stderr=b"", status=0),
        failure("child mode, whole launcher: the same .EXE does not fit", NOMEM,
                comspec="C:\\BIN\\MID.EXE", in_place=True,
                files={"\\BIN\\MID.EXE": exe_file(min_alloc=39500 + free_shift)}),
    ]

# The launcher's stack, zeroed at start-up: the probe counts how much of it
# was ever written when it starts as a child, the deepest point of a run.
# Room must be left for DOS and interrupt handlers.
STACK_ROOM = 256
# The overlay's resident stack (src/dos/overlay.h).
OVERLAY_STACK_BYTES = 160


def stack_case(link_map):
    offset, size = link_map.section(".bss.zz_stack")

    def check(result, runs):
        used = max(r.stack for r in runs)
        assert 0 < used <= size - STACK_ROOM, \
            "%d of the %d stack bytes used, %d must stay free" % (used, size, STACK_ROOM)
        # All with the whole launcher: its stack is there to be measured.
        assert min(r.psp - r.parent for r in runs) * 16 > 8192, "a start from the resident part"

    # The lines overflow the batch, so the launcher stays whole; the
    # interpreter is searched for along PATH before the first line.
    longs = [("a%d" % i) * 25 + " " + "b" * 50 for i in range(9)]
    return probe_case("the stack leaves room at the deepest point, a search along PATH",
                      "*.MAG  view $d$p$f$e $a\r\n" + "".join("  %s\r\n" % l for l in longs)
                      + "  again $a\r\n", tail=" C:\\PIC\\GIRL.MAG",
                      env={"COMSPEC": None, "PATH": "C:\\A;C:\\B\\C;C:\\BIN\\..\\BIN\\SUB",
                           "STACKAT": "%X,%X" % (offset, size)},
                      programs=dict(PROGRAMS, **{"\\BIN\\SUB\\COMMAND.COM": "PROBE"}),
                      runs=[(40, " /c view C:\\PIC\\GIRL.MAG C:\\PIC\\GIRL.MAG")]
                      + [(len(l) + 4, " /c " + l) for l in longs]
                      + [(25, " /c again C:\\PIC\\GIRL.MAG")], extra=check)


# The overlay's resident part zeroes its stack, right behind its code and
# the load-and-execute parameters: the probe, started in the launcher's
# place, counts how much of it load-and-execute and the interrupts wrote.
OVERLAY_STACK_ROOM = 128


def overlay_stack_case(link_map):
    code = link_map.symbol("overlay_resident_end") - link_map.symbol("overlay_resident_start")
    offset, size = 0x100 + code + 14, OVERLAY_STACK_BYTES

    def check(result, runs):
        used = max(r.stack for r in runs)
        assert 0 < used <= size - OVERLAY_STACK_ROOM, \
            "%d of the overlay's %d stack bytes used, %d must stay free" % (
                used, size, OVERLAY_STACK_ROOM)

    return probe_case("an overlay's stack leaves room", "*.MAG  view $a\r\n",
                      env={"STACKAT": "%X,%X" % (offset, size)},
                      runs=[(16, " /c view PIC.MAG")], extra=check)


# Overlay starts near the end of memory: a small .EXE asks for more and more
# memory. It starts while it fits; then the launcher's check still lets it
# go on, but DOSBox counts the file's whole last page and refuses after the
# launcher has given up its memory: status 2, nothing written; above that
# the check refuses it: the message and status 1. The steps are finer than
# that band (about 20 paragraphs here), and the range holds it with room to
# spare for other sizes of XRUN and the environment.
SWEEP_NAME = "overlay near the end of memory, minimum allocation %d"


def sweep_case(min_alloc):
    def check(result):
        assert result.status in (42, 2, 1), "status %r" % result.status
        if result.status == 1:
            assert result.stderr == NOMEM.encode("cp932"), "stderr %r" % result.stderr
        else:
            assert result.stderr == b"", "stderr %r" % result.stderr
    return Case(SWEEP_NAME % min_alloc, tail=" PIC.MAG", env={"COMSPEC": "C:\\BIN\\T.EXE"},
                files=dict(cfg("*.MAG  view\r\n"), **{"\\BIN\\T.EXE": exe_file(42, min_alloc)}),
                stdout=b"", check=check)


def sweep(free_shift):
    return range(39800 + free_shift, 40200 + free_shift, 8)


def cases(machine, build):
    return (CASES + memory_end_cases(machine.free_shift) + [stack_case(build.map),
                                                            overlay_stack_case(build.map)]
            + [sweep_case(m) for m in sweep(machine.free_shift)] + hidden_program_cases(build))


# A hidden, system program file on a floppy image: the search must find it.
# DOSBox-X finds it even with hidden and system files left out of the
# search; DOSBox 0.74 does not.
def hidden_program_cases(build):
    probe = build.path("PROBE.COM")
    image = floppy_image({"SHELL.COM": probe}, hidden_system=["SHELL.COM"])
    return [probe_case("a hidden, system program file is found and started%s" % what,
                       "*.MAG  view\r\n" + more, env={"COMSPEC": "A:\\SHELL"},
                       files={"\\A.IMG": image}, runs=[(8, " /c view")] + runs,
                       before=["imgmount a C:\\A.IMG -t floppy > NUL"],
                       after=["mount -u a > NUL"], extra=each_started_as("A:\\SHELL.COM"))
            for what, more, runs in (("", "", []),
                                     (", in child mode", "  again\r\n", [(9, " /c again")]))]


def check_suite(cases, results):
    statuses = [r.status for c, r in zip(cases, results) if c.name.startswith(SWEEP_NAME[:20])]
    order = {42: 0, 2: 1, 1: 2}
    ranks = [order.get(s, -1) for s in statuses]
    assert ranks == sorted(ranks), "statuses out of order: %r" % statuses
    assert statuses[0] == 42 and statuses[-1] == 1, \
        "the range no longer holds the end of memory: %r" % statuses
    assert 2 in statuses, "no start ended with 2: %r" % statuses
