"""Shared pieces of the program-start and key-wait suites: the handles a
started program inherited, the key injector's report, a floppy image."""

import os
import re


def inherited_handles(run):
    """The handles above the five standard ones that a started program
    found open: its parent's that it inherited."""
    assert run.handles is not None and len(run.handles) == 20, "no handle table logged"
    return [i for i in range(5, 20) if run.handles[i] != 0xFF]


def keys_report(result, path="\\KEYS.TXT"):
    """The key injector's log and the count of keys it found left over."""
    data = result.file(path) or b""
    log = re.search(rb"log=(\S*)", data)
    left = re.search(rb"left=(\d+)", data)
    return (log.group(1).decode() if log else None, int(left.group(1)) if left else None)


def floppy_image(files, hidden_system=()):
    """A 1.44 MB FAT floppy (mtools) holding files (DOS name -> host path),
    those in hidden_system marked hidden and system: DOSBox's folder drives
    keep no such attributes, an image does."""
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        img = os.path.join(tmp, "A.IMG")
        subprocess.run(["mformat", "-i", img, "-C", "-f", "1440", "::"], check=True)
        for name, host in files.items():
            subprocess.run(["mcopy", "-i", img, host, "::" + name], check=True)
        for name in hidden_system:
            subprocess.run(["mattrib", "-i", img, "+h", "+s", "::" + name], check=True)
        with open(img, "rb") as f:
            return f.read()
