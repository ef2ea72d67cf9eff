#!/bin/bash
# Benchmark of the Linux window's output view: a drop of 100 songs whose stand-in assembler prints 1,000
# lines each, coloured and shaped as the real assembler's, from the drop to the last closing line, and the program's memory after it; against the same
# assemblers started with their output piped and read by a plain poll loop that keeps nothing, timed in the
# same run.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
program="$here/out/linux/bench/window_output"
songs=100 lines=1000 runs=5
for needed in "$program" "$here/out/linux/bench/rasm"; do
  [ -x "$needed" ] || { echo "missing $needed: run 'make bench'" >&2; exit 1; }
done
# No display needed: Qt's offscreen platform draws the same window.
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY

best_window="" best_reference="" window_line="" reference_line=""
# Fields: mode seconds rss-before-KiB rss-after-KiB peak-rss-KiB bytes-kept
lower() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(b == "" || a < b) }'; }
for _ in $(seq "$runs"); do
  line=$("$program" window "$songs" "$lines" 2>/dev/null)
  seconds=$(echo "$line" | cut -d' ' -f2)
  if lower "$seconds" "$best_window"; then best_window=$seconds window_line=$line; fi
  line=$("$program" reference "$songs" "$lines" 2>/dev/null)
  seconds=$(echo "$line" | cut -d' ' -f2)
  if lower "$seconds" "$best_reference"; then best_reference=$seconds reference_line=$line; fi
done

echo
echo "Linux window output: one drop of $songs songs, a stand-in assembler printing $lines lines for each,"
echo "  coloured as the real assembler's, every tenth an error line that names its song"
echo "  window     from the drop to the last closing line (out/linux/bench/window_output, offscreen)"
echo "  reference  the same assemblers, output piped and read by a poll loop that keeps nothing"
echo "  times      wall clock, best of $runs runs, interleaved"
echo "$window_line $reference_line" | awk '{
  printf "  %-36s %8.2f s\n  %-36s %8.2f s\n  %-36s %8.2fx\n", "window, to the last closing line", $2,
         "reference", $8, "ratio", $2 / $8
  printf "  %-36s %8.1f MiB\n  %-36s %8.1f MiB (peak %.1f MiB)\n  %-36s %8.1f MiB\n", "window memory before the drop",
         $3 / 1024, "window memory after the last build", $4 / 1024, $5 / 1024, "reference memory after", $10 / 1024
  printf "  %-36s %8.2fx\n", "ratio", $4 / $10
  printf "  %-36s %8d\n", "bytes of text the view keeps", $6
}'
