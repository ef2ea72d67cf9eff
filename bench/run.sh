#!/bin/bash
# Benchmark of the song build: prepare_song natively and under Wine, as ratios to references timed in the same run.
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

windows_build=$("$here/scripts/windows-build.sh")
windows="$here/out/$windows_build/bench"
if [ "$windows_build" = win32 ]; then
  windows_note="out/win32/bench (the 32-bit product) under 32-bit Wine"
else
  windows_note="out/win64/bench (64-bit) under 64-bit Wine: this machine runs no 32-bit programs"
fi
for program in "$native/prepare_song" "$native/copy_file" "$native/make_song" \
               "$windows/prepare_song.exe" "$windows/copy_file.exe"; do
  [ -x "$program" ] || { echo "missing $program: run 'make bench'" >&2; exit 1; }
done

export WINEPREFIX="${WINEPREFIX:-$here/out/wineprefix}"
mkdir -p "$data"
master="$data/master.asm" work="$data/work.asm" copy="$data/copy.asm" empty="$data/empty.asm"
link="$data/link.asm"
trap 'rm -f "$master" "$work" "$copy" "$empty" "$link" "$data"/rss "$data"/.zelq-*.tmp' EXIT

dos() { "$wine_run" --path "$1"; }
work_dos=$(dos "$work") copy_dos=$(dos "$copy") empty_dos=$(dos "$empty")

# A fresh copy of the generated source, with nothing left for the disk to
# write, so that every measured command starts from the same state.
fresh() {
  rm -f "$copy" "$work" "$link"
  cp "$master" "$work"
  sync
}

# Runs the command on a fresh copy; `elapsed` is its wall time in µs, read
# from the shell's clock so that no process is started around it.
timed() {
  fresh
  local start=${EPOCHREALTIME//[!0-9]/}
  "$@" >/dev/null
  local end=${EPOCHREALTIME//[!0-9]/}
  elapsed=$((end - start))
}

# Lowers the variable named $1 to `elapsed` (an empty one takes it).
keep_best() { if [ -z "${!1}" ] || [ "$elapsed" -lt "${!1}" ]; then printf -v "$1" %s "$elapsed"; fi; }

# Peak RSS (KiB) of the command, on a fresh copy, in `rss`.
peak() {
  fresh
  /usr/bin/time -f %M -o "$data/rss" "$@" >/dev/null
  rss=$(cat "$data/rss")
}

peak_linked() {
  fresh
  ln "$work" "$link"
  /usr/bin/time -f %M -o "$data/rss" "$@" >/dev/null
  rss=$(cat "$data/rss")
}

cp_sync() { cp "$work" "$copy" && sync "$copy"; }
sed_insert() { sed -i '1i org #d500' "$work"; }

# The measured commands. Wine runs see the same files through drive Z:.
native_prepare() { "$native/prepare_song" "$work"; }
# A second link makes the rewrite go into the file itself.
native_in_place() { ln "$work" "$link" && "$native/prepare_song" "$work"; }
native_copy() { "$native/copy_file" "$work" "$copy"; }
wine_prepare() { "$wine_run" "$windows/prepare_song.exe" "$work_dos"; }
wine_copy() { "$wine_run" "$windows/copy_file.exe" "$work_dos" "$copy_dos"; }

# A Wine server that outlives each program by 20 s (-p20, one word), so that
# no run pays for starting it; it ends by itself. One already running serves.
/usr/lib/wine/wineserver -p20 2>/dev/null || true
: >"$empty"
"$wine_run" "$windows/prepare_song.exe" "$empty_dos" >/dev/null  # warms Wine up; not measured
# A rewrite leaves the empty file empty no more, so each run takes a new one.
peak_empty() { : >"$empty"; /usr/bin/time -f %M -o "$data/rss" "$@" >/dev/null; rss=$(cat "$data/rss"); }
peak_empty "$native/prepare_song" "$empty"; native_empty_rss=$rss
peak_empty "$wine_run" "$windows/prepare_song.exe" "$empty_dos"; wine_empty_rss=$rss

rows=()
for size in $sizes; do
  "$native/make_song" "$master" "$size" "$line_ends"
  runs=$(runs_for "$size")
  t_np="" t_ni="" t_nc="" t_cp="" t_sed="" t_wp="" t_wc=""
  # Interleaved, so that a slow spell of the machine hits every command alike.
  for _ in $(seq "$runs"); do
    timed native_prepare; keep_best t_np
    timed native_in_place; keep_best t_ni
    timed native_copy; keep_best t_nc
    timed cp_sync; keep_best t_cp
    timed sed_insert; keep_best t_sed
    timed wine_prepare; keep_best t_wp
    timed wine_copy; keep_best t_wc
  done
  peak "$native/prepare_song" "$work"; m_n=$rss
  peak_linked "$native/prepare_song" "$work"; m_ni=$rss
  peak "$wine_run" "$windows/prepare_song.exe" "$work_dos"; m_w=$rss
  rows+=("native $size $t_np $t_nc $t_cp $t_sed $m_n $native_empty_rss")
  rows+=("in-place $size $t_ni $t_nc $t_cp $t_sed $m_ni $native_empty_rss")
  rows+=("$windows_build $size $t_wp $t_wc $t_cp $t_sed $m_w $wine_empty_rss")
done

echo
echo "Song build benchmark: PrepareSongSource (bench/prepare_song) against references timed in this run"
echo "  sources  generated Z80 assembler, $line_ends line ends, in out/bench-data; every run on a fresh copy"
echo "  native   out/bench/bench: Release, no sanitizers; in-place: the same on a file with a second link"
echo "  Windows  $windows_note"
echo "  times    wall clock, best of 5 runs (1 MB) and best of 3 (200 MB); Wine's start is in both Windows times"
echo "  copy_file  reads the file whole into memory, writes it to a new file, flushes it (fsync or"
echo "           FlushFileBuffers): the least a rewrite must do; built for the same side as prepare_song"
echo "  cp+sync  cp FILE COPY && sync COPY, native; cp copies inside the kernel (copy_file_range), never"
echo "           through its own memory.  sed -i: native, and it does not flush"
echo "  memory   peak RSS (/usr/bin/time %M) / file size; 'net' first subtracts the peak RSS of the same"
echo "           program on an empty file (${native_empty_rss} KiB native, ${wine_empty_rss} KiB under Wine), the figure for Wine"
echo "  aims     prepare at most 1.3x its reference, below 1x sed, memory at most 2.5x the file"
echo
printf '%s\n' "${rows[@]}" | awk '
function secs(us) { return us >= 1e6 ? sprintf("%.2f s", us / 1e6) : sprintf("%.1f ms", us / 1e3) }
BEGIN {
  printf "%-8s %6s | %-39s | %-28s | %s\n", "", "", "        best time of each command", "    prepare_song time ratio", " memory/size"
  printf "%-8s %6s | %9s %9s %9s %9s | %9s %9s %8s | %6s %6s\n",
         "build", "size", "prepare", "copy_file", "cp+sync", "sed -i", "copy_file", "cp+sync", "sed -i", "peak", "net"
}
{
  size = $2; label = size >= 1e6 ? sprintf("%d MB", size / 1e6) : size " B"
  printf "%-8s %6s | %9s %9s %9s %9s | %8.2fx %8.2fx %7.2fx | %5.2fx %5.2fx\n",
         $1, label, secs($3), secs($4), secs($5), secs($6),
         $3 / $4, $3 / $5, $3 / $6, $7 * 1024 / size, ($7 - $8) * 1024 / size
}'
