#!/bin/bash
# Times the song build (bench/prepare_song) natively and under Wine against references doing the same I/O, measured in this same run, and prints a table of ratios.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
data="$here/out/bench-data"
native="$here/out/bench/bench"
wine_run="$here/cmake/wine-run.sh"
# CR LF, as Windows editors write; ZELQ_BENCH_LINE_ENDS=lf measures the
# conversion case, where the rewrite writes one byte a line more than it reads.
line_ends="${ZELQ_BENCH_LINE_ENDS:-crlf}"
sizes="1000000 200000000"
runs_for() { if [ "$1" -ge 100000000 ]; then echo 3; else echo 5; fi; }

if "$here/scripts/can-run-32bit.sh"; then
  windows="$here/out/win32/bench"
  windows_note="out/win32/bench (the 32-bit product) under 32-bit Wine"
else
  windows="$here/out/win64/bench"
  windows_note="out/win64/bench (64-bit) under 64-bit Wine: this machine runs no 32-bit programs"
fi
for program in "$native/prepare_song" "$native/copy_file" "$native/make_song" \
               "$windows/prepare_song.exe" "$windows/copy_file.exe"; do
  [ -x "$program" ] || { echo "missing $program: run 'make bench'" >&2; exit 1; }
done

export WINEPREFIX="${WINEPREFIX:-$here/out/wineprefix}" WINEDEBUG=-all
mkdir -p "$data"
master="$data/master.asm" work="$data/work.asm" copy="$data/copy.asm" empty="$data/empty.asm"
trap 'rm -f "$master" "$work" "$copy" "$empty" "$data"/rss "$data"/~zelq-*.tmp' EXIT

# Windows programs see this machine's root as drive Z:.
dos() { printf 'Z:%s' "${1//\//\\}"; }

# Microseconds of wall time since the epoch, without starting a process.
now() { local t=$EPOCHREALTIME; echo $((10#${t/./})); }

# A fresh copy of the generated source, with nothing left for the disk to
# write, so that every measured command starts from the same state.
fresh() {
  rm -f "$copy" "$work"
  cp "$master" "$work"
  sync
}

# Runs the command on a fresh copy; `elapsed` is its wall time in µs.
timed() {
  fresh
  local start
  start=$(now)
  "$@" >/dev/null
  elapsed=$(($(now) - start))
}

# Lowers the variable named $1 to `elapsed` (an empty one takes it).
keep_best() { if [ -z "${!1}" ] || [ "$elapsed" -lt "${!1}" ]; then printf -v "$1" %s "$elapsed"; fi; }

# Peak RSS (KiB) of the command, on a fresh copy, in `rss`.
peak() {
  fresh
  /usr/bin/time -f %M -o "$data/rss" "$@" >/dev/null
  rss=$(cat "$data/rss")
}

cp_sync() { cp "$work" "$copy" && sync "$copy"; }
sed_insert() { sed -i '1i org #d500' "$work"; }

# The measured commands. Wine runs see the same files through drive Z:.
native_prepare() { "$native/prepare_song" "$work"; }
native_copy() { "$native/copy_file" "$work" "$copy"; }
wine_prepare() { "$wine_run" "$windows/prepare_song.exe" "$(dos "$work")"; }
wine_copy() { "$wine_run" "$windows/copy_file.exe" "$(dos "$work")" "$(dos "$copy")"; }

# A Wine server that outlives each program by a while, so that no run pays
# for starting it; it ends by itself. One already running serves as well.
/usr/lib/wine/wineserver -p 20 2>/dev/null || true
: >"$empty"
"$wine_run" "$windows/prepare_song.exe" "$(dos "$empty")" >/dev/null  # warms Wine up; not measured
# The empty file stays empty only until its first rewrite, so each peak()
# takes a new one.
peak_empty() { : >"$empty"; /usr/bin/time -f %M -o "$data/rss" "$@" >/dev/null; rss=$(cat "$data/rss"); }
peak_empty "$native/prepare_song" "$empty"; native_empty_rss=$rss
peak_empty "$wine_run" "$windows/prepare_song.exe" "$(dos "$empty")"; wine_empty_rss=$rss

rows=()
for size in $sizes; do
  "$native/make_song" "$master" "$size" "$line_ends"
  runs=$(runs_for "$size")
  t_np="" t_nc="" t_cp="" t_sed="" t_wp="" t_wc=""
  # Interleaved, so that a slow spell of the machine hits every command alike.
  for _ in $(seq "$runs"); do
    timed native_prepare; keep_best t_np
    timed native_copy; keep_best t_nc
    timed cp_sync; keep_best t_cp
    timed sed_insert; keep_best t_sed
    timed wine_prepare; keep_best t_wp
    timed wine_copy; keep_best t_wc
  done
  peak "$native/prepare_song" "$work"; m_n=$rss
  peak "$wine_run" "$windows/prepare_song.exe" "$(dos "$work")"; m_w=$rss
  rows+=("native $size $runs $t_np $t_nc $t_cp $t_sed $m_n $native_empty_rss")
  rows+=("wine $size $runs $t_wp $t_wc $t_cp $t_sed $m_w $wine_empty_rss")
done

echo
echo "Song build benchmark: PrepareSongSource against references measured in this run"
echo "  sources:  generated Z80 assembler, $line_ends line ends, in out/bench-data; each run on a fresh copy"
echo "  native:   out/bench/bench (Release, no sanitizers)"
echo "  Windows:  $windows_note"
echo "  times:    best of 5 runs (1 MB), best of 3 (200 MB); cp+sync, sed -i run natively"
echo "  copy_file reads the file whole, writes it out and flushes it, as the rewrite does,"
echo "            built for the same side (native or Windows) as prepare_song"
echo "  memory:   peak RSS / file size; 'net' subtracts the peak RSS of the same program"
echo "            run on an empty file (under Wine that baseline is ~${wine_empty_rss} KiB)"
echo
printf '%s\n' "${rows[@]}" | awk '
function secs(us) { return us >= 1e6 ? sprintf("%.2f s", us / 1e6) : sprintf("%.1f ms", us / 1e3) }
BEGIN {
  printf "%-7s %7s | %9s %9s %9s %9s | %8s %9s %7s | %6s %6s\n",
         "build", "size", "prepare", "copy_file", "cp+sync", "sed -i",
         "/cp+sync", "/copy_file", "/sed -i", "memory", "net"
  printf "%-7s %7s | %9s %9s %9s %9s | %8s %9s %7s | %6s %6s\n",
         "", "", "", "", "", "", "aim 1.3", "aim 1.3", "aim <1", "", "aim 2.5"
}
{
  size = $2; label = size >= 1e6 ? sprintf("%d MB", size / 1e6) : size " B"
  printf "%-7s %7s | %9s %9s %9s %9s | %7.2fx %8.2fx %6.2fx | %5.2fx %5.2fx\n",
         $1, label, secs($4), secs($5), secs($6), secs($7),
         $4 / $6, $4 / $5, $4 / $7, $8 * 1024 / size, ($8 - $9) * 1024 / size
}'
