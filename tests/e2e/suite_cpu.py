"""The processor refusal, run for real: VXM.COM on an 8086, an 80186 and a
286, and a 386 as the control, each processor a start of its own (a
machine without a processor type skips its case).

RUN86.COM (8086 code alone) first shows how the emulated processor
behaves (FLAGS bits 12-15, what PUSH SP stores, a shift by 32), which must
be that processor's; then it runs VXM.COM with no arguments, its standard
output and error in files and its exit status recorded. The batch then
runs VXM.COM once more from the shell and goes on to the next command."""

from harness import Case
from expected_texts import OVERLAY

REFUSAL = "このプログラムには386以上のCPUが必要です.".encode("cp932")
USAGE = b"Usage : VXM [-t|-h|-f<config file>] <file name>\r\n"

# Processor type -> what RUN86 reads of the processor (see run86.S).
PROBES = {
    "8086": "F202 F202 FFFE 0000",
    "80186": "F202 F202 FFFE 0001",
    "286": "0202 0202 0000 0001",
    "386": "0202 7202 0000 0001",
}

BATCH = ["C:\\RUN86.COM", "C:\\VXM.COM > C:\\SHELL.OUT",
         # The shell creates a redirection's file even when the IF is false:
         # two files, whose contents tell.
         "if errorlevel 1 echo refused> C:\\REFUSED.TXT",
         "if not errorlevel 1 echo ran> C:\\RAN.TXT", "echo next> C:\\NEXT.TXT"]


def check(cpu):
    refuses = cpu != "386"
    want = {
        "OUT.TXT": b"" if refuses else USAGE,
        "ERR.TXT": REFUSAL if refuses else None,
        "ST.TXT": b"0001 \r\n" if refuses else b"0000 \r\n",
        "REFUSED.TXT": b"refused\r\n" if refuses else None,
        "RAN.TXT": None if refuses else b"ran\r\n",
        "NEXT.TXT": b"next\r\n",
    }
    if refuses:
        want["SHELL.OUT"] = b""

    def checked(result):
        probe = result.file("\\CPU.TXT")
        probe = probe.decode("ascii", "replace").strip() if probe is not None else None
        # Nothing else counts on a processor that is not the one asked for.
        assert probe == PROBES[cpu], "the processor is not a %s: RUN86 read %r, want %r" % (
            cpu, probe, PROBES[cpu])
        assert result.file("\\ST.TXT") is not None, "no status: RUN86 did not finish"
        problems = []
        for name, data in want.items():
            got = result.file("\\" + name)
            if data is not None and got != data:
                problems.append("%s: want %r, got %r" % (name, data, got))
        unwanted = "RAN.TXT" if refuses else "REFUSED.TXT"
        if result.file("\\" + unwanted):
            problems.append("%s: want nothing, got %r" % (unwanted, result.file("\\" + unwanted)))
        assert not problems, "; ".join(problems)
    return checked


CASES = [Case("cputype %s: %s" % (cpu, "refused, DOS goes on" if cpu != "386"
                                  else "the control runs"),
              cpu=cpu, run=None, cwd="\\", programs={"\\VXM.COM": "VXM", "\\RUN86.COM": "RUN86"},
              before=BATCH, check=check(cpu))
         for cpu in PROBES]

# On a 386 set by cputype the launcher runs whole, not just its usage.
CASES.append(Case("cputype 386: test mode lists the entry", cpu="386", tail=" -t PIC.MAG",
                  files={"\\WORK\\VXM.cfg": "*.MAG  view $a\r\n"},
                  stdout=OVERLAY + "view PIC.MAG \r\n", stderr=b"", status=0))
