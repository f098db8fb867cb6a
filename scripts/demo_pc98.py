#!/usr/bin/env python3
"""The demo on an emulated PC-98 (DOSBox-X as installed by setup.sh): one
DOSBox-X start per picture on the demo's drive, each a PNG of the screen.

    demo_pc98.py DRIVE BUILD OUT_DIR

DRIVE is the folder scripts/demo.sh prepared (VXM\\, BIN\\, PICS\\).
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

import dosbox_x_machine as dosbox_x  # noqa: E402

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


def main():
    drive, build, out = sys.argv[1], sys.argv[2], sys.argv[3]
    why = dosbox_x.missing(build)
    if why is not None:
        sys.exit(why)
    os.makedirs(out, exist_ok=True)
    # The -W entry's configuration: the sample with its -W line in use.
    with open(os.path.join(drive, "VXM", "VXM.cfg"), "rb") as f:
        sample = f.read()
    os.makedirs(os.path.join(drive, "WAIT"), exist_ok=True)
    with open(os.path.join(drive, "WAIT", "VXM.CFG"), "wb") as f:
        f.write(sample.replace(b"\r\n;-W\r\n", b"\r\n-W\r\n"))
    for name, commands, before_prompt in PICTURES:
        with open(os.path.join(drive, "STEP.BAT"), "wb") as f:
            f.write(("@echo on\r\n" + "\r\n".join(commands) + "\r\n@echo off\r\n").encode("cp932"))
        png = os.path.abspath(os.path.join(out, name + ".png"))
        shot = ["--shot", png] if before_prompt is None else \
            ["--idle-shot", png, "--idle-after", before_prompt]
        autoexec = ["@echo off", "mount c . > NUL", "c:", "set PATH=C:\\VXM;C:\\BIN;Z:\\",
                    "set PROMPT=$P$G", "cls", "call C:\\STEP.BAT"]
        finished, problem = dosbox_x.run(drive, "pc98", 60, build, autoexec,
                                         runner_args=shot)
        if problem or not finished or not os.path.exists(png):
            sys.exit("demo_pc98: %s" % (problem or ("no picture of " + name if finished else
                                                    "DOSBox-X did not finish " + name)))
        print(png, flush=True)


if __name__ == "__main__":
    main()
