#!/usr/bin/env python3
"""The launcher's main job, shown in DOSBox: VXM.COM on a DOS drive with the
sample configuration, sample pictures and stand-in viewers (each prints
what it received), run in test mode, as an overlay and with several
command lines as children; prints the transcript. With --pc98, runs the
steps on an emulated PC-98 (DOSBox-X) and writes pictures of its screen
into BUILD/demo/. With --window, serves a local web page with the
interactive PC-98 (DOSBox-X in the browser) instead, VXM.COM on the PATH
and the samples on drive C:.

    demo.py [--pc98 | --window] [--build BUILD]

scripts/demo.sh sets the build up first and runs this.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, ROOT)

from harness import read_file  # noqa: E402
from harness.machines import DOSBox074, DOSBoxXPC98  # noqa: E402

VIEWERS = ["MAGVIEW", "PICONV", "BMPVIEW", "JPGVIEW", "SHOWTEXT", "SHOWARGS"]
# The demo's drive C: is the folder itself.
START = ["@echo off", "mount c . > NUL", "c:", "set PATH=C:\\VXM;C:\\BIN;Z:\\"]

# The transcript: headings and the commands shown, each with what it wrote.
TRANSCRIPT = [
    "--- test mode: what would run",
    "VXM -t PICS\\GIRL.MAG", "VXM -t PICS\\SUNSET.PI", "VXM -t PICS\\README.TXT",
    "VXM -t A:CAT.JPG",
    "--- one command line: an overlay",
    "VXM PICS\\GIRL.MAG", "VXM PICS\\CAT.JPG",
    "--- two command lines: children, in turn",
    "VXM PICS\\SUNSET.PI",
]

# Picture name -> the commands shown, and for a picture taken while the
# launcher waits for a key, the console line that comes last before the
# prompt (the console text has whole lines only, so the prompt itself never
# shows there before the key); Enter is pressed after the picture.
PICTURES = [
    ("pc98-test-mode", ["VXM -t PICS\\GIRL.MAG", "VXM -t PICS\\SUNSET.PI",
                        "VXM -t PICS\\README.TXT"], None),
    # The messages end without a line end; "@echo." gives them one.
    ("pc98-messages", ["VXM -t NOTES", "@echo.", "VXM -f NONE.CFG PICS\\GIRL.MAG", "@echo.",
                       "VXM"], None),
    ("pc98-key-prompt", ["VXM -f C:\\WAIT\\VXM.CFG PICS\\SUNSET.PI"],
     "[BMPVIEW] opened PICS\\SUNSET.BMP"),
]


def prepare_drive(build, drive):
    for d in ("VXM", "BIN", "PICS", "INBOX"):
        os.makedirs(os.path.join(drive, d), exist_ok=True)
    shutil.copyfile(os.path.join(build, "VXM.COM"), os.path.join(drive, "VXM", "VXM.COM"))
    shutil.copyfile(os.path.join(ROOT, "samples", "VXM.cfg"), os.path.join(drive, "VXM", "VXM.cfg"))
    pics = os.path.join(ROOT, "samples", "PICS")
    for name in os.listdir(pics):
        shutil.copyfile(os.path.join(pics, name), os.path.join(drive, "PICS", name))
    for viewer in VIEWERS:
        shutil.copyfile(os.path.join(build, "SHOWARGS.COM"),
                        os.path.join(drive, "BIN", viewer + ".COM"))


def write_batch(path, lines):
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp932"))


def transcript(build, drive):
    """The steps on DOSBox 0.74; the transcript, or None."""
    lines = ["@echo off"]
    for step in TRANSCRIPT:
        if step.startswith("---"):
            if len(lines) > 1:
                lines.append("echo.>> C:\\T.TXT")
            lines.append("echo %s>> C:\\T.TXT" % step)
        else:
            lines += ["echo.>> C:\\T.TXT", "echo C:\\ %s>> C:\\T.TXT" % step,
                      "%s >> C:\\T.TXT" % step]
    write_batch(os.path.join(drive, "DEMO.BAT"), lines)
    machine = DOSBox074(build)
    why = machine.missing()
    if why is not None:
        sys.exit("demo: " + why)
    machine.run(drive, START + ["call C:\\DEMO.BAT"], 60)
    text = read_file(drive, "\\T.TXT")
    return text.decode("cp932", "replace").replace("\r\n", "\n") if text is not None else None


def pictures(build, drive, out):
    """One DOSBox-X start per picture, each a PNG of the screen."""
    machine = DOSBoxXPC98(build)
    why = machine.missing()
    if why is not None:
        sys.exit("demo: " + why)
    os.makedirs(out, exist_ok=True)
    # The -W entry's configuration: the sample with its -W line in use.
    with open(os.path.join(drive, "VXM", "VXM.cfg"), "rb") as f:
        sample = f.read()
    os.makedirs(os.path.join(drive, "WAIT"), exist_ok=True)
    with open(os.path.join(drive, "WAIT", "VXM.CFG"), "wb") as f:
        f.write(sample.replace(b"\r\n;-W\r\n", b"\r\n-W\r\n"))
    for name, commands, before_prompt in PICTURES:
        write_batch(os.path.join(drive, "STEP.BAT"), ["@echo on"] + commands + ["@echo off"])
        png = os.path.abspath(os.path.join(out, name + ".png"))
        shot = {"shot": png} if before_prompt is None else \
            {"idle_shot": png, "idle_after": before_prompt}
        outcome = machine.run(drive, START + ["set PROMPT=$P$G", "cls", "call C:\\STEP.BAT"],
                              60, **shot)
        if outcome.problem or not outcome.finished or not os.path.exists(png):
            sys.exit("demo: %s" % (outcome.problem or ("no picture of " + name
                                                        if outcome.finished else
                                                        "DOSBox-X did not finish " + name)))
        print(png, flush=True)


def window(build, drive):
    port = os.environ.get("VXM_DEMO_PORT", "8098")
    url = "http://127.0.0.1:%s/" % port
    print("Open %s in a browser (Ctrl-C ends the demo)." % url, flush=True)
    if shutil.which("xdg-open") and (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")):
        subprocess.Popen(["sh", "-c", "sleep 1; xdg-open '%s' >/dev/null 2>&1" % url])
    subprocess.run([sys.executable, os.path.join(HERE, "serve_page.py"), "--build", build,
                    "--drive", drive, "--port", port])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    mode = ap.add_mutually_exclusive_group()
    mode.add_argument("--pc98", action="store_true", help="pictures of a PC-98's screen")
    mode.add_argument("--window", action="store_true", help="the interactive PC-98 page")
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    drive = tempfile.mkdtemp(prefix="vxm-demo-")
    try:
        prepare_drive(build, drive)
        if args.pc98:
            pictures(build, drive, os.path.join(build, "demo"))
        elif args.window:
            window(build, drive)
        else:
            text = transcript(build, drive)
            if text is None:
                sys.exit("DOSBox produced no transcript")
            sys.stdout.write(text)
    finally:
        shutil.rmtree(drive, ignore_errors=True)


if __name__ == "__main__":
    main()
