"""The real zelq-conv in a private Xvfb, started as a user would, with the stand-in assembler beside it: the
window, drops through the X drag-and-drop protocol, and the error box of a start without a terminal."""

import errno
import os
import subprocess
import urllib.parse

import pytest

from harness.conv_linux import BOX_TITLE, CAPTION, CHOOSER_TITLE, built, read
from harness.drop_table import SHARED_ROWS, rows_of, run_drop_row
from harness.quoting import quoted
from harness.waiting import eventually
from harness.xdnd import REFUSED, UNANSWERED
from harness.xsession import mapped

MISSING = "missing.asm"


def test_window_opens_without_arguments(start, out_dir):
    program = start()
    window = program.window()
    program.assert_no_window(BOX_TITLE)
    # It opens at the size it works at; the designed size is the least the window manager may give it.
    hints = subprocess.run(["xprop", "-id", window["id"], "WM_NORMAL_HINTS"], env=program.xserver.env,
                           capture_output=True, text=True, timeout=30, check=True).stdout
    width, height = window["size"]
    assert f"program specified minimum size: {width // 2} by {height // 6}" in hints, hints
    assert "program specified maximum size" not in hints, hints
    (x, y) = window["at"]
    program.xserver.screenshot(os.path.join(out_dir, "linux-window.png"), crop=(width, height, x, y))
    assert program.process.poll() is None


# NAME, PRESENT, DROPPED, BUILT, BOX (see harness.drop_table): the shared rules, and this window's own.
DROP_ROWS = SHARED_ROWS + [
    ("three names with a space, an ampersand, no extension", [], ["c.asm", "b & a song.asm", "noext"],
     [("c.asm", "c"), ("b & a song.asm", "b & a song"), ("noext", "noext")], None),
    # The URL's percent-encoded bytes, through the toolkit's own XDND, name that very file.
    ("name not UTF-8", [], [os.fsdecode(b"caf\xe9 \xff.asm")],
     [(os.fsdecode(b"caf\xe9 \xff.asm"), os.fsdecode(b"caf\xe9 \xff"))], None),
]


@pytest.mark.parametrize("present, dropped, built, box", rows_of(DROP_ROWS)[0], ids=rows_of(DROP_ROWS)[1])
def test_drops(conv, start, present, dropped, built, box):
    program = start()
    run_drop_row(program, conv.work_dir, present, dropped, built, box)
    assert program.close() == 0, "closing ends it with exit code 0"


def test_drop_while_the_box_is_up_is_refused(conv, start):
    songs = conv
    later = songs.song("later.asm")
    program = start()
    program.window()
    assert program.drop([os.path.join(songs.work_dir, MISSING)]).taken
    box = program.box()
    # Refused, or, as Qt's X11 drop site sometimes does while a modal box is up, never answered: not taken
    # either way, which is what the user sees.
    outcome = program.drop([os.fsdecode(later)], timeout_ms=5000)
    assert outcome.code in (REFUSED, UNANSWERED), f"a drop while the error box is up is not taken: {outcome}"
    program.press_ok(box)
    assert read(later) == b"nop\n"
    program.assert_nothing_started()


def test_window_started_with_standard_error_closed_still_reports_and_builds(conv, start):
    """Nothing the program opens takes the closed descriptor's place (the display connection would): a failed
    drop still shows its box and its entry in the view, and the next drop builds."""
    later = conv.song("later.asm")
    program = start(stderr_closed=True)
    window = program.window()
    assert program.drop([os.path.join(conv.work_dir, MISSING)]).taken
    program.press_ok(program.box())
    missing = os.path.join(conv.work_dir, MISSING)
    assert f"Cannot open file {missing}: No such file or directory" in program.output_text(window)
    assert program.drop([os.fsdecode(later)]).taken
    conv.wait_for_starts(1)
    assert read(later) == built(b"nop\n")
    assert program.process.poll() is None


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
    outcome = program.drop([url], raw=True)
    assert outcome.taken, f"the drop: {outcome}"
    box = program.box()  # the drop has been handled
    assert read(lax) == b"nop\n"
    program.assert_nothing_started()
    program.press_ok(box)
    assert program.stderr() == b"zelq-conv: Cannot open file " + quoted(url) + b": Not the name of a local file\n"
    assert program.process.poll() is None


