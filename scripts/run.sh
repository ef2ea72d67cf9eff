#!/bin/sh
# Opens conv.exe under Wine; with a song path as argument, builds that file
# the way the program's command-line mode does. Without a display it runs
# under a private Xvfb, saves a screenshot to out/run.png and ends by itself.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
song="${1:-}"

if "$here/scripts/can-run-32bit.sh"; then
  program="$here/out/win32/conv.exe"
else
  echo "This machine runs no 32-bit programs: running the 64-bit build of the same program."
  make -C "$here" --no-print-directory win64 >/dev/null
  program="$here/out/win64/conv.exe"
fi
export ZELQ_WINEPREFIX="$here/out/wineprefix"
"$here/scripts/wine-prefix.sh"
export WINEPREFIX="$ZELQ_WINEPREFIX" WINEDEBUG=-all LC_ALL="${LC_ALL:-C.UTF-8}"
run="$here/cmake/wine-run.sh"

set --
if [ -n "$song" ]; then
  # The program takes Windows paths; Wine shows the Linux root as Z:.
  case "$song" in /*) ;; *) song="$(pwd)/$song" ;; esac
  set -- "Z:$(printf '%s' "$song" | tr / '\\')"
fi

if [ -n "${DISPLAY:-}" ]; then
  exec "$run" "$program" "$@"
fi

display=:77
while [ -e "/tmp/.X${display#:}-lock" ]; do display=":$((${display#:} + 1))"; done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY="$display"
sleep 1
"$run" "$program" "$@" &
app=$!
# Long enough for the window (or the error box) to be drawn.
sleep 6
shot="$here/out/run.png"
import -window root "$shot" 2>/dev/null || true
echo "Screenshot of the program's screen: $shot"
if kill -0 "$app" 2>/dev/null; then
  kill "$app" 2>/dev/null || true
fi
WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k 2>/dev/null || true
wait "$app" 2>/dev/null || true
