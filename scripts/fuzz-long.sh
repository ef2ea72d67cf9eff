#!/bin/sh
# Runs every fuzz target of out/fuzz for $1 inputs (default 10^7) on all of
# the machine's cores, as libFuzzer jobs, within $2 seconds in all (default
# one hour, shared out among the targets; FUZZ_TARGETS names some of them
# alone). New inputs go to
# out/fuzz/corpus/<target>, inputs that break a target to out/fuzz/crashes/.
# Prints the executions of each target and whether it reached its count;
# fails when a target found something.
set -u

runs="${1:-10000000}"
seconds="${2:-3600}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/out/fuzz/tests/fuzz"
cores=$(nproc)
found=0

set -- "$build"/*_fuzz
[ -x "$1" ] || { echo "no fuzz programs in $build: run 'make fuzz-long'" >&2; exit 1; }
# FUZZ_TARGETS (names, blank-separated) runs those alone.
if [ -n "${FUZZ_TARGETS:-}" ]; then
  set --
  for target in $FUZZ_TARGETS; do set -- "$@" "$build/${target}_fuzz"; done
fi
share=$((seconds / $#))
mkdir -p "$root/out/fuzz/crashes"
for program in "$@"; do
    target=$(basename "$program" _fuzz)
    corpus="$root/out/fuzz/corpus/$target"
    logs="$root/out/fuzz/logs/$target-long"
    rm -rf "$logs"
    mkdir -p "$corpus" "$logs"
    # Each job runs its part of the inputs; the jobs' logs land in $logs.
    (cd "$logs" && "$program" -jobs="$cores" -workers="$cores" -runs=$(((runs + cores - 1) / cores)) \
        -max_total_time="$share" -max_len=8192 -print_final_stats=1 \
        -artifact_prefix="$root/out/fuzz/crashes/$target-" "$corpus" "$root/tests/fuzz/corpus/$target" \
        >/dev/null 2>&1)
    done_runs=$(cat "$logs"/fuzz-*.log 2>/dev/null | sed -n 's/^stat::number_of_executed_units: *//p' |
        awk '{ total += $1 } END { print total + 0 }')
    if grep -q "ERROR: libFuzzer\|invariant broken" "$logs"/fuzz-*.log 2>/dev/null; then
        found=1
        echo "$target: FOUND A FAULT after $done_runs executions, see $logs and out/fuzz/crashes/"
    elif [ "$done_runs" -ge "$runs" ]; then
        echo "$target: $done_runs executions on $cores cores, nothing found"
    else
        echo "$target: $done_runs executions on $cores cores in its $share s, short of $runs; nothing found"
    fi
done
exit "$found"
