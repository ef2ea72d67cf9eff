#!/bin/bash
# Benchmark of the song rewrite: PrepareSongSource natively (the Linux
# program's core) and under Wine (the Windows program's), each against the
# least a rewrite must do, timed in the same run: the kernel's copy
# (cp SONG COPY && sync COPY) and a copy through one buffer with a flush,
# built for the same side (bench/copy_file.cpp). Per byte: each time less
# that of the same command on a one-line song, so that starting a program
# (and Wine) is left out. Memory: peak RSS above the same command's on the
# one-line song. ZELQ_BENCH_SIZES overrides the sizes (bytes).
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
data="$here/out/bench-data"
native="$here/out/bench/bench"
wine_run="$here/cmake/wine-run.sh"
sizes="${ZELQ_BENCH_SIZES:-1000000 100000000 1000000000}"
runs_for() { if [ "$1" -ge 500000000 ]; then echo 3; else echo 5; fi; }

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
master="$data/master.asm" work="$data/work.asm" copy="$data/copy.asm" link="$data/link.asm"
one="$data/one.asm"
trap 'rm -f "$master" "$work" "$copy" "$link" "$one" "$data"/rss "$data"/.zelq-*.tmp' EXIT

dos() { "$wine_run" --path "$1"; }
work_dos=$(dos "$work") copy_dos=$(dos "$copy")

# The source the next command reads: a fresh copy of `source`, with nothing
# left for the disk to write, so that every command starts alike.
source=$master
fresh() {
  rm -f "$copy" "$work" "$link"
  cp "$source" "$work"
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

# Peak RSS (KiB) of the command (a function below) on a fresh copy, in
# `rss`: the largest of the processes it runs.
peak() {
  fresh
  /usr/bin/time -f %M -o "$data/rss" bash -c "$1" >/dev/null
  rss=$(cat "$data/rss")
}

# The measured commands. Wine runs see the same files through drive Z:.
native_prepare() { "$native/prepare_song" "$work"; }
# A second link makes the rewrite go into the file itself.
native_in_place() { ln "$work" "$link" && "$native/prepare_song" "$work"; }
native_copy() { "$native/copy_file" "$work" "$copy"; }
cp_sync() { cp "$work" "$copy" && sync "$copy"; }
# A rewrite that renames its new text over the song frees the song's old
# blocks; on ext4 that alone takes about 40 ms for 100 MB. The copy renamed
# over its source is the least such a rewrite must do.
native_copy_mv() { native_copy && mv -f "$copy" "$work"; }
wine_prepare() { "$wine_run" "$windows/prepare_song.exe" "$work_dos"; }
wine_copy() { "$wine_run" "$windows/copy_file.exe" "$work_dos" "$copy_dos"; }
wine_copy_mv() { wine_copy && mv -f "$copy" "$work"; }
commands="native_prepare native_in_place native_copy native_copy_mv cp_sync wine_prepare wine_copy wine_copy_mv"
export native windows wine_run work copy link work_dos copy_dos
# shellcheck disable=SC2086
export -f $commands

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Every command on `source`, `runs` times, interleaved so that a slow spell of
# the machine hits every command alike; the median of each in t_<command>,
# its peak RSS in m_<command>.
measure() {
  local runs=$1 command
  declare -A times=()
  for _ in $(seq "$runs"); do
    for command in $commands; do
      timed "$command"
      times[$command]+="$elapsed "
    done
  done
  for command in $commands; do
    # shellcheck disable=SC2086
    printf -v "t_$command" %s "$(median ${times[$command]})"
    peak "$command"
    printf -v "m_$command" %s "$rss"
  done
}

# A Wine server that outlives each program by 20 s (-p20, one word), so that
# no run pays for starting it; it ends by itself. One already running serves.
/usr/lib/wine/wineserver -p20 2>/dev/null || true
"$native/make_song" "$one" 20 lf
source=$one
fresh && wine_prepare >/dev/null  # warms Wine up; not measured
measure 9
for command in $commands; do
  printf -v "t1_$command" %s "$(eval echo "\$t_$command")"
  printf -v "m1_$command" %s "$(eval echo "\$m_$command")"
done

rows=()
for line_ends in crlf lf; do
  for size in $sizes; do
    "$native/make_song" "$master" "$size" "$line_ends"
    source=$master
    measure "$(runs_for "$size")"
    row="$line_ends $size"
    for command in $commands; do
      t=$(eval echo "\$t_$command") t1=$(eval echo "\$t1_$command")
      m=$(eval echo "\$m_$command") m1=$(eval echo "\$m1_$command")
      row+=" $t $((t - t1)) $((m - m1))"
    done
    rows+=("$row")
  done
done

disk=$(findmnt -no SOURCE,FSTYPE -T "$data" 2>/dev/null || echo unknown)
device=$(findmnt -no SOURCE -T "$data" 2>/dev/null || true)
rotational=$(lsblk -dno ROTA "$device" 2>/dev/null || true)
case "$rotational" in 0) medium="not rotational";; 1) medium="rotational";; *) medium="kind unknown";; esac