@pytest.mark.parametrize("arguments, terminal, box, status", [
    ([MISSING], False, False, 1),
    ([MISSING], True, False, 1),
    (["--versionx"], False, False, 2),
    (["--error-box", MISSING], False, True, 1),
    (["--error-box", MISSING], True, True, 1),
], ids=["errors to a file", "from a terminal", "usage error to a file", "desktop option", "desktop option, terminal"])
def test_command_line_error_box_only_for_the_desktop(start, window_log, arguments, terminal, box, status):
    program = start(arguments, terminal=terminal)
    if box:
        shown = program.box()
        # It ends only when the box is closed.
        assert program.process.poll() is None
        program.press_ok(shown)
    # Else it ends by itself, however its standard error is read: nobody has to answer anything.
    assert program.wait() == status
    if not box:
        assert not mapped(window_log.mark(), "zelq-conv", BOX_TITLE)
    first_line = program.stderr().split(b"\n")[0]
    assert first_line == (b"zelq-conv: Cannot open file missing.asm: No such file or directory" if status == 1 else
                          b"zelq-conv: unrecognized option '--versionx'")


def test_window_opens_on_x_when_wayland_cannot(start):
    """WAYLAND_DISPLAY names no compositor: Qt would try Wayland first; the window opens on X."""
    program = start(WAYLAND_DISPLAY="wayland-none")
    program.window()
    assert program.close() == 0


def test_unreachable_display_is_an_error_line(conv):
    for arguments in ([], ["--error-box", MISSING]):
        result = conv.run(arguments, DISPLAY=":97")
        assert result.returncode == 1, result
        assert result.stderr.split(b"\n")[-2:] == [
            b"zelq-conv: cannot open display ':97'" if not arguments else
            b"zelq-conv: Cannot open file missing.asm: No such file or directory", b""]


def test_drop_shows_each_assemblers_output(conv, start, out_dir):
    songs = conv
    scripts = {
        "first.asm": b";!out first: assembling\n;!err first: a warning\n;!out first: 12 bytes\n",
        "second.asm": b";!out second: assembling\n;!err second: error: no such label\n;!exit 1\n",
        "third.asm": b";!out third: assembling\n;!err third: a warning\n;!output .bin\n",
    }
    paths = [os.fsdecode(songs.song(name, content)) for name, content in scripts.items()]
    program = start(ZELQ_STAND_IN_SCRIPT="1")
    window = program.window()
    outcome = program.drop(paths)
    assert outcome.taken, f"the drop: {outcome}"
    songs.sources_started(3)

    def closed():
        text = program.output_text(window)
        assert text.count(": done, status 0") == 2 and text.count(": FAILED") == 1, text
        return text.split("\n")

    lines = eventually(closed, 60, "three closing lines")
    for path, (name, content) in zip(paths, scripts.items()):
        said = [line.split(" ", 1)[1] for line in content.decode().splitlines() if line[2:].split(" ")[0] in ("out", "err")]
        heading = lines.index(f"Building {path}")
        section = lines[heading + 1: heading + 2 + len(said)]
        # Standard output and error are two pipes: each keeps its order, not their mix.
        assert sorted(section[:-1]) == sorted(said), lines
        closing = section[-1]
        assert closing == {
            "first.asm": "first.asm: done, status 0",
            "second.asm": "second.asm: FAILED, the assembler ended with status 1",
            "third.asm": "third.asm: done, status 0, output third.bin",
        }[name], lines
    assert sum(line.startswith("Building ") for line in lines) == 3
    width, height, x, y = program.geometry(window)
    assert (width, height) == window["size"], "the window keeps its size: a file manager's drag finds all of it"
    shot = os.path.join(out_dir, "linux-build-output.png")
    program.xserver.screenshot(shot, crop=(width, height, x, y))
    # The failure is marked in red: such pixels are on the screen.
    reds = subprocess.run(["convert", shot, "-fx", "(r>0.6 && g<0.15 && b<0.15) ? 1 : 0", "-format", "%[fx:mean]",
                           "info:"], capture_output=True, text=True, timeout=60, check=True).stdout
    assert float(reds) > 0, "no red on the window"
    assert program.process.poll() is None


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


