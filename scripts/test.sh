#!/usr/bin/env bash
# Runs every test on a fresh machine: installs what is missing, builds,
# then the unit tests and the DOSBox end-to-end suites (ctest), and a short
# bounded fuzz run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)

VXM_WITH_FUZZ=1 bash scripts/setup.sh
(cd build && ctest --output-on-failure -j"$(nproc)")
if [ -x tests/fuzz/run_fuzz.sh ]; then
    bash tests/fuzz/run_fuzz.sh --quick
fi
echo "all tests passed in $(( $(date +%s) - start )) s"
