#!/bin/sh
# A Wine prefix as a new user has one: what wineboot makes, with none of the
# font replacements, font links or settings of scripts/wine-prefix.sh. The
# prefix is named by ZELQ_WINEPREFIX; later runs find it ready.
set -eu
here=$(cd "$(dirname "$0")/../../.." && pwd)
export WINEPREFIX="$ZELQ_WINEPREFIX"
ready="$WINEPREFIX/.zelq-ready"
[ -f "$ready" ] && exit 0
rm -rf "$WINEPREFIX"
# Made without a display, as no window of its own is needed.
env -u DISPLAY "$here/cmake/wine-run.sh" wineboot -i >/dev/null 2>&1
/usr/lib/wine/wineserver -w
touch "$ready"
