#!/usr/bin/env bash
# The launcher's main job, shown in DOSBox: builds VXM.COM, puts it on a
# DOS drive with the sample configuration, sample pictures and stand-in
# viewers (each prints what it received), and runs it in test mode, as an
# overlay and with several command lines as children. Prints the
# transcript. With --pc98, runs the steps on an emulated PC-98 (DOSBox-X)
# and writes pictures of its screen into build/demo/. With --window, serves
# a local web page with the interactive PC-98 (DOSBox-X in the browser)
# instead, VXM.COM on the PATH and the samples on drive C:.
set -euo pipefail
cd "$(dirname "$0")/.."
# ctest runs the demo on a build that is already set up.
[ "${VXM_DEMO_NO_SETUP:-0}" = 1 ] || bash scripts/setup.sh >/dev/null

window=0
pc98=0
[ "${1:-}" = "--window" ] && window=1
[ "${1:-}" = "--pc98" ] && pc98=1

drive=$(mktemp -d /tmp/vxm-demo-XXXXXX)
trap 'rm -rf "$drive"' EXIT
mkdir -p "$drive/VXM" "$drive/BIN" "$drive/PICS" "$drive/INBOX"
cp build/VXM.COM samples/VXM.cfg "$drive/VXM/"
cp samples/PICS/* "$drive/PICS/"
for viewer in MAGVIEW PICONV BMPVIEW JPGVIEW SHOWTEXT SHOWARGS; do
    cp build/SHOWARGS.COM "$drive/BIN/$viewer.COM"
done

if [ $pc98 = 1 ]; then
    python3 scripts/demo_pc98.py "$drive" build build/demo
    exit 0
fi
if [ $window = 1 ]; then
    port=${VXM_DEMO_PORT:-8098}
    echo "Open http://127.0.0.1:$port/ in a browser (Ctrl-C ends the demo)."
    command -v xdg-open >/dev/null && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] &&
        (sleep 1; xdg-open "http://127.0.0.1:$port/" >/dev/null 2>&1) &
    python3 tests/dosbox_x/serve_page.py --emu build/dosbox_x --drive "$drive" --port "$port"
    exit 0
fi

conf="$drive/dosbox.conf"
{
    printf '[sdl]\noutput=surface\n[cpu]\ncycles=max\n[mixer]\nnosound=true\n'
    printf '[autoexec]\nmount c "%s"\nc:\nset PATH=C:\\VXM;C:\\BIN;Z:\\\n' "$drive"
    printf 'call C:\\DEMO.BAT\nexit\n'
} > "$conf"

# One step of the transcript: the command shown, then what it wrote.
step() {
    printf 'echo.>> C:\\T.TXT\r\necho C:\\ %s>> C:\\T.TXT\r\n%s >> C:\\T.TXT\r\n' "$1" "$1"
}
{
    printf '@echo off\r\n'
    printf 'echo --- test mode: what would run>> C:\\T.TXT\r\n'
    step 'VXM -t PICS\GIRL.MAG'
    step 'VXM -t PICS\SUNSET.PI'
    step 'VXM -t PICS\README.TXT'
    step 'VXM -t A:CAT.JPG'
    printf 'echo.>> C:\\T.TXT\r\necho --- one command line: an overlay>> C:\\T.TXT\r\n'
    step 'VXM PICS\GIRL.MAG'
    step 'VXM PICS\CAT.JPG'
    printf 'echo.>> C:\\T.TXT\r\necho --- two command lines: children, in turn>> C:\\T.TXT\r\n'
    step 'VXM PICS\SUNSET.PI'
} > "$drive/DEMO.BAT"

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 \
    dosbox -conf "$conf" -noconsole -exit >/dev/null 2>&1 || true
if [ ! -f "$drive/T.TXT" ]; then
    echo "DOSBox produced no transcript" >&2
    exit 1
fi
python3 -c 'import sys; sys.stdout.write(open(sys.argv[1], "rb").read().decode("cp932", "replace").replace("\r\n", "\n"))' "$drive/T.TXT"
