"""The release floppy image in DOSBox: A:\\VXM.COM lists what it would run
from the image's own VXM.CFG, found in the program's directory from a
current directory on C:, and in the current directory on A:."""

from harness import Case
from expected_texts import CHILD, OVERLAY


def setup(machine, build):
    """Mounted at every start, the one after a hung case too."""
    return ['imgmount a "%s" -t floppy > NUL' % build.path("dist/VXM120.IMG")]


def on_floppy(name, tail, stdout=None, stderr=b"", status=0, from_a=False):
    return Case(name, tail=tail, run="A:\\VXM.COM", programs={},
                before=["a:", "cd \\"] if from_a else [],
                after=["c:"] if from_a else [],
                stdout=stdout, stderr=stderr, status=status)


CASES = [
    on_floppy("one command line: overlay", " -t C:\\PIC\\GIRL.MAG",
              OVERLAY + "magview C:\\PIC\\GIRL.MAG \r\n"),
    on_floppy("indented line: children, the comment's empty argument", " -t SUNSET.PI",
              CHILD + "piconv SUNSET.PI SUNSET.BMP  \r\nbmpview SUNSET.BMP \r\n"),
    on_floppy("a pattern with a drive wins before the general one", " -t A:NEW.JPG",
              OVERLAY + "copy A:NEW.JPG C:\\INBOX \r\n"),
    on_floppy("the general pattern", " -t B:NEW.JPG", OVERLAY + "jpgview B:NEW.JPG \r\n"),
    on_floppy("*. for a name without an extension", " -t README",
              OVERLAY + "type README \r\n"),
    on_floppy("no entry", " -t X.ZZZ", stdout=b"",
              stderr="このファイル名(X.ZZZ)に該当するものはありません.", status=1),
    on_floppy("run from A:\\, the configuration in the current directory",
              " -t VXM.DOC", OVERLAY + "type VXM.DOC \r\n", from_a=True),
]
