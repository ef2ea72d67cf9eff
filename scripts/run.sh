#!/bin/sh
# Opens conv.exe under Wine; with a song path as argument, builds that file
# the way the program's command-line mode does. Without a display it runs
# under a private Xvfb, saves a screenshot to out/run.png and ends by itself.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
song="${1:-}"

build=$("$here/scripts/windows-build.sh")
if [ "$build" = win64 ]; then
  echo "This machine runs no 32-bit programs: running the 64-bit build of the same program."
  make -C "$here" --no-print-directory win64 >/dev/null
fi
program="$here/out/$build/conv.exe"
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
# own window, also named conv, has no size); a build of SONG may also end
# the program first.
shown() {
  for window in $(xdotool search --onlyvisible --name '^(Zelq song complier|conv)$' 2>/dev/null); do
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
shot="$here/out/run.png"
import -window root "$shot" 2>/dev/null || true
echo "Screenshot of the program's screen: $shot"
if kill -0 "$app" 2>/dev/null; then
  kill "$app" 2>/dev/null || true
fi
WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k 2>/dev/null || true
wait "$app" 2>/dev/null || true
