"""Cases for the watchdog's own test (test_hang.py), not a suite of the
program: the middle case starts a program that never ends."""

from e2e_case import Case

CASE_TIMEOUT = 3
# jmp $: the program loops where it starts.
HANG_COM = b"\xeb\xfe"

CASES = [
    Case("before the hang", status=0),
    Case("the hanging case", run="C:\\HANG.COM", files={"\\HANG.COM": HANG_COM}, status=0),
    Case("after the hang", status=0),
]
