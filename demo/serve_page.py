#!/usr/bin/env python3
"""Serves the PC-98 page (page.html) on 127.0.0.1: DOSBox-X in the browser
from the package setup installed into the build, the guard, the PC-98's
configuration, and a folder as drive C:.

    serve_page.py --build BUILD --drive DIR [--port N] [--autoexec FILE]
                  [--end-mark TEXT --result FILE --timeout S]

With --end-mark the page sends back, once the console has shown that text,
the console text and a PNG of the screen (JSON, written to --result), and
the server ends.
"""

import argparse
import http.server
import json
import os
import socketserver
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

from harness.machines import DOSBoxXPC98  # noqa: E402

AUTOEXEC = ["@echo off", "mount c . > NUL", "c:", "set PATH=C:\\VXM;C:\\BIN;Z:\\",
            "set PROMPT=$P$G", "cls",
            "echo Vexomat demo: VXM.COM is on the PATH, pictures in C:\\PICS.",
            "echo Try: VXM -t PICS\\GIRL.MAG   VXM PICS\\SUNSET.PI   VXM -h"]



def drive_files(drive):
    """The files of the folder, and its folders that hold none (the page
    makes those itself: the package makes no empty folder)."""
    files, empty = [], []
    for root, dirs, names in os.walk(drive):
        rel = os.path.relpath(root, drive).replace(os.sep, "/")
        if not dirs and not names and rel != ".":
            empty.append(rel)
        for name in names:
            files.append(os.path.relpath(os.path.join(root, name), drive).replace(os.sep, "/"))
    return sorted(files), sorted(empty)


def make_handler(args, machine, setup, done):
    dist = os.path.join(machine.emulator_dir, "node_modules", "emulators", "dist")

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *a):
            pass

        def send(self, data, kind):
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def do_GET(self):
            path = self.path.split("?")[0]
            if path == "/":
                name, kind = os.path.join(HERE, "page.html"), "text/html; charset=utf-8"
            elif path == "/dosbox_x.js":
                name, kind = os.path.join(os.path.dirname(HERE), "harness", "dosbox_x",
                                          "dosbox_x.js"), "text/javascript"
            elif path == "/setup.json":
                return self.send(json.dumps(setup).encode(), "application/json")
            elif path.startswith("/emu/") and "/" not in path[5:]:
                name = os.path.join(dist, path[5:])
                kind = {".js": "text/javascript", ".wasm": "application/wasm"}.get(
                    os.path.splitext(name)[1], "application/octet-stream")
            elif path.startswith("/drive/") and path[7:] in setup["files"]:
                name, kind = os.path.join(args.drive, path[7:]), "application/octet-stream"
            else:
                return self.send_error(404)
            if not os.path.isfile(name):
                return self.send_error(404)
            with open(name, "rb") as f:
                self.send(f.read(), kind)

        def do_POST(self):
            if self.path != "/result" or args.result is None:
                return self.send_error(404)
            body = self.rfile.read(int(self.headers["Content-Length"]))
            with open(args.result, "wb") as f:
                f.write(body)
            self.send(b"ok", "text/plain")
            done.set()

    return Handler


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--drive", required=True)
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--autoexec", help="a file of autoexec lines instead of the demo's")
    ap.add_argument("--end-mark")
    ap.add_argument("--result")
    ap.add_argument("--timeout", type=float, default=120)
    args = ap.parse_args()
    machine = DOSBoxXPC98(args.build)
    with open(os.path.join(machine.emulator_dir, "asyncify.json")) as f:
        instrumented = json.load(f)["instrumented"]
    lines = AUTOEXEC
    if args.autoexec:
        with open(args.autoexec) as f:
            lines = f.read().splitlines()
    files, empty = drive_files(args.drive)
    setup = {"conf": machine.config() + "[autoexec]\n" + "\n".join(lines) + "\n", "files": files, "dirs": empty,
             "instrumented": instrumented, "end_mark": args.end_mark}
    done = threading.Event()
    server = socketserver.ThreadingTCPServer(("127.0.0.1", args.port),
                                             make_handler(args, machine, setup, done))
    server.daemon_threads = True
    print("http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    if args.end_mark is None:
        server.serve_forever()
        return 0
    threading.Thread(target=server.serve_forever, daemon=True).start()
    ok = done.wait(args.timeout)
    server.shutdown()
    return 0 if ok else 3


if __name__ == "__main__":
    sys.exit(main())
