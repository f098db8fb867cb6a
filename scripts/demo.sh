#!/usr/bin/env bash
# The launcher's main job, shown in DOSBox (demo/demo.py): sets the build
# up, then prints the transcript; --pc98 writes pictures of an emulated
# PC-98's screen into build/demo/, --window serves the interactive page.
set -euo pipefail
cd "$(dirname "$0")/.."
# ctest runs the demo on a build that is already set up.
[ "${VXM_DEMO_NO_SETUP:-0}" = 1 ] || bash scripts/setup.sh >/dev/null
exec python3 demo/demo.py "$@"
