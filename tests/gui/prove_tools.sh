#!/usr/bin/env bash
# Proves xdnd_drop and win_probe on drop_target_demo under a private Xvfb and Wine (Linux); exits 0 when all checks pass.
#
# Builds into out/gui-tools/, uses the Wine prefix out/wineprefix-gui-ARCH, and ends everything it started.
# Runs the Windows programs as 32-bit when this machine can run 32-bit Wine, else as 64-bit with wine64.
set -u

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SRC=$ROOT/tests/gui
OUT=$ROOT/out/gui-tools
WORK=$OUT/prove
CAPTION='Zelq démo ソ'
CXXFLAGS=(-std=c++20 -O2 -Wall -Wextra -Werror)
passed=0
failed=0

say() { printf '%s\n' "$*"; }
die() { say "prove_tools: $*" >&2; exit 1; }
check() {  # check NAME COMMAND...: one counted check
    local name=$1
    shift
    if "$@"; then passed=$((passed + 1)); say "ok - $name"; else failed=$((failed + 1)); say "FAIL - $name"; fi
}
# Polls until COMMAND succeeds, at most SECONDS: windows and log lines appear asynchronously.
eventually() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.1
    done
}
log_has() { grep -qxF -- "$1" "$WORK/drop.log" 2>/dev/null; }
winpath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }  # Wine maps Z: to /

# 32-bit Wine needs a kernel that runs 32-bit programs; some sandboxes do not.
if "$ROOT/scripts/can-run-32bit.sh"; then
    ARCH=win32 WINE=/usr/lib/wine/wine MINGW=i686-w64-mingw32-g++-posix
elif [ -x /usr/lib/wine/wine64 ]; then
    ARCH=win64 WINE=/usr/lib/wine/wine64 MINGW=x86_64-w64-mingw32-g++-posix
    export WINELOADER=$WINE
    say "note: this machine cannot run 32-bit Wine; using wine64 and 64-bit builds"
else
    die "no runnable Wine"
fi
command -v "$MINGW" >/dev/null || die "$MINGW is missing"

build() {
    mkdir -p "$OUT" &&
        g++ "${CXXFLAGS[@]}" "$SRC/xdnd_drop.cpp" -o "$OUT/xdnd_drop" -lX11 &&
        i686-w64-mingw32-g++-posix "${CXXFLAGS[@]}" -municode -static "$SRC/win_probe.cpp" -o "$OUT/win_probe-win32.exe" -lgdi32 &&
        i686-w64-mingw32-g++-posix "${CXXFLAGS[@]}" -municode -mwindows -static "$SRC/drop_target_demo.cpp" \
            -o "$OUT/drop_target_demo-win32.exe" -lshell32 &&
        if [ "$ARCH" = win64 ]; then
            "$MINGW" "${CXXFLAGS[@]}" -municode -static "$SRC/win_probe.cpp" -o "$OUT/win_probe-win64.exe" -lgdi32 &&
                "$MINGW" "${CXXFLAGS[@]}" -municode -mwindows -static "$SRC/drop_target_demo.cpp" \
                    -o "$OUT/drop_target_demo-win64.exe" -lshell32
        fi
}
build || die "build failed"

export WINEPREFIX=$ROOT/out/wineprefix-gui-$ARCH WINEDEBUG=-all LC_ALL=C.UTF-8
XVFB_PID='' DEMO_PID=''
cleanup() {
    [ -n "$DEMO_PID" ] && kill "$DEMO_PID" 2>/dev/null
    /usr/lib/wine/wineserver -k 2>/dev/null  # this prefix's server and its programs only
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
}
trap cleanup EXIT

for n in $(seq 91 120); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
XVFB_PID=$!
export DISPLAY=:$n
eventually 10 xdpyinfo >/dev/null 2>&1 || die "Xvfb :$n did not start"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE" wineboot -i >"$OUT/wineboot.log" 2>&1 || die "wineboot failed"
fi

probe() { "$WINE" "$OUT/win_probe-$ARCH.exe" "$@"; }
value() { sed -n "s/^$1=//p" | head -n 1 | tr -d '\r'; }  # value KEY < report

