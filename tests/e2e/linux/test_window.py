"""The real zelq-conv in a private Xvfb, started as a user would, with the stand-in assembler beside it: the
window, drops through the X drag-and-drop protocol, and the error box of a start without a terminal."""

import os
import subprocess

import pytest

from harness.conv_linux import BOX_TITLE, CAPTION, built, read
from harness.xsession import mapped

MISSING = "missing.asm"


def test_window_opens_without_arguments(start, out_dir):
    program = start()
    window = program.window()
    program.assert_no_window(BOX_TITLE)
    # Fixed size: the window manager is told the smallest size is the largest.
    hints = subprocess.run(["xprop", "-id", window["id"], "WM_NORMAL_HINTS"], env=program.xserver.env,
                           capture_output=True, text=True, timeout=30, check=True).stdout
    width, height = window["size"]
    assert f"program specified minimum size: {width} by {height}" in hints
    assert f"program specified maximum size: {width} by {height}" in hints
    (x, y) = window["at"]
    program.xserver.screenshot(os.path.join(out_dir, "linux-window.png"), crop=(width, height, x, y))
    assert program.process.poll() is None


@pytest.mark.parametrize("dropped, built_count", [
    (["a.asm"], 1),
    (["c.asm", "b & a song.asm", "noext"], 3),
    (["a.asm", MISSING, "c.asm"], 1),
    # The URL's percent-encoded bytes, through the toolkit's own XDND, name that very file.
    ([os.fsdecode(b"caf\xe9 \xff.asm")], 1),
], ids=["one file", "three files in order", "failing file in the middle", "name not UTF-8"])
def test_drops(conv, start, dropped, built_count):
    songs = conv
    paths = [os.path.join(songs.work_dir, name) for name in dropped]
    for name in dropped:
        if name != MISSING:
            songs.song(name)
    program = start()
    program.window()
    code, reason = program.drop(paths)
    assert code == 0, f"the drop was not taken: {reason}"
    assert songs.sources_started(built_count) == [os.fsencode(p) for p in paths[:built_count]]
    if built_count < len(paths):
        box = program.window(BOX_TITLE)
        assert read(paths[2]) == b"nop\n", "the items after the failing one are not touched"
        program.press_ok(box)
        # The window stays and takes the next drop.
        code, reason = program.drop([paths[2]])
        assert code == 0, f"the drop after the box was not taken: {reason}"
        assert songs.sources_started(2)[1] == os.fsencode(paths[2])
    for path in paths[:built_count]:
        assert read(path) == built(b"nop\n")
    assert program.process.poll() is None


def test_drop_while_the_box_is_up_is_refused(conv, start):
    songs = conv
    later = songs.song("later.asm")
    program = start()
    program.window()
    assert program.drop([os.path.join(songs.work_dir, MISSING)])[0] == 0
    box = program.window(BOX_TITLE)
    # Refused, or, as Qt's X11 drop site sometimes does while a modal box is up, never answered: not taken
    # either way, which is what the user sees.
    code, reason = program.drop([os.fsdecode(later)], timeout_ms=5000)
    assert code in (2, 3), f"a drop while the error box is up is not taken: {code} {reason}"
    program.press_ok(box)
    assert read(later) == b"nop\n"
    assert songs.wait_for_starts(0) == []


@pytest.mark.parametrize("url, lax_name", [
    (b"file://@SONGS@/a%zz.asm", b"a\xfa.asm"),
    (b"file://@SONGS@/50%off.asm", b"50\xfff.asm"),
    (b"file://far@SONGS@/a.asm", b"a.asm"),
], ids=["bad escape", "percent before letters", "another host"])
def test_a_url_that_does_not_decode_strictly_is_refused(conv, start, url, lax_name):
    # Sent as raw bytes, as a file manager may: beside lies the file a lax decoding would make of the URL.
    songs = conv
    url = url.replace(b"@SONGS@", os.fsencode(songs.work_dir))
    lax = songs.song(lax_name)
    program = start()
    program.window()
    code, reason = program.drop([url], raw=True)
    assert code == 0, f"the drop was not taken: {reason}"
    box = program.window(BOX_TITLE)  # the drop has been handled
    assert read(lax) == b"nop\n"
    assert songs.wait_for_starts(0) == []
    program.press_ok(box)
    assert program.stderr() == b"zelq-conv: Cannot open file " + url + b"\n"
    assert program.process.poll() is None


@pytest.mark.parametrize("terminal", [False, True], ids=["without a terminal", "from a terminal"])
def test_command_line_error_box(start, terminal):
    program = start([MISSING], terminal=terminal)
    line = b"zelq-conv: Cannot open file missing.asm\n"
    if terminal:
        assert program.wait() == 1
        assert not mapped(program.window_log.mark(), "zelq-conv", BOX_TITLE)
    else:
        box = program.window(BOX_TITLE)
        # It ends only when the box is closed.
        assert program.process.poll() is None
        program.press_ok(box)
        assert program.wait() == 1
    assert program.stderr() == line


@pytest.mark.parametrize("arguments, status, built_names", [
    (["a.asm"], 0, ["a.asm"]),
    (["a.asm", "b.asm"], 0, ["a.asm", "b.asm"]),
    (["a.asm", MISSING, "b.asm"], 1, ["a.asm"]),
    (["--help"], 0, []),
    (["--bogus"], 2, []),
], ids=["one file", "several", "failing in the middle", "help", "unknown option"])
def test_command_line_from_a_terminal_shows_no_window(conv, start, window_log, arguments, status, built_names):
    songs = conv
    for name in ("a.asm", "b.asm"):
        songs.song(name)
    program = start(arguments, terminal=True)
    assert program.wait() == status
    assert songs.sources_started(len(built_names)) == [os.fsencode(name) for name in built_names]
    for name in ("a.asm", "b.asm"):
        expected = built(b"nop\n") if name in built_names else b"nop\n"
        assert read(os.path.join(songs.work_dir, name)) == expected
    # Every map the run caused is logged before the mark set after it.
    events = window_log.mark()
    assert not mapped(events, "zelq-conv", CAPTION) and not mapped(events, "zelq-conv", BOX_TITLE), events
