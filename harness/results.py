"""Reading back what a DOS run left in its folders: files by DOS path (DOS
may have written a name in upper case), and XRUN's output, error and
status files for a case."""

import os


def host_path(root, dos_path):
    """Host path for a path on the drive whose folder is root
    ('\\TOOLS\\VXM.COM')."""
    parts = [p for p in dos_path.replace("/", "\\").split("\\") if p]
    return os.path.join(root, *parts)


def read_file(root, dos_path):
    """Bytes of a file on the drive rooted at root, or None."""
    path = host_path(root, dos_path)
    head, name = os.path.split(path)
    for p in (path, os.path.join(head, name.upper()), os.path.join(head, name.lower()),
              host_path(root, dos_path.upper())):
        if os.path.isfile(p):
            with open(p, "rb") as f:
                return f.read()
    return None


def parse_status(raw):
    """XRUN's status file: "AL AH" in decimal, or "EXECFAIL code". The exit
    code, or None when there is none."""
    if raw is None or raw.startswith(b"EXECFAIL"):
        return None
    return int(raw.split()[0])


class Result:
    """What one case left: its output, error and status as XRUN recorded
    them, its drive C: after the run, and the machine and build it ran on
    (for checks that depend on them)."""

    def __init__(self, root, out_dir, index, machine=None, build=None, started=True):
        base = "%03d" % index
        self.root = root
        self.stdout = read_file(out_dir, base + ".OUT")
        self.stderr = read_file(out_dir, base + ".ERR")
        self.raw_status = read_file(out_dir, base + ".ST")
        self.status = parse_status(self.raw_status)
        self.machine = machine
        self.build = build
        self.started = started      # its batch lines began to run

    def file(self, dos_path):
        """Bytes of a file on the case's drive C: after the run, or None."""
        return read_file(self.root, dos_path)
