"""The DOS sessions a document shows its reader, read from the document
itself, and the screen a program's output makes, so that a test can type
each command as written and compare.

A session is an indented block that begins with a prompt and a command
(`C:\\>VXM -t X.MAG`) and ends with a bare prompt at the same indentation
(`C:\\>`). Each line between two prompts is a line the command's program
writes on the screen, at the session's indentation. Output whose last line
has no line end is followed by the next prompt on that line, as DOSBox-X's
shell shows it (`...ありません.C:\\>`). The prompt gives the drive and
directory the command is typed in. Only the launcher's output is shown: a
session shows nothing after another command (`md`, `copy`), whose output
is the DOS's own.

Outside sessions, an indented line beginning with `PATH ` is a line for
AUTOEXEC.BAT, which a reader runs as a batch line.

Lines are bytes in Shift-JIS, as the released document holds them.
"""

import re

PROMPT = re.compile(rb"^( +)([A-Z]):(\\[^>]*)>(.*)$")
# Output without a line end, then the prompt.
GLUED = re.compile(rb"^(.+?)([A-Z]):(\\[\\\w.~!#$%&'()@^{}-]*)>(.*)$")
BATCH_LINE = re.compile(rb"^ +(PATH .*)$")
SEQUENCE = re.compile(rb"\x1b\[[0-9;]*[A-Za-z]")
TAB_STOP = 8


class Command:
    def __init__(self, drive, directory, text, line):
        self.drive = drive.decode("ascii")
        self.directory = directory.decode("cp932")
        self.text = text.decode("cp932")    # as typed, behind the prompt
        self.line = line                    # line number in the document
        # The screen lines, bytes; the last is what stands before the
        # next prompt on its line (empty after a line end).
        self.shown = []

    def program(self):
        """The program's name without directory and extension, upper case."""
        words = self.text.split()
        word = words[0] if words else ""
        return re.split(r"[\\:]", word)[-1].split(".")[0].upper()


class DocumentError(Exception):
    pass


def read_lines(data):
    """Lines of a document's bytes, CR LF or LF line ends."""
    lines = data.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    return [l[:-1] if l.endswith(b"\r") else l for l in lines]


def steps(data, name):
    """What the reader does, in the document's order: Command objects and
    batch lines (str). Raises DocumentError for a session left open."""
    out = []
    session = None      # (indentation, start line)
    command = None
    for number, line in enumerate(read_lines(data), 1):
        m = PROMPT.match(line)
        if session is None:
            if m and m.group(4).strip():
                session = (len(m.group(1)), number)
                command = Command(m.group(2), m.group(3), m.group(4).strip(b" "), number)
                out.append(command)
            else:
                b = BATCH_LINE.match(line)
                if b:
                    out.append(b.group(1).rstrip(b" ").decode("cp932"))
            continue
        indent = session[0]
        if line.strip(b" ") and not line.startswith(b" " * indent):
            raise DocumentError("%s:%d: the session of line %d has no closing prompt"
                                % (name, number, session[1]))
        body = line[indent:]
        prompt = PROMPT.match(b" " + body) if not body.startswith(b" ") else None
        glued = GLUED.match(body) if prompt is None else None
        if prompt is None and glued is None:
            command.shown.append(body.rstrip(b" "))
            continue
        # A line end before a prompt of its own.
        command.shown.append(glued.group(1).rstrip(b" ") if glued else b"")
        drive, directory, rest = (glued or prompt).groups()[1:]
        if not rest.strip():
            session = None
            command = None
            continue
        command = Command(drive, directory, rest.strip(b" "), number)
        out.append(command)
    if session is not None:
        raise DocumentError("%s: the session of line %d has no closing prompt"
                            % (name, session[1]))
    return out


def screen(output):
    """The lines a program's output shows, the last one being what the
    next prompt follows (empty after a final line end): escape sequences
    take no room, a tab moves to the next multiple of 8 columns (a
    Shift-JIS byte is a column), and trailing blanks cannot be seen."""
    text = SEQUENCE.sub(b"", output or b"")
    lines = []
    for line in text.split(b"\r\n"):
        shown = bytearray()
        for byte in line:
            if byte == 9:
                shown += b" " * (TAB_STOP - len(shown) % TAB_STOP)
            else:
                shown.append(byte)
        lines.append(bytes(shown).rstrip(b" "))
    return lines