echo
echo "Song rewrite benchmark: PrepareSongSource (bench/prepare_song) against the least a rewrite must do"
echo "  disk       out/bench-data on $disk ($medium); $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
echo "  sources    generated Z80 assembler of 24-byte lines on average: crlf (every byte stays after the"
echo "             origin line) and lf (every line end changes); every run on a fresh, synced copy"
echo "  native     out/bench/bench: Release, no sanitizers; in-place: the same on a song with a second link"
echo "  Windows    $windows_note"
echo "  copy       bench/copy_file, built for the same side: the origin line, then the song through one"
echo "             1 MiB buffer, then fsync (natively) or FlushFileBuffers (under Wine)"
echo "  cp+sync    cp SONG COPY && sync COPY, natively: the kernel's copy (copy_file_range)"
echo "  copy+mv    the copy, then renamed over the song (mv), which frees the song's old blocks as a"
echo "             rewrite by rename must: the least such a rewrite does"
echo "  time       wall clock, median of 5 runs (3 at 1 GB); per byte: less the same command's median on"
echo "             a one-line song, which holds the program's (and Wine's) start"
echo "  memory     peak RSS (/usr/bin/time %M) above the same command's on the one-line song"
echo "  aims       per byte at most 1.3x copy (lf), at most 1.5x cp+sync (crlf); Windows at most 1.3x"
echo "             its copy; memory at most 16 MiB above the one-line song"
echo
printf '%s\n' "${rows[@]}" | awk '
function secs(us) { return us >= 1e6 ? sprintf("%.2f s", us / 1e6) : sprintf("%.1f ms", us / 1e3) }
function ratio(a, b) { return b > 0 ? sprintf("%.2fx", a / b) : "-" }
function mib(kib) { return sprintf("%+.1f", kib / 1024) }
BEGIN {
  printf "%-4s %6s | %-35s | %-25s | %s\n", "", "", "  native: time, per byte vs", "  Windows: time, per byte vs", "memory above one line, MiB"
  printf "%-4s %6s | %8s %8s %8s %8s | %8s %7s %8s | %7s %7s %7s\n",
         "ends", "size", "time", "copy", "copy+mv", "cp+sync", "time", "copy", "copy+mv", "native", "in-pl.", "Windows"
}
{
  # Per command, in the order of $commands: total time, per-byte time,
  # memory (KiB above the one-line song), from $3 on.
  size = $2; label = size >= 1e9 ? sprintf("%d GB", size / 1e9) : sprintf("%d MB", size / 1e6)
  for (i = 0; i < 8; ++i) { total[i] = $(3 + 3 * i); byte[i] = $(4 + 3 * i); memory[i] = $(5 + 3 * i) }
  printf "%-4s %6s | %8s %8s %8s %8s | %8s %7s %8s | %7s %7s %7s\n",
         $1, label, secs(total[0]), ratio(byte[0], byte[2]), ratio(byte[0], byte[3]), ratio(byte[0], byte[4]),
         secs(total[5]), ratio(byte[5], byte[6]), ratio(byte[5], byte[7]),
         mib(memory[0]), mib(memory[1]), mib(memory[5])
  inplace[NR] = sprintf("%s %s: %s, per byte %s of copy, %s of copy+mv", $1, label, secs(total[1]),
                        ratio(byte[1], byte[2]), ratio(byte[1], byte[3]))
}
END { printf "\n  in place (a song with a second link: a copy of the old text kept beside it meanwhile)\n"
      for (i = 1; i <= NR; ++i) print "    " inplace[i] }'
