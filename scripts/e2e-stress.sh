#!/bin/sh
# Runs every test of each build (its whole ctest: the unit tests, under Wine
# for a Windows build, and the end-to-end suites) many times in a row and
# counts the failed runs: the first half idle, the second half with two busy
# processes beside them.
#
# Usage: scripts/e2e-stress.sh [RUNS] [BUILD_DIR...]
#   RUNS defaults to 20; the build folders default to the Windows build this
#   machine runs (scripts/windows-build.sh) and out/linux. Build them first
#   (make test-windows test-linux).
# Each run's output is kept in out/e2e-stress/run-N.log, and every test's
# whole output, the passed ones' too, in run-N-BUILD.full.log (a helper's
# warning shows there even when its test passed); after a failed run, the
# end-to-end suites' work folders (the cases' songs, records and logs) are
# kept as run-N-BUILD-work-SUITE/. Exit 1 on any failure.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-20}
[ $# -gt 0 ] && shift
if [ $# -eq 0 ]; then
  set -- "$here/out/$("$here/scripts/windows-build.sh")" "$here/out/linux"
fi
logs="$here/out/e2e-stress"
mkdir -p "$logs"
rm -rf "$logs"/run-*

busy=""
stop_busy() {
  for pid in $busy; do kill "$pid" 2>/dev/null || true; done
  busy=""
}
trap stop_busy EXIT
trap 'exit 1' INT TERM

failed=0 idle_time=0 busy_time=0
n=1
while [ "$n" -le "$runs" ]; do
  load=idle
  if [ "$n" -gt $((runs / 2)) ]; then
    load="two busy processes"
    if [ -z "$busy" ]; then
      yes >/dev/null &
      busy="$!"
      yes >/dev/null &
      busy="$busy $!"
    fi
  fi
  start=$(date +%s)
  verdict=passed
  for build in "$@"; do
    echo "== $build" >>"$logs/run-$n.log"
    name="run-$n-$(basename "$build")"
    if ! (cd "$build" && ctest --output-on-failure) >>"$logs/run-$n.log" 2>&1; then
      verdict=FAILED
      for work in "$build"/tests/e2e/*/work; do
        [ -d "$work" ] && cp -a "$work" "$logs/$name-work-$(basename "$(dirname "$work")")"
      done
    fi
    cp "$build/Testing/Temporary/LastTest.log" "$logs/$name.full.log" 2>/dev/null || true
  done
  seconds=$(($(date +%s) - start))
  [ "$verdict" = passed ] || failed=$((failed + 1))
  if [ "$load" = idle ]; then idle_time=$((idle_time + seconds)); else busy_time=$((busy_time + seconds)); fi
  echo "run $n: $verdict in ${seconds} s ($load)"
  n=$((n + 1))
done
stop_busy

idle_runs=$((runs / 2)) busy_runs=$((runs - runs / 2))
echo "$runs runs, $failed failed; mean run time: $((idle_time / (idle_runs > 0 ? idle_runs : 1))) s idle," \
  "$((busy_time / (busy_runs > 0 ? busy_runs : 1))) s with two busy processes"
[ "$failed" -eq 0 ]
