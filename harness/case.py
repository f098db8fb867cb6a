"""One end-to-end case: the drive C: it runs on, the command tail, and what
it must give. Texts (str) are compared as Shift-JIS bytes."""


class Case:
    def __init__(self, name, tail="", run="C:\\TOOLS\\VXM.COM", cwd="\\WORK",
                 programs=None, files=None, dirs=(), env=None, stdin=None,
                 before=(), after=(), stdout=None, stderr=None, status=None,
                 expect_files=None, check=None, cpu=None):
        self.name = name
        self.tail = tail            # command tail text, exactly as DOS passes it
        # Program XRUN starts; None: no XRUN, the case is its batch lines.
        self.run = run
        self.cwd = cwd              # current directory on C:
        # DOS path on C: -> program name in the build (".COM" added).
        self.programs = {"\\TOOLS\\VXM.COM": "VXM"} if programs is None else programs
        self.files = files or {}    # DOS path -> bytes or str (None: a directory)
        self.dirs = list(dirs)
        self.env = env or {}        # set before the run, restored after
        self.stdin = stdin          # DOS path of a file for standard input
        self.before = list(before)  # batch lines before the run
        self.after = list(after)    # batch lines after it
        self.stdout = stdout        # expected bytes, or None for no check
        self.stderr = stderr
        self.status = status
        self.expect_files = expect_files or {}
        self.check = check          # function(result) raising AssertionError
        # Processor type ("8086", "286", ...) to run on, None for the
        # machine's own; a machine that has not got it skips the case.
        self.cpu = cpu
