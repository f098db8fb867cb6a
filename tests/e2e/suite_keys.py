"""The key wait at the end of a run. KEYS puts keys into the keyboard buffer
once the program has polled 50 times in a row without finding one, so a
key arrives only while the program waits after its prompt; its log shows
what the program did (see tests/dos_helpers/keys.cpp for the letters)."""

import re

from harness import Case
from harness.probe import probe_runs
from expected_texts import OVERLAY, PROMPT
from run_support import keys_report

HANDLES = "C:\\BIN\\HANDLES.COM"
PROGRAMS = {"\\TOOLS\\VXM.COM": "VXM", "\\BIN\\KEYS.COM": "KEYS", "\\BIN\\PROBE.COM": "PROBE",
            "\\BIN\\HANDLES.COM": "HANDLES"}
LISTING = OVERLAY + "view PIC.MAG \r\n"


def stdin_read_for_good(log, left):
    # The configuration read (F), then keys found and read with 07h from
    # standard input, on and on (the log keeps its first 120 letters):
    # none read from CON, no prompt.
    assert log is not None and re.match(r"F(AR)+A?$", log), "log %r" % log
    assert left == 0, "%d keys were left in the buffer" % left


def children_ran(result):
    assert [r.tail for r in probe_runs(result)] == [b" /c one", b" /c two"]


def eleven_ran(result):
    assert len(probe_runs(result)) == 11, "%d starts" % len(probe_runs(result))