def test_assembler_colours_show_as_colours(conv, start, out_dir):
    """The real assembler's output, as the stand-in prints it (SGR colours whatever it writes to, each
    line's reset opening the next, errors on standard output), dropped through XDND: the view shows the
    words in colour, and copies them without an escape byte."""
    songs = conv
    good = os.fsdecode(songs.song("good.asm", b";!rasm\n"))
    bad = os.fsdecode(songs.song("bad.asm", b";!rasm error 4\n"))
    program = start(ZELQ_STAND_IN_SCRIPT="1")
    window = program.window()
    outcome = program.drop([good, bad])
    assert outcome.taken, f"the drop: {outcome}"
    songs.sources_started(2)

    def closed():
        text = program.output_text(window)
        assert "good.asm: done, status 0" in text and "bad.asm: FAILED" in text, text
        return text

    text = eventually(closed, 60, "two closing lines")
    assert "\x1b" not in text and "[0m" not in text and "[32m" not in text, text
    assert f"Pre-processing [{good}]\nAssembling\nWrite binary file {good[:-4]}.bin (3 bytes)\n" in text, text
    assert (f"[{bad}:4] expression [NOWHERE] keyword [NOWHERE] not found in variables, labels or aliases\n"
            "1 error\n") in text, text
    width, height, x, y = program.geometry(window)
    shot = os.path.join(out_dir, "linux-assembler-colours.png")
    program.xserver.screenshot(shot, crop=(width, height, x, y))

    def share(condition):
        return float(subprocess.run(["convert", shot, "-fx", f"({condition}) ? 1 : 0", "-format", "%[fx:mean]",
                                     "info:"], capture_output=True, text=True, timeout=60, check=True).stdout)

    # The error lines in red, the assembler's progress in green: such pixels are on the screen.
    assert share("r>0.5 && g<0.2 && b<0.2") > 0, "no red on the window"
    assert share("g>0.3 && r<0.2 && b<0.2") > 0, "no green on the window"
    assert program.process.poll() is None


def test_an_error_line_opens_its_song_from_the_keyboard(conv, start):
    """The error line's link, reached with the keys a user presses (the caret to the error line, into the
    song's name, Return), opens the song through the desktop: xdg-open, here one that notes what it was
    given."""
    songs = conv
    bad = os.fsdecode(songs.song("bad song.asm", b";!rasm error 4\n"))
    path, opened = songs.noting_opener()
    program = start(ZELQ_STAND_IN_SCRIPT="1", PATH=path)
    window = program.window()
    assert program.drop([bad]).taken
    def closed():
        text = program.output_text(window)
        assert "bad song.asm: FAILED" in text, text

    eventually(closed, 60, "the closing line")
    # From the closing line: up past "1 error" to the error line, to its start, past the "[".
    subprocess.run(["xdotool", "windowfocus", "--sync", str(int(window["id"], 16)), "key", "ctrl+End", "key", "Up",
                    "key", "Up", "key", "Home", "key", "Right", "key", "Return"],
                   env=program.xserver.env, check=True, timeout=30)

    arguments = opened()
    assert len(arguments) == 1 and urllib.parse.urlparse(arguments[0]).scheme == "file", arguments
    assert urllib.parse.unquote(urllib.parse.urlparse(arguments[0]).path) == bad
    assert program.process.poll() is None


def test_dropped_binary_is_no_song(conv, start):
    """A .bin dropped by mistake with its song: the song is built, the binary refused and left as it was,
    the file after it not built."""
    songs = conv
    binary = b"\xc3\x50\xd5\x01\x02\x03\xff"
    song, tune, after = songs.song("tune.asm"), songs.song("tune.bin", binary), songs.song("after.asm")
    program = start()
    program.window()
    assert program.drop([os.fsdecode(song), os.fsdecode(tune), os.fsdecode(after)]).taken
    box = program.box()
    assert program.stderr().decode().endswith(
        f"zelq-conv: Cannot build the file {os.fsdecode(tune)}: it is not text, so it is no song source\n")
    assert read(tune) == binary and read(after) == b"nop\n" and read(song) == built(b"nop\n")
    assert songs.sources_started(1) == [song]
    program.press_ok(box)
    assert program.process.poll() is None


def _keys(program, *keys):
    subprocess.run(["xdotool", "key", *keys], env=program.xserver.env, check=True, timeout=30)


def _focus(program, window):
    """Gives `window` the keyboard's focus, and waits until it has it: a key before would go elsewhere."""
    subprocess.run(["xdotool", "windowfocus", "--sync", str(int(window["id"], 16))], env=program.xserver.env,
                   check=True, timeout=30)


