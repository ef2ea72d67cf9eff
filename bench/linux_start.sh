#!/bin/bash
# Benchmark of the Linux program's start: zelq-conv in command-line mode on a small song, from its start to
# the start of the assembler, as a ratio to the whole run of an empty Qt Widgets program, timed in the same run.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/out/linux"
data="$here/out/bench-data/linux"
runs=20
for program in "$build/zelq-conv" "$build/bench/start_stamp" "$build/bench/empty_qt_program"; do
  [ -x "$program" ] || { echo "missing $program: run 'make bench'" >&2; exit 1; }
done

# The program with the stamping stand-in beside it as its assembler.
rm -rf "$data"
mkdir -p "$data"
trap 'rm -rf "$data"' EXIT
cp "$build/zelq-conv" "$data/zelq-conv"
cp "$build/bench/start_stamp" "$data/rasm"
song="$data/tune.asm" stamp="$data/stamp"
export ZELQ_STAMP_FILE="$stamp"
# The command line needs no display; the empty program needs a platform, the cheapest one.
unset DISPLAY WAYLAND_DISPLAY

now() { local t=${EPOCHREALTIME//[!0-9]/}; echo "$t"; }

# µs from the program's start to the assembler's, in `elapsed`. The program does not wait for the
# assembler, so its stamp is waited for after the program has ended.
time_to_assembler() {
  printf 'nop\n' >"$song"
  rm -f "$stamp"
  local start
  start=$(now)
  "$data/zelq-conv" "$song"
  local polls=0
  until [ -s "$stamp" ]; do
    polls=$((polls + 1))
    [ "$polls" -le 30000 ] || { echo "linux_start: the assembler never started" >&2; exit 1; }
    sleep 0.001
  done
  elapsed=$(($(cat "$stamp") - start))
}

time_empty() {
  local start
  start=$(now)
  QT_QPA_PLATFORM=offscreen "$build/bench/empty_qt_program" 2>/dev/null
  elapsed=$(($(now) - start))
}

keep_best() { if [ -z "${!1}" ] || [ "$elapsed" -lt "${!1}" ]; then printf -v "$1" %s "$elapsed"; fi; }

time_to_assembler; time_empty  # warms the file cache; not measured
best_conv="" best_empty=""
for _ in $(seq "$runs"); do
  time_to_assembler; keep_best best_conv
  time_empty; keep_best best_empty
done

echo
echo "Linux program start: out/linux/zelq-conv FILE (Release), a one-line song, against an empty Qt program"
echo "  zelq-conv  from its start to the start of the assembler beside it (a stand-in that notes the time)"
echo "  empty Qt   a Qt Widgets program that creates its QApplication (offscreen platform) and ends"
echo "  times      wall clock, best of $runs runs, interleaved; aim: at most 1.5x"
awk -v conv="$best_conv" -v empty="$best_empty" 'BEGIN {
  printf "  %-28s %8.1f ms\n  %-28s %8.1f ms\n  %-28s %8.2fx\n", "zelq-conv to assembler start", conv / 1e3,
         "empty Qt Widgets program", empty / 1e3, "ratio", conv / empty
}'
