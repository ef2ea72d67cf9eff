#!/bin/sh
# Opens conv.exe under Wine; with a song path as argument, builds that file
# the way the program's command-line mode does, and waits for the assembler
# it started. Without a display it runs under a private Xvfb, saves a
# screenshot of the window (or of an error box) to out/run.png and ends by
# itself. ZELQ_RUN_PROGRAM names another conv.exe to run (the tests' copy).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
song="${1:-}"

build=$("$here/scripts/windows-build.sh")
program="${ZELQ_RUN_PROGRAM:-}"
if [ -z "$program" ]; then
  if [ "$build" = win64 ]; then
    echo "This machine runs no 32-bit programs: running the 64-bit build of the same program."
    make -C "$here" --no-print-directory win64
  fi
  program="$here/out/$build/conv.exe"
fi
export ZELQ_WINEPREFIX="$here/out/wineprefix"
"$here/scripts/wine-prefix.sh"
export WINEPREFIX="$ZELQ_WINEPREFIX" LC_ALL="${LC_ALL:-C.UTF-8}"
run="$here/cmake/wine-run.sh"

set --
if [ -n "$song" ]; then
  # The program takes Windows paths.
  case "$song" in /*) ;; *) song="$(pwd)/$song" ;; esac
  set -- "$("$run" --path "$song")"
fi

if [ -n "${DISPLAY:-}" ]; then
  exec "$run" "$program" "$@"
fi

# Xvfb picks a free display and tells its number once it takes clients.
told="$here/out/run-display"
rm -f "$told" && mkfifo "$told"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$told" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$told"' EXIT
read -r number <"$told" || true
[ -n "$number" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
"$run" "$program" "$@" &
app=$!
# The window, or the error box, once it is on the screen (the application's
# own window, also named conv, has no size). A build of SONG ends the
# program by itself, its window only flashing up: then only a box counts.
names='^(Zelq song complier|conv)$'
[ -z "$song" ] || names='^conv$'
shown() {
  for window in $(xdotool search --onlyvisible --name "$names" 2>/dev/null); do
    size=$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/ *Geometry: //p')
    case $size in "" | 0x* | 1x* | *x0 | *x1) ;; *) return 0 ;; esac
  done
  return 1
}
waited=0
until shown || ! kill -0 "$app" 2>/dev/null || [ "$waited" -ge 600 ]; do
  sleep 0.1
  waited=$((waited + 1))
done
if kill -0 "$app" 2>/dev/null; then
  shot="$here/out/run.png"
  import -window root "$shot" 2>/dev/null || true
  echo "Screenshot of the program's screen: $shot"
  kill "$app" 2>/dev/null || true
  WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k 2>/dev/null || true
else
  # The song is built: the assembler the program started runs on in the
  # prefix, and ending the prefix now would end it too.
  echo "Waiting for the assembler to end."
  WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -w 2>/dev/null || true
fi
wait "$app" 2>/dev/null || true