rm -rf "$WORK" && mkdir -p "$WORK"
SPACE_FILE="$WORK/song one.asm"
ACCENT_FILE="$WORK/café ソ.asm"
printf 'x\n' >"$SPACE_FILE"
printf 'x\n' >"$ACCENT_FILE"

"$WINE" "$OUT/drop_target_demo-$ARCH.exe" "$CAPTION" "$(winpath "$WORK/drop.log")" &
DEMO_PID=$!  # the Linux pid; Wine puts it in the X window's _NET_WM_PID

check "timeout: no window for an unknown pid gives exit 3" \
    bash -c '"$0" --pid 999999 --timeout-ms 300 x 2>/dev/null; [ $? -eq 3 ]' "$OUT/xdnd_drop"

WINDOW=$(probe wait-window --caption "$CAPTION" ZelqDropDemo 30000)
say "$WINDOW" >"$WORK/window.txt"
WIN_PID=$(value pid <<<"$WINDOW")
MAIN_HWND=$(value window <<<"$WINDOW")
CLIENT=$(value window.client <<<"$WINDOW")
seen_window() {
    (($(value window.exstyle <<<"$WINDOW") & 0x10)) && grep -qx "child.text=OK" "$WORK/window.txt"  # WS_EX_ACCEPTFILES
}
check "win_probe sees the demo window, accepting files, with its OK button" seen_window

first_drop() {
    "$OUT/xdnd_drop" --pid "$DEMO_PID" --name "$CAPTION" "$SPACE_FILE" "$ACCENT_FILE" &&
        eventually 10 log_has "file=$(winpath "$ACCENT_FILE")" &&
        log_has "file=$(winpath "$SPACE_FILE")" &&
        log_has "drop=1 count=2 point=$((${CLIENT%,*} / 2)),$((${CLIENT#*,} / 2))"
}
check "two files dropped at the client centre arrive with exact names" first_drop

second_drop() {
    "$OUT/xdnd_drop" --pid "$DEMO_PID" --name "$CAPTION" --x 50 --y 40 "$SPACE_FILE" &&
        eventually 10 log_has "drop=2 count=1 point=50,40"
}
check "a drop at --x 50 --y 40 lands at client point 50,40" second_drop

read_box() {
    BOX=$(probe messagebox "$WIN_PID" 10000) || return 1
    say "$BOX" >"$WORK/messagebox.txt"
    [ "$(value dialog.caption <<<"$BOX")" = "Demo notice" ] &&
        [ "$(value dialog.text <<<"$BOX")" = "Second drop received: 1 file(s)." ] &&
        [ "$(value dialog.icon.kind <<<"$BOX")" = hand ] &&
        [ "$(value button <<<"$BOX")" = 1 ] && [ "$(value button.text <<<"$BOX")" = OK ] &&
        [ "$(value disabled <<<"$BOX")" = "$MAIN_HWND" ]
}
check "win_probe reads the error message box and the disabled main window" read_box

press_ok() {
    probe press --caption "$CAPTION" 1 | grep -qx 'dialog.closed=1' &&
        eventually 10 log_has "accepting=0" && log_has "messagebox=1"
}
check "win_probe press closes the box with OK" press_ok

refused() {
    "$OUT/xdnd_drop" --pid "$DEMO_PID" --name "$CAPTION" "$SPACE_FILE" 2>"$WORK/refused.txt"
    [ $? -eq 2 ] && ! grep -q '^drop=3 ' "$WORK/drop.log"
}
check "a window that no longer accepts files refuses the drop (exit 2)" refused

demo_gone() {  # an exited child stays a zombie until reaped, so kill -0 cannot tell
    local state
    state=$(ps -o stat= -p "$DEMO_PID" 2>/dev/null)
    [ -z "$state" ] || [[ $state == Z* ]]
}
closed() { probe close --caption "$CAPTION" >/dev/null && eventually 10 demo_gone; }
check "win_probe close ends the demo" closed

say "--- demo log"
cat "$WORK/drop.log"
say "prove_tools: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
