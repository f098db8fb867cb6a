#!/usr/bin/env python3
"""The demo's web page in headless Chromium: DOSBox-X in the browser (PC-98
mode) runs VXM -t on the sample configuration; the page sends back the
console text and the screen. VXM's listing must be in the text, and the
screen's first two text lines must be, pixel for pixel, what DOSBox-X
under node shows for the same commands.

    test_page.py BUILD
"""

import base64
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, ROOT)

from harness.machines import DOSBoxXPC98  # noqa: E402

END = "PAGE-END"
AUTOEXEC = ["@echo off", "mount c . > NUL", "c:", "set PATH=C:\\VXM;Z:\\", "cls",
            "VXM -t PICS\\GIRL.MAG", "echo " + END]
LISTING = "Mode : Overlay\r\nmagview PICS\\GIRL.MAG \r\n"
ROWS = 32   # two lines of the 16-pixel PC-98 text


def drive(build):
    d = tempfile.mkdtemp(prefix="vxm-page-")
    os.makedirs(os.path.join(d, "VXM"))
    shutil.copyfile(os.path.join(build, "VXM.COM"), os.path.join(d, "VXM", "VXM.COM"))
    shutil.copyfile(os.path.join(ROOT, "samples", "VXM.cfg"), os.path.join(d, "VXM", "VXM.cfg"))
    shutil.copytree(os.path.join(ROOT, "samples", "PICS"), os.path.join(d, "PICS"))
    return d


def png_rgb(path):
    """Width, height and RGB rows of a PNG that png.js wrote (no filters)."""
    with open(path, "rb") as f:
        data = f.read()
    width, height = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")
    idat = b""
    pos = 8
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        if data[pos + 4:pos + 8] == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + 3 * width
    return width, height, [raw[y * stride + 1:(y + 1) * stride] for y in range(height)]


def reference_rows(build, tmp):
    """The first rows of the screen DOSBox-X under node shows."""
    work = drive(build)
    png = os.path.join(tmp, "node.png")
    outcome = DOSBoxXPC98(build).run(work, AUTOEXEC[:-1], 60, shot=png)
    shutil.rmtree(work, ignore_errors=True)
    assert outcome.finished and outcome.problem is None, \
        outcome.problem or "DOSBox-X under node did not finish"
    width, height, rows = png_rgb(png)
    return width, height, rows[:ROWS]


def page_result(build, tmp):
    work = drive(build)
    auto = os.path.join(tmp, "autoexec.txt")
    with open(auto, "w") as f:
        f.write("\n".join(AUTOEXEC) + "\n")
    result = os.path.join(tmp, "result.json")
    server = subprocess.Popen([sys.executable, os.path.join(HERE, "serve_page.py"),
                               "--build", build, "--drive", work,
                               "--autoexec", auto, "--end-mark", END, "--result", result,
                               "--timeout", "150"], stdout=subprocess.PIPE, text=True)
    url = server.stdout.readline().strip()
    browser = subprocess.Popen(["chromium", "--headless=new", "--no-sandbox", "--disable-gpu",
                                "--user-data-dir=" + os.path.join(tmp, "profile"), url],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        server.wait(timeout=180)
    finally:
        os.killpg(browser.pid, signal.SIGKILL)
        browser.wait()
        if server.poll() is None:
            server.kill()
        shutil.rmtree(work, ignore_errors=True)
    assert server.returncode == 0 and os.path.exists(result), "the page sent no result"
    with open(result) as f:
        return json.load(f)


def main():
    build = os.path.abspath(sys.argv[1])
    why = DOSBoxXPC98(build).missing()
    if why is None and shutil.which("chromium") is None:
        why = "chromium is not installed (bash scripts/setup.sh)"
    if why is not None:
        print(why)
        return 2
    tmp = tempfile.mkdtemp(prefix="vxm-page-test-")
    try:
        width, height, want = reference_rows(build, tmp)
        got = page_result(build, tmp)
        assert "error" not in got, "the page failed: %s" % got.get("error")
        shown = re.sub(r"\x1b\[[0-9;]*[A-Za-z]", "", got["console"])
        assert DOSBoxXPC98.PC98_BANNER in shown, "the page's console lacks the PC-98 banner"
        assert LISTING in shown, "VXM's listing is not on the page's console: %r" % shown[-300:]
        assert (got["width"], got["height"]) == (width, height), \
            "screen %dx%d, want %dx%d" % (got["width"], got["height"], width, height)
        rgba = base64.b64decode(got["rgba"])
        rows = [bytes(b for i, b in enumerate(rgba[y * 4 * width:(y + 1) * 4 * width])
                      if i % 4 != 3) for y in range(ROWS)]
        assert any(any(r) for r in want), "the reference screen is blank"
        assert rows == want, "the page's screen differs from DOSBox-X's under node"
        print("ok   the page shows VXM's listing on the emulated PC-98's screen")
        return 0
    except AssertionError as e:
        print("FAIL %s" % e)
        return 1
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
