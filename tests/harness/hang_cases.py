"""Cases for the watchdog's own test (test_hang.py), not a suite of the
program: two cases in the middle never end, one a program that loops, one
the shell's MORE waiting for a key that never comes (PAUSE on DOSBox 0.74,
which has no MORE)."""

from harness import Case

CASE_TIMEOUT = 3
# jmp $: the program loops where it starts.
HANG_COM = b"\xeb\xfe"
# More lines than a screen holds.
PAGES = "".join("line %d\r\n" % i for i in range(100))

CASES = [
    Case("before the hang", status=0),
    Case("the hanging case", run="C:\\HANG.COM", files={"\\HANG.COM": HANG_COM}, status=0),
    Case("waiting in MORE", run=None, files={"\\PAGES.TXT": PAGES},
         before=["more < C:\\PAGES.TXT", "pause"]),
    Case("after the hang", status=0),
]
