#!/bin/sh
# Runs every fuzz target of out/fuzz for $1 seconds (default 60), one after
# the other, from the checked-in seeds and what earlier runs found. New
# inputs go to out/fuzz/corpus/<target>, inputs that break a target to
# out/fuzz/crashes/. Prints the executions of each target; fails when one
# of them found something.
set -u

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/out/fuzz/tests/fuzz"
found=0

mkdir -p "$root/out/fuzz/crashes" "$root/out/fuzz/logs"
# The targets are the fuzz programs the build made (tests/fuzz/CMakeLists.txt
# lists them).
for program in "$build"/*_fuzz; do
    [ -x "$program" ] || { echo "no fuzz programs in $build: run 'make fuzz'" >&2; exit 1; }
    target=$(basename "$program" _fuzz)
    corpus="$root/out/fuzz/corpus/$target"
    log="$root/out/fuzz/logs/$target.log"
    mkdir -p "$corpus"
    # Seeds larger than max_len are read only up to it: the replay in
    # make test runs them whole.
    "$program" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
        -artifact_prefix="$root/out/fuzz/crashes/$target-" "$corpus" "$root/tests/fuzz/corpus/$target" >"$log" 2>&1
    status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    entries=$(find "$corpus" -type f | wc -l)
    if [ "$status" -eq 0 ]; then
        echo "$target: ${runs:-?} executions in ${seconds} s, nothing found, $entries corpus entries"
    else
        found=1
        echo "$target: FOUND A FAULT after ${runs:-?} executions (exit $status), see $log and out/fuzz/crashes/;"
        echo "  once mended, add the input to tests/fuzz/corpus/$target/ so that make test replays it"
    fi
done
exit "$found"
