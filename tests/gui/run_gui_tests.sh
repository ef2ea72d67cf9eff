#!/usr/bin/env bash
# End-to-end GUI tests of conv.exe under a private Xvfb and Wine (Linux host, Windows program): command-line
# mode, error boxes, the window, drops through real XDND, and the Japanese code page 932.
#
# Usage: run_gui_tests.sh CONV_EXE WIN_PROBE_EXE RASM_EXE   (CTest's gui_test passes the built programs)
# Prints "ok - NAME" / "FAIL - NAME" per check, then "N passed, N failed"; exits 1 on any failure, 77 when this
# machine cannot run the given programs (32-bit ones without 32-bit Wine).
#
# Uses the Wine prefix out/wineprefix-gui, builds the Linux tools into out/gui-tools/, works in a fresh folder
# under out/gui-test-work/, saves out/gui-screenshot.png, and ends everything it started.
set -u

[ $# -eq 3 ] || { echo "usage: $0 CONV_EXE WIN_PROBE_EXE RASM_EXE" >&2; exit 1; }
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SRC=$ROOT/tests/gui
TOOLS=$ROOT/out/gui-tools
CONV_EXE=$(realpath "$1") PROBE_EXE=$(realpath "$2") RASM_EXE=$(realpath "$3")
CAPTION='Zelq song complier'
passed=0 failed=0 NOTE=''

say() { printf '%s\n' "$*"; }
# ZELQ_GUI_CASES="cli errors window show drop ja" runs only those groups of cases (all when unset).
section() { [ -z "${ZELQ_GUI_CASES:-}" ] || [[ " $ZELQ_GUI_CASES " == *" $1 "* ]]; }
die() { say "run_gui_tests: $*" >&2; exit 1; }

# --- checks -----------------------------------------------------------------------------------------------
# check NAME COMMAND...: one counted check; a failing command leaves its reasons in NOTE.
check() {
    local name=$1
    shift
    NOTE=''
    if "$@"; then
        passed=$((passed + 1))
        say "ok - $name"
    else
        failed=$((failed + 1))
        say "FAIL - $name"
        [ -n "$NOTE" ] && say "#   $NOTE"
    fi
    return 0
}
note() { NOTE+="$*; "; return 1; }
same() { [ "$2" == "$3" ] || note "$1: expected [$2], got [$3]"; }  # same WHAT EXPECTED ACTUAL
# Polls until COMMAND succeeds, at most SECONDS: windows, files and records appear asynchronously.
# NOTE keeps the reasons of the last attempt only.
eventually() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    until NOTE='' && "$@"; do
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.1
    done
}

# --- the Linux tools --------------------------------------------------------------------------------------
build_tool() {  # build_tool NAME: out/gui-tools/NAME from tests/gui/NAME.cpp, when missing or older
    [ "$TOOLS/$1" -nt "$SRC/$1.cpp" ] && return 0
    mkdir -p "$TOOLS" && g++ -std=c++20 -O2 -Wall -Wextra -Werror "$SRC/$1.cpp" -o "$TOOLS/$1" -lX11
}
build_tool xdnd_drop || die "cannot build xdnd_drop"
build_tool x_windows || die "cannot build x_windows"

# --- Wine, X and the work folder --------------------------------------------------------------------------
case "$(file -b "$CONV_EXE")" in
    PE32+*) WINE=/usr/lib/wine/wine64 ;;
    *)
        "$ROOT/scripts/can-run-32bit.sh" || { say "run_gui_tests: this machine runs no 32-bit Wine; skipped"; exit 77; }
        WINE=/usr/lib/wine/wine ;;
esac
export WINELOADER=$WINE WINEPREFIX=$ROOT/out/wineprefix-gui WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8  # Wine maps Linux file names to Windows ones through the locale's character set
unset ZELQ_RECORD_DIR ZELQ_RELEASE_FILE
JA_ENV=(LOCPATH="$ROOT/out/locales" LC_ALL=ja_JP.UTF-8)

