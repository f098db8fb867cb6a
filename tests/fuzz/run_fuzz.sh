#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs them.
#
#   tests/fuzz/run_fuzz.sh [--quick] [--seconds N] [target ...]
#
# Each target (pipeline, command_line, file_name, command_tail, dos_logic; all when
# none is named) first runs once over its seed corpus in
# tests/fuzz/corpus/<target>, then fuzzes for N seconds (default 300;
# --quick: 10). New inputs are kept in <build>/corpus/<target>, crashing
# inputs in <build>/artifacts/<target>. The exit status is non-zero when any
# target crashed, hung, leaked or had a sanitizer report.
#
# The build directory is $VXM_FUZZ_BUILD (default build-fuzz in the
# repository); the compiler is $VXM_FUZZ_CXX (default clang++).
#
# Reproduce a crash:  <build>/fuzz_<target> <build>/artifacts/<target>/crash-...
set -u

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${VXM_FUZZ_BUILD:-$repo/build-fuzz}
cxx=${VXM_FUZZ_CXX:-clang++}
seconds=300
targets=""

while [ $# -gt 0 ]; do
    case "$1" in
    --quick) seconds=10 ;;
    --seconds) shift; seconds=${1:?--seconds needs a number} ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    -*) echo "run_fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets="$targets $1" ;;
    esac
    shift
done
[ -n "$targets" ] || targets="pipeline command_line file_name command_tail dos_logic"

mkdir -p "$build"
cmake -S "$repo" -B "$build" -DVXM_FUZZ=ON -DCMAKE_CXX_COMPILER="$cxx" >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log" >&2; echo "run_fuzz.sh: configuring failed" >&2; exit 1; }
cmake --build "$build" --target fuzz -j8 >"$build/build.log" 2>&1 ||
    { cat "$build/build.log" >&2; echo "run_fuzz.sh: build failed" >&2; exit 1; }

# Longest inputs: a configuration needs room for several stream blocks; the
# pipeline target may grow past 64 KB (its runs reach that from a few
# bytes too); a file name or a command tail is short.
max_len() {
    case "$1" in
    pipeline) echo 70000 ;;
    command_line) echo 4096 ;;
    file_name) echo 400 ;;
    command_tail) echo 200 ;;
    dos_logic) echo 70000 ;;
    esac
}

# The two configuration targets share their dictionary.
dict_of() {
    case "$1" in
    pipeline|command_line) echo config.dict ;;
    *) echo "$1.dict" ;;
    esac
}

# A log is bad when libFuzzer or a sanitizer reported anything.
reported() {
    grep -E -q 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY: |check failed:' "$1"
}

status=0
for t in $targets; do
    exe=$build/fuzz_$t
    seeds=$here/corpus/$t
    if [ ! -x "$exe" ] || [ ! -d "$seeds" ]; then
        echo "run_fuzz.sh: no target $t" >&2
        status=1
        continue
    fi
    work=$build/corpus/$t
    artifacts=$build/artifacts/$t
    mkdir -p "$work" "$artifacts"
    dict=""
    [ -f "$here/$(dict_of "$t")" ] && dict="-dict=$here/$(dict_of "$t")"
    common="-max_len=$(max_len "$t") -timeout=5 -artifact_prefix=$artifacts/ $dict"

    log=$build/$t.seeds.log
    # shellcheck disable=SC2086
    if ! "$exe" $common -runs=0 "$seeds" >"$log" 2>&1 || reported "$log"; then
        echo "$t: FAILED on the seed corpus (see $log)"
        status=1
        continue
    fi
    echo "$t: seed corpus of $(find "$seeds" -type f | wc -l) inputs clean"

    log=$build/$t.fuzz.log
    # shellcheck disable=SC2086
    "$exe" $common -max_total_time="$seconds" -print_final_stats=1 "$work" "$seeds" >"$log" 2>&1
    rc=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    cov=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | sed -n 's/.*\(cov: [0-9]*\) \(ft: [0-9]*\).*/\1 \2/p')
    if [ $rc -ne 0 ] || reported "$log"; then
        echo "$t: FAILED after ${runs:-?} runs (see $log; inputs in $artifacts)"
        status=1
    else
        echo "$t: ${runs:-?} runs in ${seconds} s, $cov"
    fi
done
exit $status