def cases(machine, build):
    # A PC-98 has no int 16h: KEYS puts the keys into its BIOS buffer, as
    # PC-98 key codes.
    KEYS = "C:\\BIN\\KEYS.COM" + (" 98" if machine.pc98 else "")
    ENTER, F1, X, CTRL_C = ("1C0D", "6200", "2A78", "2B03") if machine.pc98 else \
        ("1C0D", "3B00", "2D78", "2E03")

    def key_case(name, log_pattern, keys=(ENTER,), early=(), config="-W\r\n*.MAG  view $a\r\n",
                 tail=" -t PIC.MAG", stdout=LISTING + PROMPT, more=None, files=None, env=None, **kw):
        """log_pattern: what the program's part of the log must end with."""
        before = ["%s now %s" % (KEYS, " ".join(early))] if early else []
        before.append("%s arm 50 %s" % (KEYS, " ".join(keys)))

        def check(result):
            log, left = keys_report(result)
            assert log is not None, "no report from KEYS"
            assert re.search(log_pattern + "$", log), "log %r does not end as %r" % (log, log_pattern)
            assert left == 0, "%d keys were left in the buffer" % left
            if more:
                more(result)

        return Case(name, tail=tail, programs=PROGRAMS,
                    files=dict({"\\WORK\\VXM.cfg": config}, **(files or {})), env=env or {},
                    before=before, after=["%s report C:\\KEYS.TXT" % KEYS], stdout=stdout,
                    stderr=b"", status=0, check=check, **kw)

    return [
        # Polls without a key (n), the prompt (W), polls until the key is put
        # in (I), the key found and read (A R), the buffer found empty (n), end.
        key_case("a key after the prompt ends the wait; the prompt has no line end",
                 r"nWn+IARnQ"),
        key_case("a key typed before the prompt is thrown away and does not end it",
                 r"ARnWn+IARnQ", early=(X,)),
        key_case("several keys before the prompt are all thrown away",
                 r"ARARnWn+IARnQ", early=(X, X)),
        key_case("a key that brings two codes is taken whole, and keys after it",
                 r"Wn+IARARARnQ", keys=(F1, X)),
        # Standard input not the console: CON is opened and put in raw mode (M),
        # so a key is read without Enter and without echo.
        key_case("standard input from a file: the keyboard still ends the wait",
                 r"MnWn+IAFnQ", stdin="C:\\WORK\\IN.TXT", files={"\\WORK\\IN.TXT": "abc\r\n"}),
        key_case("standard input from an empty file", r"MnWn+IAFnQ", stdin="C:\\WORK\\IN.TXT",
                 files={"\\WORK\\IN.TXT": ""}),
        key_case("standard input from NUL", r"MnWn+IAFnQ", stdin="NUL"),
        key_case("after child programs, in a real run", r"nWn+IARnQ",
                 config="-W\r\n*.MAG  one\r\n  two\r\n", tail=" PIC.MAG", stdout=PROMPT,
                 env={"COMSPEC": "C:\\BIN\\PROBE.COM"}, more=children_ran),
        key_case("after child programs, standard input from a file", r"MnWn+IAFnQ",
                 config="-W\r\n*.MAG  one\r\n  two\r\n", tail=" PIC.MAG", stdout=PROMPT,
                 env={"COMSPEC": "C:\\BIN\\PROBE.COM"}, more=children_ran,
                 stdin="C:\\WORK\\IN.TXT", files={"\\WORK\\IN.TXT": "abc\r\n"}),
        key_case("after child programs, standard input from NUL", r"MnWn+IAFnQ",
                 config="-W\r\n*.MAG  one\r\n  two\r\n", tail=" PIC.MAG", stdout=PROMPT,
                 env={"COMSPEC": "C:\\BIN\\PROBE.COM"}, more=children_ran, stdin="NUL"),
        key_case("after child programs, keys typed before the prompt thrown away", r"ARnWn+IARnQ",
                 early=(X,), config="-W\r\n*.MAG  one\r\n  two\r\n", tail=" PIC.MAG",
                 stdout=PROMPT, env={"COMSPEC": "C:\\BIN\\PROBE.COM"}, more=children_ran),
        # Lines that overflow the batch run with the whole launcher, which
        # waits as before.
        key_case("after child programs that overflow the batch", r"nWn+IARnQ",
                 config="-W\r\n*.MAG  one\r\n" + ("  %s %s\r\n" % ("a" * 50, "b" * 50)) * 10,
                 tail=" PIC.MAG", stdout=PROMPT, env={"COMSPEC": "C:\\BIN\\PROBE.COM"},
                 more=eleven_ran),
        key_case("after child programs that overflow the batch, standard input from a file",
                 r"MnWn+IAFnQ",
                 config="-W\r\n*.MAG  one\r\n" + ("  %s %s\r\n" % ("a" * 50, "b" * 50)) * 10,
                 tail=" PIC.MAG", stdout=PROMPT, env={"COMSPEC": "C:\\BIN\\PROBE.COM"},
                 stdin="C:\\WORK\\IN.TXT", files={"\\WORK\\IN.TXT": "abc\r\n"}, more=eleven_ran),
        # Ctrl-C read by the no-echo input is a key like any other, from the
        # resident part as from the whole launcher.
        key_case("after child programs, Ctrl-C ends the wait", r"nWn+IARnQ", keys=(CTRL_C,),
                 config="-W\r\n*.MAG  one\r\n  two\r\n", tail=" PIC.MAG", stdout=PROMPT,
                 env={"COMSPEC": "C:\\BIN\\PROBE.COM"}, more=children_ran),
        key_case("after child programs that overflow the batch, Ctrl-C ends the wait", r"nWn+IARnQ",
                 keys=(CTRL_C,),
                 config="-W\r\n*.MAG  one\r\n" + ("  %s %s\r\n" % ("a" * 50, "b" * 50)) * 10,
                 tail=" PIC.MAG", stdout=PROMPT, env={"COMSPEC": "C:\\BIN\\PROBE.COM"},
                 more=eleven_ran),
        # HANDLES leaves the launcher this many free handles: the configuration
        # takes one, CON the other. With none left for CON the wait reads
        # standard input as it is; DOSBox finds a key in a redirected file at
        # every poll, even at its end, so the wait's drain never ends and KEYS
        # stops it (status 255) before the prompt is written.
        key_case("two handles free: CON is opened and the keyboard ends the wait",
                 r"nWn+IAFnQ", run=HANDLES, tail=" 2 -- C:\\TOOLS\\VXM.COM -t PIC.MAG",
                 stdin="C:\\WORK\\IN.TXT", files={"\\WORK\\IN.TXT": "abc\r\n"}),
        # In a real run the program check opens the interpreter too: it must
        # give the handle back, or the second start and CON find none.
        key_case("two handles free, after child programs: the check leaves CON its handle",
                 r"MnWn+IAFnQ", run=HANDLES, tail=" 2 -- C:\\TOOLS\\VXM.COM PIC.MAG",
                 config="-W\r\n*.MAG  one\r\n  two\r\n", stdout=PROMPT,
                 env={"COMSPEC": "C:\\BIN\\PROBE.COM"}, more=children_ran,
                 stdin="C:\\WORK\\IN.TXT", files={"\\WORK\\IN.TXT": "abc\r\n"}),
        key_case("two handles free, after child programs that overflow the batch",
                 r"MnWn+IAFnQ", run=HANDLES, tail=" 2 -- C:\\TOOLS\\VXM.COM PIC.MAG",
                 config="-W\r\n*.MAG  one\r\n" + ("  %s %s\r\n" % ("a" * 50, "b" * 50)) * 10,
                 stdout=PROMPT, env={"COMSPEC": "C:\\BIN\\PROBE.COM"}, more=eleven_ran,
                 stdin="C:\\WORK\\IN.TXT", files={"\\WORK\\IN.TXT": "abc\r\n"}),
        Case("one handle free: no CON, the redirected input is read as the keys", run=HANDLES,
             tail=" 1 -- C:\\TOOLS\\VXM.COM -t PIC.MAG", programs=PROGRAMS,
             files={"\\WORK\\VXM.cfg": "-W\r\n*.MAG  view $a\r\n", "\\WORK\\IN.TXT": "abc\r\n"},
             stdin="C:\\WORK\\IN.TXT", before=["%s arm 50 %s" % (KEYS, ENTER)],
             after=["%s report C:\\KEYS.TXT" % KEYS], stdout=b"", stderr=b"", status=255,
             check=lambda result: stdin_read_for_good(*keys_report(result))),
        # An overlay takes the launcher's place: no prompt and no polls at all.
        key_case("no wait after an overlay start", r"F[^nAW]*Q", keys=(X,), tail=" PIC.MAG",
                 stdout=b"", env={"COMSPEC": "C:\\BIN\\PROBE.COM"}),
    ]