XVFB_PID='' WATCH_PID='' CONV_PID='' LAUNCH_JOB=''
cleanup() {
    [ -n "$CONV_PID" ] && kill "$CONV_PID" 2>/dev/null
    [ -n "$LAUNCH_JOB" ] && kill "$LAUNCH_JOB" 2>/dev/null
    /usr/lib/wine/wineserver -k 2>/dev/null  # this prefix's server and its programs only
    [ -n "$WATCH_PID" ] && kill "$WATCH_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# One run at a time: runs share the Wine prefix and the work folder.
mkdir -p "$ROOT/out/gui-test-work"
exec 9>"$ROOT/out/gui-test-work/.lock"
flock -w 200 9 || die "another run holds out/gui-test-work/.lock"
/usr/lib/wine/wineserver -k 2>/dev/null  # a server left by an interrupted run

# Xvfb picks a free display itself and tells its number. Wide enough for an error box that names a long path
# on one line, as Wine lays it out.
Xvfb -displayfd 8 -screen 0 2560x800x24 -nolisten tcp 8>"$ROOT/out/gui-test-work/display" \
    >"$ROOT/out/gui-test-work/xvfb.log" 2>&1 &
XVFB_PID=$!
eventually 10 grep -qs '[0-9]' "$ROOT/out/gui-test-work/display" || die "Xvfb did not start"
DISPLAY=:$(tr -dc 0-9 <"$ROOT/out/gui-test-work/display")
export DISPLAY
eventually 10 xdpyinfo >/dev/null 2>&1 || die "Xvfb $DISPLAY does not answer"

# The prefix maps the window's Japanese font: it stands for a Japanese Windows (see scripts/wine-prefix.sh).
ZELQ_WINEPREFIX=$WINEPREFIX "$ROOT/scripts/wine-prefix.sh" || die "cannot make the Wine prefix $WINEPREFIX"
if [ ! -f "$ROOT/out/locales/ja_JP.UTF-8/LC_CTYPE" ]; then
    mkdir -p "$ROOT/out/locales"
    localedef -i ja_JP -f UTF-8 "$ROOT/out/locales/ja_JP.UTF-8" >/dev/null 2>&1
    [ -f "$ROOT/out/locales/ja_JP.UTF-8/LC_CTYPE" ] ||
        die "cannot build the ja_JP.UTF-8 locale"
fi

rm -rf "$ROOT"/out/gui-test-work/run.*
WORK=$(mktemp -d "$ROOT/out/gui-test-work/run.XXXXXX")
mkdir -p "$WORK/bin"
cp "$CONV_EXE" "$WORK/bin/conv.exe" || die "cannot copy $CONV_EXE"
cp "$RASM_EXE" "$WORK/bin/rasm.exe" || die "cannot copy $RASM_EXE"  # the stand-in, beside the program
cp "$PROBE_EXE" "$WORK/win_probe.exe" || die "cannot copy $PROBE_EXE"
cd "$WORK" || die "no work folder"

/usr/lib/wine/wineserver -p  # one server for the whole run: each program starts faster
# The X log of window maps, for what shows only for a moment; it also plays the window manager's part in
# WM_STATE, which Wine otherwise waits 2 s for whenever a window goes away.
"$TOOLS/x_windows" watch --wm-state --timeout-ms 290000 >"$WORK/x.log" 2>&1 &
WATCH_PID=$!
eventually 10 grep -qx ready "$WORK/x.log" || die "x_windows watch did not start"

# --- helpers ----------------------------------------------------------------------------------------------
winpath() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }  # Wine maps Z: to /
CONV_W=$(winpath "$WORK/bin/conv.exe")
probe() { timeout 60 "$WINE" "$WORK/win_probe.exe" "$@"; }
probe_ja() { timeout 60 env "${JA_ENV[@]}" "$WINE" "$WORK/win_probe.exe" "$@"; }
# get KEY: the first value of KEY in a win_probe report on stdin, unescaped.
get() {
    local v
    v=$(sed -n "s/^$1=//p" | head -n 1)
    printf '%b' "$v"
}
visible_classes() { awk '/^window\.class=/ { c = substr($0, 14) } /^window\.visible=1$/ { print c }'; }

SONG=$'\tld a,1\n\tret\n'
BUILT=$'org #d500\r\n\tld a,1\r\n\tret\r\n'
make_song() { printf '%s' "$SONG" >"$1"; }
is_built() {
    [ "$(cat "$1"; printf x)" == "${BUILT}x" ] ||
        note "$1 is not the rewritten song: $(od -c "$1" | head -n 3 | tr -s ' \n' ' ')"
}
untouched() { [ "$(cat "$1"; printf x)" == "${SONG}x" ] || note "$1 was changed"; }

# Records of the stand-in assembler in DIR, in the order they were started (by the start stamp in their names).
records() {
    local f b
    for f in "$1"/*.record; do
        [ -e "$f" ] || continue
        b=${f##*/} && b=${b#*-}
        printf '%s %s\n' "${b%.record}" "$f"
    done | sort -n | cut -d' ' -f2-
}
record_count() { records "$1" | wc -l; }
REC_CP=CP1252  # the code page the stand-in writes its arguments in
rec() { sed -n "s/^$2=//p" "$1" | iconv -f "$REC_CP" -t UTF-8; }  # rec FILE KEY
# has_records DIR "PATH1|BASE1" ...: exactly these assembler starts, in order, each "PATH -o BASE".
has_records() {
    local dir=$1 i=0 f
    shift
    local want=("$@") got=()
    mapfile -t got < <(records "$dir")
    same "assembler starts" "${#want[@]}" "${#got[@]}" || return 1
    for f in "${got[@]}"; do
        same "argc" 4 "$(rec "$f" argc)" && same "arg1" "${want[i]%|*}" "$(rec "$f" arg1)" &&
            same "arg2" "-o" "$(rec "$f" arg2)" && same "arg3" "${want[i]#*|}" "$(rec "$f" arg3)" || return 1
        i=$((i + 1))
    done
}
no_records() { same "assembler starts in $1" 0 "$(record_count "$1")"; }

