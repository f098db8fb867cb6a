#!/usr/bin/env python3
"""Lists the functions of the package's DOSBox-X WebAssembly build that
Asyncify instrumented, as JSON, for the yield guard in dosbox_x.js.

An instrumented function reads Asyncify's state global; that global is the
one the export behind _asyncify_stop_unwind sets first. wasm-objdump
(Debian's wabt) does the decoding.

    asyncify_frames.py DIST_DIR OUT.json
"""

import json
import os
import re
import subprocess
import sys

NAME = "wdosbox-x"


def objdump(*args):
    return subprocess.run(["wasm-objdump", *args], check=True, capture_output=True,
                          text=True).stdout


def main():
    dist, out = sys.argv[1], sys.argv[2]
    wasm = os.path.join(dist, NAME + ".wasm")
    with open(os.path.join(dist, NAME + ".js"), encoding="utf-8") as f:
        loader = f.read()
    m = re.search(r'_asyncify_stop_unwind=wasmExports\["([^"]+)"\]', loader)
    if not m:
        sys.exit("asyncify_frames: no _asyncify_stop_unwind export in the loader")
    exports = objdump("-x", "-j", "Export", wasm)
    e = re.search(r'func\[(\d+)\] <[^>]*> -> "%s"' % re.escape(m.group(1)), exports)
    if not e:
        sys.exit("asyncify_frames: export %s not found" % m.group(1))
    stop_unwind = int(e.group(1))

    state = None
    current = None
    users = set()
    body = []
    for line in objdump("-d", wasm).splitlines():
        f = re.search(r" func\[(\d+)\]", line)
        if f and not line.startswith(" "):
            current = int(f.group(1))
            continue
        g = re.search(r"\|\s+global\.(get|set) (\d+)$", line)
        if not g:
            continue
        if current == stop_unwind and g.group(1) == "set" and state is None:
            state = int(g.group(2))
        if g.group(1) == "get":
            body.append((current, int(g.group(2))))
    if state is None:
        sys.exit("asyncify_frames: the state global was not found")
    users = sorted({func for func, glob in body if glob == state})
    with open(out, "w") as f:
        json.dump({"state_global": state, "instrumented": users}, f)
    print("asyncify_frames: %d instrumented functions (state global %d)" % (len(users), state))


if __name__ == "__main__":
    main()
