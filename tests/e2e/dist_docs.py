"""What the manual (the released VXM.DOC) and the README show a DOS user,
typed as written: each document's sessions (see doc_sessions.py) are
followed in order from a fresh drive C: with the release floppy image in
drive A:. Every launcher command is one case: the other commands and the
AUTOEXEC.BAT lines before it in its document run first, as batch lines,
in the drive and directory of their prompts; then the command goes to the
interpreter as typed (SCREEN.COM, with standard error joined to standard
output), and the screen it makes must be the lines the document shows,
byte for byte in Shift-JIS."""

import glob
import os
import sys

from harness import Case

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE, "tests", "dist"))
import doc_sessions  # noqa: E402

HELPERS = {"\\XTEST\\SCREEN.COM": "SCREEN"}


def read(path):
    with open(path, "rb") as f:
        return f.read()


def documents(dist):
    """(name, Shift-JIS bytes) of each document."""
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
        readme = f.read().encode("cp932", "replace")
    return [("VXM.DOC", read(os.path.join(dist, "VXM.DOC"))), ("README.md", readme)]


def where(command):
    return ["%s:" % command.drive, "cd %s" % command.directory]


def compare(command):
    def check(result):
        got = doc_sessions.screen(result.stdout)
        if got != command.shown:
            lines = ["the document shows:"] + ["  |" + l.decode("cp932", "replace")
                                               for l in command.shown]
            lines += ["the screen shows:"] + ["  |" + l.decode("cp932", "replace") for l in got]
            raise AssertionError("\n      ".join(lines))
    return check


def cases_of(name, data, image, image_path):
    cases = []
    done = []
    for step in doc_sessions.steps(data, name):
        if isinstance(step, str):
            done.append(step)
            continue
        if step.program() != "VXM":
            if step.shown != [b""]:
                raise doc_sessions.DocumentError(
                    "%s:%d: output shown for %r, which is the DOS's own"
                    % (name, step.line, step.text))
            done += where(step) + [step.text]
            continue
        cases.append(Case("%s:%d %s" % (name, step.line, step.text), tail=" " + step.text,
                          run="C:\\XTEST\\SCREEN.COM", cwd="\\", programs=HELPERS,
                          files={image: read(image_path)},
                          before=["imgmount a C:%s -t floppy > NUL" % image] + done + where(step),
                          after=["c:", "mount -u a > NUL"],
                          stderr=b"", check=compare(step)))
    return cases


def cases(machine, build):
    dist = build.path("dist")
    images = glob.glob(os.path.join(dist, "VXM*.IMG"))
    if len(images) != 1:
        raise SystemExit("want one release floppy image in %s, found %r" % (dist, images))
    image = "\\XTEST\\" + os.path.basename(images[0])
    cases = []
    for name, data in documents(dist):
        found = cases_of(name, data, image, images[0])
        if not found:
            raise SystemExit("%s shows no launcher command in a session" % name)
        cases += found
    return cases
