#!/bin/sh
# Creates the project's own Wine prefix once, without the Mono and Gecko
# prompts, and maps the window's Japanese font to one Debian ships; later
# runs find it ready. The program does not need that mapping: it stands for
# a Japanese Windows, where the font is installed, so that the tests see the
# window as designed. A prefix without it is tested by
# tests/e2e/windows/test_windows_label_font.py: with --plain, this makes one
# as a new user has it, what wineboot makes and nothing more, anew.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${ZELQ_WINEPREFIX:-$here/out/wineprefix}"
loader="$here/cmake/wine-run.sh"
if [ "${1:-}" = "--plain" ]; then
  ready="$WINEPREFIX/.zelq-ready"
  [ -f "$ready" ] && exit 0
  rm -rf "$WINEPREFIX"
  # Made without a display, as no window of its own is needed.
  env -u DISPLAY "$loader" wineboot -i >/dev/null 2>&1
  /usr/lib/wine/wineserver -w
  touch "$ready"
  exit 0
fi
ready="$WINEPREFIX/.zelq-ready-4"
[ -f "$ready" ] && exit 0
mkdir -p "$WINEPREFIX"
"$loader" wineboot -i >/dev/null 2>&1 || true
# "ＭＳ Ｐゴシック" and "ＭＳ ゴシック" are drawn with the IPA Gothic fonts, as on
# a Japanese Windows.
# Wine draws the window frames itself, as Windows does, also where no
# window manager runs (a private Xvfb).
reg="$WINEPREFIX/zelq-fonts.reg"
printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
  '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
  '"ＭＳ Ｐゴシック"="IPAPGothic"' '"ＭＳ ゴシック"="IPAGothic"' '' \
  '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' '"Decorated"="N"' '' |
  iconv -f UTF-8 -t UTF-16LE | { printf '\377\376'; cat; } >"$reg"
"$loader" regedit /S "$(WINEPREFIX=$WINEPREFIX "$loader" winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1
# Wine's dialog fonts have no Japanese; linked to IPA Gothic they fall back
# to it, as Windows' own font linking does, so error boxes read right.
for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif"; do
  "$loader" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v "$face" /t REG_MULTI_SZ /d "ipagp.ttf,IPAPGothic" /f >/dev/null 2>&1
done
# The caption buttons are drawn with Marlett, which a prefix made by the
# 64-bit loader alone lacks in its font folder.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
[ -f /usr/share/wine/fonts/marlett.ttf ] && cp -n /usr/share/wine/fonts/marlett.ttf "$fonts/"
/usr/lib/wine/wineserver -w
touch "$ready"
