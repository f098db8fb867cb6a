#!/usr/bin/python3
"""Smoke test of bench/profile.py on the build's VXM.COM: a test-mode run
on a two-entry configuration ends with status 0, lists the entry, and its
instructions are counted by the functions of the link map.

    test_profile.py BUILD_DIR
"""

import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    build = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="vxm-profile-") as d:
        with open(os.path.join(d, "VXM.CFG"), "wb") as f:
            f.write(b"*.TXT  x\r\n*.ZZZ  zzview $a\r\n")
        out = subprocess.run([sys.executable, os.path.join(HERE, "profile.py"), "--build", build,
                              "--dir", d, "--top", "1000", "--", "-t", "LAST.ZZZ"],
                             capture_output=True, text=True, check=True).stdout
    m = re.match(r"instructions: (\d+) \(status 0\)\n", out)
    assert m, "no count, or not status 0:\n" + out
    assert "Mode : Overlay\nzzview LAST.ZZZ \n" in out.replace("\r", ""), out
    rows = dict((name, int(n)) for n, name in re.findall(r"^ +(\d+)  (\S+)$", out, re.M))
    for name in ("dos_start", "split_file_name", "read_command_line"):
        assert rows.get(name, 0) > 0, "%s not counted:\n%s" % (name, out)
    assert sum(rows.values()) == int(m.group(1)), "the rows do not add up to the total"
    print("profile.py: %s instructions over %d functions" % (m.group(1), len(rows)))


if __name__ == "__main__":
    main()