# The X log between marks: a mark set now comes after every map that happened before it.
MARK=0 XEVENTS=''
x_mark() {
    MARK=$((MARK + 1))
    xprop -root -f ZELQ_GUI_MARK 8s -set ZELQ_GUI_MARK "$MARK"
    eventually 10 grep -qx "mark $MARK" "$WORK/x.log" || { XEVENTS=''; return 1; }
    XEVENTS=$(awk -v from="mark $((MARK - 1))" -v to="mark $MARK" \
        '$0 == to { exit } on { print } $0 == from { on = 1 }' "$WORK/x.log")
}
form_mapped() { grep -q "^map .* class=conv.exe name=$CAPTION\$" <<<"$XEVENTS"; }

gone() {  # gone PID: the child process ended (an ended child stays a zombie until reaped)
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null)
    [ -z "$state" ] || [[ $state == Z* ]]
}
# finish JOB SECONDS: waits for a background job to end; its exit status in FINISHED.
finish() {
    FINISHED=''
    eventually "$2" gone "$1" || return 1
    wait "$1"
    FINISHED=$?
}

# launch DIR SHOWCMD SECONDS ARGS [ENV...]: starts conv.exe with the exact command line "CONV" ARGS through
# win_probe, which ends it by force after SECONDS; its report goes to DIR/launch.txt, its Windows pid to WIN_PID.
launch() {
    local dir=$1 show=$2 seconds=$3 args=$4
    shift 4
    env ZELQ_RECORD_DIR="$(winpath "$dir/records")" "$@" timeout $((seconds + 30)) "$WINE" "$WORK/win_probe.exe" \
        launch "$show" $((seconds * 1000)) "\"$CONV_W\" $args" >"$dir/launch.txt" 2>&1 &
    LAUNCH_JOB=$!
    eventually 30 grep -qs '^pid=' "$dir/launch.txt" || { WIN_PID=''; return 1; }
    WIN_PID=$(get pid <"$dir/launch.txt")
}
# launched_end DIR: waits for the launched program to end; LAUNCH_EXIT is its exit code.
launched_end() {
    LAUNCH_EXIT=''
    finish "$LAUNCH_JOB" 100 || { note "win_probe launch did not end"; return 1; }
    LAUNCH_JOB=''
    LAUNCH_EXIT=$(get exit_code <"$1/launch.txt")
    [ -n "$LAUNCH_EXIT" ] || note "the program did not end in time: $(tr '\n' ' ' <"$1/launch.txt")"
}
# Ends a launched program that a failed case left running.
launch_cleanup() {
    if [ -n "$LAUNCH_JOB" ]; then
        [ -n "$WIN_PID" ] && probe kill "$WIN_PID" >/dev/null 2>&1
        finish "$LAUNCH_JOB" 20 || kill "$LAUNCH_JOB" 2>/dev/null
        LAUNCH_JOB=''
    fi
}

# start_conv DIR [ENV...]: conv.exe with no argument, from Linux; CONV_PID is the Linux pid (xdnd_drop finds
# its window by it), WIN_PID the Windows pid, FORM the main window's report.
start_conv() {
    local dir=$1
    shift
    mkdir -p "$dir/records"
    env ZELQ_RECORD_DIR="$(winpath "$dir/records")" "$@" "$WINE" "$WORK/bin/conv.exe" >"$dir/conv.log" 2>&1 &
    CONV_PID=$!
    FORM=$(probe wait-window --caption "$CAPTION" TForm1 30000) || { WIN_PID=''; return 1; }
    WIN_PID=$(get pid <<<"$FORM")
}
form_report() { FORM=$(probe wait-window "$WIN_PID" TForm1 10000); }
label_is() { form_report && same "label" "$1" "$(get child.text <<<"$FORM")"; }
window_usable() {  # the main window is there and takes input
    form_report && same "main window visible" 1 "$(get window.visible <<<"$FORM")" &&
        same "main window enabled" 1 "$(get window.enabled <<<"$FORM")"
}
# stop_conv: closes the window as a user would; the program must end with exit code 0.
stop_conv() {
    probe close "$WIN_PID" >/dev/null || note "nothing to close"
    if ! finish "$CONV_PID" 20; then
        kill "$CONV_PID" 2>/dev/null
        CONV_PID=''
        note "the program did not end after its window was closed"
        return 1
    fi
    CONV_PID=''
    same "exit code" 0 "$FINISHED"
}
drop() { "$TOOLS/xdnd_drop" --pid "$CONV_PID" --name "$CAPTION" --timeout-ms 20000 "$@" >/dev/null; }

BOX=''
box_is() {  # box_is TEXT: the error box the program shows
    BOX=$(probe messagebox "$WIN_PID" 20000) || { note "no message box"; return 1; }
    same "box text" "$1" "$(get dialog.text <<<"$BOX")" && same "box caption" conv "$(get dialog.caption <<<"$BOX")" &&
        same "box icon" hand "$(get dialog.icon.kind <<<"$BOX")" &&
        same "box buttons" "1 OK" "$(sed -n 's/^button=//p; s/^button.text=//p' <<<"$BOX" | paste -sd' ')"
}
press_ok() { probe press "$WIN_PID" 1 | grep -qx 'dialog.closed=1' || note "the box did not close on OK"; }

