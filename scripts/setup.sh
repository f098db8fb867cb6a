#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages, when
# it is missing, and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ binutils cmake make libgtest-dev python3 dosbox)
# The instruction-counting profiler of bench/ and its smoke test.
packages+=(python3-unicorn)
# The release archives and their tests.
packages+=(jlha-utils lhasa mtools unzip)
# DOSBox-X (the npm package in harness/dosbox_x) under node, wasm-objdump for
# its guard, and headless Chromium for the demo's web page.
packages+=(wabt chromium)
# A node with its own npm (as from nodesource) counts as both.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
[ "${VXM_WITH_FUZZ:-0}" = 1 ] && packages+=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then SUDO=; else SUDO=sudo; fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# The pinned package goes into build/dosbox_x, installed again when the
# lock file changes, with the list of functions its guard lets yield.
emu=build/dosbox_x
if ! cmp -s harness/dosbox_x/package-lock.json "$emu/package-lock.json" ||
   [ ! -f "$emu/asyncify.json" ]; then
    rm -rf "$emu"
    mkdir -p "$emu"
    cp harness/dosbox_x/package.json harness/dosbox_x/package-lock.json "$emu/"
    (cd "$emu" && npm ci --no-audit --no-fund --loglevel=error)
    python3 harness/dosbox_x/asyncify_frames.py "$emu/node_modules/emulators/dist" \
        "$emu/asyncify.json.new"
    mv "$emu/asyncify.json.new" "$emu/asyncify.json"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPython3_EXECUTABLE=/usr/bin/python3 >/dev/null
cmake --build build -j"$(nproc)"
ls -l build/VXM.COM
