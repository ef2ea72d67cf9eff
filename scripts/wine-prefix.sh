#!/bin/sh
# Creates the project's own Wine prefix once, without the Mono and Gecko
# prompts; later runs find it ready.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="$here/out/wineprefix"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] && exit 0
mkdir -p "$WINEPREFIX"
wineboot -i >/dev/null 2>&1
wineserver -w
