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

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPython3_EXECUTABLE=/usr/bin/python3 >/dev/null
cmake --build build -j"$(nproc)"
ls -l build/VXM.COM