def test_songs_by_keyboard_chooser_and_clipboard(conv, start):
    """Ctrl+O, the path typed, Return: built. Ctrl+V with a text/uri-list of two files on the clipboard: both
    built, in order. While the error box is up, neither builds anything."""
    songs = conv
    chosen, b, a, later, last = (songs.song(name) for name in ("chosen.asm", "b.asm", "a.asm", "later.asm", "last.asm"))
    program = start()
    window = program.window()
    _focus(program, window)
    _keys(program, "ctrl+o")
    chooser = program.window(CHOOSER_TITLE, "dialog")
    _focus(program, chooser)
    subprocess.run(["xdotool", "type", os.fsdecode(chosen)], env=program.xserver.env, check=True,
                   timeout=60)
    _keys(program, "Return")
    assert songs.sources_started(1) == [chosen]
    eventually(lambda: program.assert_no_window(CHOOSER_TITLE), 30, "the chooser to close")

    def copied(paths):
        """The files on the clipboard as a file manager copies them; xclip serves it until replaced."""
        listing = b"".join(b"file://" + urllib.parse.quote_from_bytes(path).encode() + b"\r\n" for path in paths)
        subprocess.run(["xclip", "-selection", "clipboard", "-t", "text/uri-list", "-i"], input=listing,
                       env=program.xserver.env, check=True, timeout=30)

    copied([b, a])
    _focus(program, window)
    _keys(program, "ctrl+v")
    assert songs.sources_started(3) == [chosen, b, a]

    copied([os.path.join(os.fsencode(songs.work_dir), b"missing.asm")])
    _focus(program, window)
    _keys(program, "ctrl+v")
    box = program.box()
    copied([later])
    _keys(program, "ctrl+v", "ctrl+o")  # the box has the keyboard: nothing comes of them
    program.press_ok(box)
    # The next paste is built, and nothing before it: the keys pressed while the box was up came to nothing.
    copied([last])
    _focus(program, window)
    _keys(program, "ctrl+v")
    assert songs.sources_started(4) == [chosen, b, a, last]
    assert read(later) == b"nop\n"
    assert program.process.poll() is None


def _clipboard_text(program, text):
    """Plain text on the clipboard, as a terminal or an editor copies it; xclip serves it until replaced."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(), env=program.xserver.env,
                   check=True, timeout=30)


def test_failures_stay_in_the_view(conv, start, language):
    """A failure is told in the box and kept in the view, where a user who comes back finds it: a dropped
    missing file, pasted text that names no file; pasted text that names a song builds it. In each language,
    the view as copied and standard error wholly in it."""
    songs = conv
    song = os.fsdecode(songs.song("tune.asm"))
    missing = os.path.join(songs.work_dir, MISSING)
    reason = language.reason(errno.ENOENT, songs.environment())
    program = start(**language.environment)
    window = program.window()
    assert program.drop([missing]).taken
    program.press_ok(program.box())
    _clipboard_text(program, "hello world")
    _focus(program, window)
    _keys(program, "ctrl+v")
    program.press_ok(program.box())
    _clipboard_text(program, song + "\n")  # a path copied from a terminal
    _focus(program, window)
    _keys(program, "ctrl+v")
    assert songs.sources_started(1) == [os.fsencode(song)]

    def shown():
        text = program.output_text(window)
        assert language.says("done", "tune.asm") in text, text
        return text.split("\n")

    lines = eventually(shown, 60, "the pasted song's closing line")
    assert lines[:4] == [language.says("failed", missing), language.says("open", missing, reason),
                         language.says("nothing"), language.says("no file")], lines
    assert lines[4] == language.says("building", song), lines
    assert program.stderr().decode().splitlines() == [
        "zelq-conv: " + language.says("open", missing, reason), "zelq-conv: " + language.says("no file")]


def test_no_assembler_is_told_before_the_song_is_touched(conv, start):
    songs = conv
    os.remove(os.path.join(songs.program_dir, "rasm"))
    song = songs.song("tune.asm")
    program = start()
    window = program.window()
    assert program.drop([os.fsdecode(song)]).taken
    program.press_ok(program.box())
    text = program.output_text(window)
    message = (f"Cannot find the assembler: looked for rasm and rasm.exe in {songs.program_dir} and for rasm "
               "in PATH; install rasm, for instance in /usr/local/bin")
    assert text.split("\n")[:2] == ["Nothing was built", message], text
    assert read(song) == b"nop\n"
    program.assert_nothing_started()