OPEN_ERROR() { printf 'ファイル %s は開けません.' "$1"; }
CREATE_ERROR() { printf 'ファイル %s を作成できません.' "$1"; }

# --- command-line mode ------------------------------------------------------------------------------------
# Each row: NAME | EXPECT | ARGS. In ARGS @F@ is the path of song.asm, @S@ of "my song.asm", @G@ of other.asm.
# EXPECT build:@X@ builds that file and quits; window builds nothing and opens the window.
CLI_ROWS=(
    'one argument|build:@F@|@F@'
    'a quoted path with spaces is one argument|build:@S@|"@S@"'
    'the same path unquoted is three arguments|window|@S@'
    'two names|window|@F@ @G@'
    $'a tab between names|window|@F@\t@G@'
    'no argument|window|'
    'an empty pair of quotation marks alone|window|""'
    'an empty pair of quotation marks before a name|build:@F@|"" @F@'
    'a name followed by a lone quotation mark|build:@F@|@F@ "'
)
cli_row() {
    local name=$1 expect=$2 args=$3 dir=$4
    local f=$dir/song.asm s="$dir/my song.asm" g=$dir/other.asm
    mkdir -p "$dir/records" && make_song "$f" && make_song "$s" && make_song "$g"
    local F S G
    F=$(winpath "$f") S=$(winpath "$s") G=$(winpath "$g")
    args=${args//@F@/$F} && args=${args//@S@/$S} && args=${args//@G@/$G}
    x_mark
    local seconds=60  # time to look at the window and close it
    [[ $expect == build:* ]] && seconds=20  # it ends by itself
    if ! launch "$dir" 1 "$seconds" "$args"; then
        check "command line: $name: starts" note "win_probe launch did not start it: $(cat "$dir/launch.txt")"
        launch_cleanup
        return
    fi
    check "command line: $name: exact command line handed over" \
        same "command line" "\"$CONV_W\" $args" "$(get command_line <"$dir/launch.txt")"
    if [[ $expect == build:* ]]; then
        local target=${expect#build:}
        target=${target//@F@/$f} && target=${target//@S@/$s}
        built_alone() {
            local x
            is_built "$target" || return 1
            for x in "$f" "$s" "$g"; do [ "$x" == "$target" ] || untouched "$x" || return 1; done
        }
        ended_by_itself() {
            launched_end "$dir" && same "exit code" 0 "$LAUNCH_EXIT" && x_mark &&
                { form_mapped || note "no map of the main window in: $XEVENTS"; }
        }
        local tw
        tw=$(winpath "$target")
        check "command line: $name: window flashed up, the program ended by itself with exit code 0" ended_by_itself
        check "command line: $name: builds ${target##*/}" built_alone
        check "command line: $name: one assembler start with path, -o, base" \
            eventually 10 has_records "$dir/records" "$tw|${tw%.asm}"
    else
        opened() {
            local form
            form=$(probe wait-window "$WIN_PID" TForm1 20000) || { note "no visible main window"; return 1; }
            untouched "$f" && untouched "$s" && untouched "$g" && no_records "$dir/records"
        }
        closed() { probe close "$WIN_PID" >/dev/null && launched_end "$dir" && same "exit code" 0 "$LAUNCH_EXIT"; }
        check "command line: $name: window stays open, nothing built" opened
        check "command line: $name: closing the window ends it with exit code 0" closed
    fi
    launch_cleanup
}
section cli && n=0 && for row in "${CLI_ROWS[@]}"; do
    IFS='|' read -r name expect args <<<"$row"
    n=$((n + 1))
    cli_row "$name" "$expect" "$args" "$WORK/cli-$n"
done

# --- errors in command-line mode --------------------------------------------------------------------------
# Each row: NAME | WHAT THE ARGUMENT NAMES | MESSAGE. The box shows the path exactly as given.
CLI_ERROR_ROWS=(
    'a missing file|missing|open'
    'a read-only file|read-only|create'
    'a folder|folder|open'
)
cli_error_row() {
    local name=$1 what=$2 message=$3 dir=$4
    local target=$dir/song.asm
    mkdir -p "$dir/records"
    case $what in
        read-only) make_song "$target" && chmod a-w "$target" ;;
        folder) target=$dir/songs && mkdir -p "$target" ;;
    esac
    local tw
    tw=$(winpath "$target")
    if [ "$what" == read-only ]; then  # made so on the Linux side: Wine shows a file without write bits as such
        check "command line error: $name: Wine reports chmod a-w as FILE_ATTRIBUTE_READONLY" \
            same "readonly" 1 "$(probe attrib "$tw" | get readonly)"
    fi
    x_mark
    if ! launch "$dir" 1 60 "$tw"; then
        check "command line error: $name: starts" note "not started"
        launch_cleanup
        return
    fi
    local text
    if [ "$message" == open ]; then text=$(OPEN_ERROR "$tw"); else text=$(CREATE_ERROR "$tw"); fi
    check "command line error: $name: one error box \"$text\", caption conv, stop icon, OK" box_is "$text"
    hidden_while_box() {
        local windows
        windows=$(probe windows "$WIN_PID" 2>&1) || note "win_probe windows: $windows"
        ! visible_classes <<<"$windows" | grep -qx TForm1 || note "the main window is visible"
    }
    check "command line error: $name: the main window is not shown while the box is up" hidden_while_box
    after_ok() {
        press_ok && launched_end "$dir" && same "exit code" 0 "$LAUNCH_EXIT" && x_mark &&
            { ! form_mapped || note "the main window was mapped: $XEVENTS"; }
    }
    check "command line error: $name: OK ends it with exit code 0, the window never shown" after_ok
    nothing_built() {
        no_records "$dir/records" || return 1
        [ "$what" != read-only ] || untouched "$target"
    }
    check "command line error: $name: nothing built" nothing_built
    launch_cleanup
}
section errors && n=0 && for row in "${CLI_ERROR_ROWS[@]}"; do
    IFS='|' read -r name what message <<<"$row"
    n=$((n + 1))
    cli_error_row "$name" "$what" "$message" "$WORK/cli-error-$n"
done

# --- the window -------------------------------------------------------------------------------------------
mul_div() { echo $((($1 * $2 + $3 / 2) / $3)); }  # MulDiv for positive numbers
window_case() {
    local dir=$WORK/window
    start_conv "$dir" || { check "window: opens" note "no main window"; return; }
    local form=$FORM app
    app=$(probe wait-window "$WIN_PID" TApplication 10000)
    local font height
    font=$(probe text-height 'ＭＳ Ｐゴシック' -12 128)
    if [ "$(get logpixelsy <<<"$font")" != 96 ]; then
        font=$(probe text-height 'ＭＳ Ｐゴシック' "$(( -(12 * $(get logpixelsy <<<"$font") + 48) / 96 ))" 128)
    fi
    height=$(get text.height <<<"$font")
    say "# window font: $(get face <<<"$font"), height of \"0\": $height, label: $(get child.rect <<<"$form")"
    local rect client
    rect=$(get window.rect <<<"$form") client=$(get window.client <<<"$form")
    local style=$(($(get window.style <<<"$form"))) exstyle=$(($(get window.exstyle <<<"$form")))
    check "window: caption \"$CAPTION\"" same caption "$CAPTION" "$(get window.caption <<<"$form")"
    check "window: label \"Drag asm file to here.\"" same label "Drag asm file to here." "$(get child.text <<<"$form")"
    label_measured() {
        local r
        r=$(get child.rect <<<"$form")
        IFS=, read -r l t _ b <<<"$r"
        same "label height (the text height the window measured)" "$height" "$((b - t))" &&
            same "label place" "$(mul_div 8 "$height" 12),$(mul_div 8 "$height" 12)" "$l,$t"
    }
    check "window: the label has the text height of the window font, placed at 8,8 scaled" label_measured
    check "window: client size 255x59 scaled by text height $height / 12" \
        same "client size" "$(mul_div 255 "$height" 12),$(mul_div 59 "$height" 12)" "$client"
    check "window: position 217,239" same "window position" "217,239" "${rect%,*,*}"
    styled() {
        (((style & 0x00C00000) == 0x00C00000)) || note "no caption"
        ((style & 0x00080000)) || note "no system menu"
        ! ((style & 0x00040000)) || note "WS_THICKFRAME: the border can be resized"
        ! ((style & 0x00010000)) || note "WS_MAXIMIZEBOX"
        ((style & 0x00020000)) || note "no WS_MINIMIZEBOX"
        ((exstyle & 0x10)) || note "no WS_EX_ACCEPTFILES"
        [ -z "$NOTE" ]
    }
    check "window: fixed border, minimise but no maximise button, accepts files" styled
    owned() {
        same "owner" "$(get window <<<"$app")" "$(get window.owner <<<"$form")" &&
            same "application window caption" conv "$(get window.caption <<<"$app")" &&
            same "application window visible" 1 "$(get window.visible <<<"$app")"
    }
    check "window: owned by the TApplication window, caption conv" owned
    taskbar() {  # what a taskbar lists: mapped windows of the process, not transient, not skipping the taskbar
        local list entries form_x
        list=$("$TOOLS/x_windows" list | grep " pid=$CONV_PID ")
        entries=$(grep ' mapped=1 transient_for=0x0 skip_taskbar=0 ' <<<"$list" | sed 's/.* name=//')
        form_x=$(grep " name=$CAPTION\$" <<<"$list")
        { same "taskbar entries" conv "$entries" && [[ $form_x == *" skip_taskbar=1 "* ]]; } ||
            note "X windows: $list"
    }
    check "window: the taskbar shows one entry, \"conv\"" taskbar
    # The screenshot: the window as Wine draws it, frame included.
    IFS=, read -r l t r b <<<"$rect"
    shot() {
        import -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage "$ROOT/out/gui-screenshot.png" 2>/dev/null &&
            [ -s "$ROOT/out/gui-screenshot.png" ]
    }
    check "window: screenshot saved to out/gui-screenshot.png" shot
    check "window: closing it ends the program with exit code 0" stop_conv
}
section window && window_case

# Each row: SHOWCMD | NAME | CHECK | MAPPED. CHECK runs on the reports FORM of the main window and APP of the
# application window; MAPPED tells whether the main window ever reaches the screen (1) or never does (0).
window_of() { awk -v cls="$1" '/^window=/ { if (hit) exit; block = "" } { block = block $0 "\n" }
    $0 == "window.class=" cls { hit = 1 } END { if (hit) printf "%s", block }'; }
shown_normal() { same visible 1 "$(get window.visible <<<"$FORM")" && same zoomed 0 "$(get window.zoomed <<<"$FORM")"; }
shown_maximised() {
    same visible 1 "$(get window.visible <<<"$FORM")" && same zoomed 1 "$(get window.zoomed <<<"$FORM")"
}
shown_minimised() {
    same "application window iconic" 1 "$(get window.iconic <<<"$APP")" &&
        same "main window visible" 0 "$(get window.visible <<<"$FORM")"
}
SHOW_ROWS=(
    '1|normal (1) opens the window, not maximised|shown_normal|1'
    '3|maximised (3) opens the window maximised|shown_maximised|1'
    '7|minimised without activation (7) minimises the application, the window hidden|shown_minimised|0'
)
show_row() {
    local show=$1 name=$2 verdict=$3 mapped=$4 dir=$5
    mkdir -p "$dir/records"
    x_mark
    launch "$dir" "$show" 60 "" || { check "show command: $name: starts" note "not started"; launch_cleanup; return; }
    settled() {  # the state the show command leads to, once the windows are there
        local all
        all=$(probe windows "$WIN_PID") || return 1
        APP=$(window_of TApplication <<<"$all") FORM=$(window_of TForm1 <<<"$all")
        [ -n "$APP" ] && [ -n "$FORM" ] && "$verdict"
    }
    shown() { eventually 20 settled || { [ -n "$NOTE" ] || note "no windows"; return 1; }; }
    check "show command: $name" shown
    closed() {
        probe close "$WIN_PID" >/dev/null && launched_end "$dir" && same "exit code" 0 "$LAUNCH_EXIT" && x_mark &&
            same "main window mapped" "$mapped" "$(form_mapped && echo 1 || echo 0)"
    }
    local seen='the window was on screen'
    ((mapped)) || seen='the window was never on screen'
    check "show command: $name: closing ends it with exit code 0; $seen" closed
    launch_cleanup
}
section show && n=0 && for row in "${SHOW_ROWS[@]}"; do
    IFS='|' read -r show name verdict mapped <<<"$row"
    n=$((n + 1))
    show_row "$show" "$name" "$verdict" "$mapped" "$WORK/show-$n"
done

# --- drops through XDND -----------------------------------------------------------------------------------
# Each row: NAME | PRESENT | DROPPED | BUILT | BOX, lists separated by commas. PRESENT are made but not dropped.
# Items are paths in the case's folder: "x/" a folder, "!x" a read-only song, any other a song. BUILT lists the
# items built, in the order their assemblers start ("-": none); every other song must stay untouched. BOX is "-",
# or open:ITEM or create:ITEM for the error box naming that item, or open:* for an open error box with whatever
# path it shows. The label shows the last path dropped or, after an error, the path in the box.
LONG_NAME=$(printf 'l%.0s' {1..120})/$(printf 'm%.0s' {1..120}).asm
DROP_ROWS=(
    'one file||a.asm|a.asm|-'
    'three files, built in order||a.asm,b.asm,c.asm|a.asm,b.asm,c.asm|-'
    'a read-only file in the middle||a.asm,!b.asm,c.asm|a.asm|create:b.asm'
    'a folder||songs/|-|open:songs'
    'a name without extension||tune|tune|-'
    'a path with spaces||my songs/my song.asm|my songs/my song.asm|-'
    # Fetched whole, not cut at 260 bytes: the ANSI file calls refuse so long a path, named in full.
    "a name longer than 260 bytes||$LONG_NAME|-|open:$LONG_NAME"
)
JA_DROP_ROWS=(
    'a folder named ソ (Shift-JIS 0x83 0x5C)||ソ/song.asm|ソ/song.asm|-'
    'a name without extension ending in ソ||ソ/曲ソ|ソ/曲ソ|-'
    'café.asm beside its look-alike cafe.asm|cafe.asm|café.asm|-|open:*'
)
item_path() { local p=${1#!}; printf '%s' "${p%/}"; }  # the item's path in the case folder
base_of() {  # the path without its extension, as the output base
    local last=${1##*\\}
    if [[ $last == *.* ]]; then printf '%s' "${1%.*}"; else printf '%s' "$1"; fi
}
make_item() {  # make_item DIR ITEM
    local p
    p=$1/$(item_path "$2")
    mkdir -p "$(dirname "$p")"
    case $2 in
        */) mkdir -p "$p" ;;
        !*) make_song "$p" && chmod a-w "$p" ;;
        *) make_song "$p" ;;
    esac
}
drop_row() {  # drop_row PHASE NAME PRESENT DROPPED BUILT BOX DIR ENV...
    local phase=$1 name=$2 present=$3 dropped=$4 built=$5 box=$6 dir=$7
    shift 7
    local item items=() paths=() want=() songs=()
    mkdir -p "$dir"
    IFS=, read -ra items <<<"$present,$dropped"
    for item in "${items[@]}"; do
        [ -n "$item" ] || continue
        make_item "$dir" "$item"
        [[ $item == */ ]] || songs+=("$dir/$(item_path "$item")")
    done
    IFS=, read -ra items <<<"$dropped"
    for item in "${items[@]}"; do paths+=("$dir/$(item_path "$item")"); done
    [ "$built" == - ] && built=''
    IFS=, read -ra items <<<"$built"
    local w
    for item in "${items[@]}"; do
        w=$(winpath "$dir/$item")
        want+=("$w|$(base_of "$w")")
    done
    local label
    label=$(winpath "${paths[-1]}")
    start_conv "$dir" "$@" || { check "$phase: $name: the window opens" note "no main window"; return; }
    dropped_ok() { drop "${paths[@]}" || note "xdnd_drop failed"; }
    check "$phase: $name: dropped" dropped_ok
    if [ "$box" != - ]; then
        local kind=${box%%:*} target=${box#*:} text=''
        [ "$target" == '*' ] || label=$(winpath "$dir/$target")
        if [ "$target" == '*' ]; then
            seen_box() {
                BOX=$(probe messagebox "$WIN_PID" 20000) || { note "no message box"; return 1; }
                text=$(get dialog.text <<<"$BOX")
                label=${text#ファイル } && label=${label% は開けません.}
                [[ $text == "ファイル "*" は開けません." ]] || note "box text [$text]"
                same "box caption" conv "$(get dialog.caption <<<"$BOX")" &&
                    same "box icon" hand "$(get dialog.icon.kind <<<"$BOX")"
            }
            check "$phase: $name: open error box" seen_box
            say "# the box reads: $text"
        else
            if [ "$kind" == open ]; then text=$(OPEN_ERROR "$label"); else text=$(CREATE_ERROR "$label"); fi
            check "$phase: $name: error box \"$text\"" box_is "$text"
        fi
    fi
    builds() {
        local x
        for x in "${items[@]}"; do is_built "$dir/$x" || return 1; done
        has_records "$dir/records" "${want[@]}"
    }
    check "$phase: $name: builds ${built:-nothing}" eventually 15 builds
    check "$phase: $name: the label shows $label" eventually 10 label_is "$label"
    if [ "$box" != - ]; then
        after_ok() { press_ok && eventually 10 window_usable; }
        check "$phase: $name: after OK the window stays open and usable" after_ok
    fi
    rest_untouched() {
        local x b skip
        for x in "${songs[@]}"; do
            skip=''
            for b in "${items[@]}"; do [ "$x" == "$dir/$b" ] && skip=1; done
            [ -n "$skip" ] || untouched "$x" || return 1
        done
        builds  # and nothing started for them
    }
    check "$phase: $name: every other file untouched" rest_untouched
    check "$phase: $name: closing ends it with exit code 0" stop_conv
}
section drop && n=0 && for row in "${DROP_ROWS[@]}"; do
    IFS='|' read -r name present dropped built box <<<"$row"
    n=$((n + 1))
    drop_row drop "$name" "$present" "$dropped" "$built" "$box" "$WORK/drop-$n"
done

# A failing drop (a read-only file), a drop while its box is up, then a drop after it: the window goes on.
after_error_case() {
    local dir=$WORK/drop-after-error
    mkdir -p "$dir" && make_song "$dir/locked.asm" && chmod a-w "$dir/locked.asm" && make_song "$dir/x.asm" &&
        make_song "$dir/y.asm"
    start_conv "$dir" || { check "drop after an error: the window opens" note "no main window"; return; }
    drop "$dir/locked.asm"
    check "drop after an error: the read-only file's box is up" box_is "$(CREATE_ERROR "$(winpath "$dir/locked.asm")")"
    drop "$dir/x.asm"  # Wine takes it although the window is disabled; the program must not build it
    press_ok
    local y
    y=$(winpath "$dir/y.asm")
    second() { drop "$dir/y.asm" && eventually 15 has_records "$dir/records" "$y|${y%.asm}" && is_built "$dir/y.asm"; }
    check "drop after an error: the window stays open and takes the next drop" second
    check "drop after an error: the drop made while the box was up built nothing" untouched "$dir/x.asm"
    check "drop after an error: the read-only file untouched" untouched "$dir/locked.asm"
    check "drop after an error: closing ends it with exit code 0" stop_conv
}
section drop && after_error_case

# Assemblers that keep running (the stand-in waits for the release file) do not hold up the next drop.
running_case() {
    local dir=$WORK/drop-running
    mkdir -p "$dir" && make_song "$dir/a.asm" && make_song "$dir/b.asm"
    start_conv "$dir" ZELQ_RELEASE_FILE="$(winpath "$dir/release")" ||
        { check "drop while assemblers run: the window opens" note "no main window"; return; }
    local a b
    a=$(winpath "$dir/a.asm") b=$(winpath "$dir/b.asm")
    first() { drop "$dir/a.asm" && eventually 15 has_records "$dir/records" "$a|${a%.asm}"; }
    check "drop while assemblers run: the first drop starts its assembler" first
    unfinished() { ! compgen -G "$dir/records/*.finished" >/dev/null || note "an assembler finished unreleased"; }
    second() {
        drop "$dir/b.asm" && eventually 15 has_records "$dir/records" "$a|${a%.asm}" "$b|${b%.asm}" && unfinished
    }
    check "drop while assemblers run: the next drop starts its assembler while the first still runs" second
    : >"$dir/release"
    finished() { [ "$(compgen -G "$dir/records/*.finished" | wc -l)" -eq 2 ]; }
    check "drop while assemblers run: both finish once released" eventually 15 finished
    check "drop while assemblers run: closing ends it with exit code 0" stop_conv
}
section drop && running_case

# --- code page 932 ----------------------------------------------------------------------------------------
if section ja; then
    check "code page 932: Wine's ANSI code page under ja_JP.UTF-8 is 932" \
        same "ANSI code page" 932 "$(probe_ja acp | get acp)"
    REC_CP=CP932
    n=0
    for row in "${JA_DROP_ROWS[@]}"; do
        IFS='|' read -r name present dropped built box <<<"$row"
        n=$((n + 1))
        drop_row "code page 932" "$name" "$present" "$dropped" "$built" "$box" "$WORK/ja-$n" "${JA_ENV[@]}"
    done
    # The command line under code page 932. Each row: NAME | EXPECT | ARGS, with @J@ the path of ソ/song.asm and
    # @C@ the path of café.asm (cafe.asm beside it); EXPECT build:@J@, or open for an open error box.
    JA_CLI_ROWS=(
        'a quoted path in a folder named ソ|build:@J@|"@J@"'
        'café.asm beside its look-alike cafe.asm|open|@C@'
    )
    ja_cli_row() {
        local name=$1 expect=$2 args=$3 dir=$4
        mkdir -p "$dir/records" "$dir/ソ" && make_song "$dir/ソ/song.asm" && make_song "$dir/café.asm" &&
            make_song "$dir/cafe.asm"
        local J C
        J=$(winpath "$dir/ソ/song.asm") C=$(winpath "$dir/café.asm")
        args=${args//@J@/$J} && args=${args//@C@/$C}
        x_mark
        launch "$dir" 1 30 "$args" "${JA_ENV[@]}" ||
            { check "code page 932 command line: $name: starts" note "not started"; launch_cleanup; return; }
        if [ "$expect" == build:@J@ ]; then
            built_and_ended() {
                launched_end "$dir" && same "exit code" 0 "$LAUNCH_EXIT" && x_mark &&
                    { form_mapped || note "no map of the main window"; } && is_built "$dir/ソ/song.asm" &&
                    untouched "$dir/café.asm" && untouched "$dir/cafe.asm"
            }
            check "code page 932 command line: $name: builds it and ends by itself with exit code 0" built_and_ended
            check "code page 932 command line: $name: one assembler start with path, -o, base" \
                eventually 10 has_records "$dir/records" "$J|${J%.asm}"
        else
            local text=''
            refused() {
                BOX=$(probe messagebox "$WIN_PID" 20000) || { note "no message box"; return 1; }
                text=$(get dialog.text <<<"$BOX")
                [[ $text == "ファイル "*" は開けません." ]] || note "box text [$text]"
                same "box caption" conv "$(get dialog.caption <<<"$BOX")" && press_ok && launched_end "$dir" &&
                    same "exit code" 0 "$LAUNCH_EXIT" && untouched "$dir/café.asm" && untouched "$dir/cafe.asm" &&
                    no_records "$dir/records"
            }
            check "code page 932 command line: $name: open error box, OK ends it with 0, neither file built" refused
            say "# the box reads: $text"
        fi
        launch_cleanup
    }
    n=0
    for row in "${JA_CLI_ROWS[@]}"; do
        IFS='|' read -r name expect args <<<"$row"
        n=$((n + 1))
        ja_cli_row "$name" "$expect" "$args" "$WORK/ja-cli-$n"
    done
    REC_CP=CP1252
fi

# --- summary ----------------------------------------------------------------------------------------------
say "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
