"""conv.exe's command-line mode: exactly one argument builds that file and quits,
any other count opens the window; a failing build shows its box and ends."""

import os
import shutil
import subprocess

import pytest
from harness.conv_windows import CAPTION
from harness.options import ROOT, required_option
from harness.records import StandInRecords
from harness.songs import assert_built, assert_untouched, make_read_only_song, make_song
from harness.waiting import eventually
from harness.wine import winpath
from harness.xsession import mapped

# In ARGS @F@ is the path of song.asm, @S@ of "my song.asm", @G@ of other.asm. EXPECT "build:@X@" builds that
# file and quits; "window" builds nothing and opens the window.
CLI_ROWS = [
    ("one argument", "build:@F@", "@F@"),
    ("a quoted path with spaces is one argument", "build:@S@", '"@S@"'),
    ("the same path unquoted is three arguments", "window", "@S@"),
    ("two names", "window", "@F@ @G@"),
    ("a tab between names", "window", "@F@\t@G@"),
    ("no argument", "window", ""),
    ("an empty pair of quotation marks alone", "window", '""'),
    ("an empty pair of quotation marks before a name", "build:@F@", '"" @F@'),
    ("a name followed by a lone quotation mark", "build:@F@", '@F@ "'),
]


@pytest.mark.parametrize("expect, args", [row[1:] for row in CLI_ROWS], ids=[row[0] for row in CLI_ROWS])
def test_command_line(conv, windows_session, case_dir, expect, args):
    files = {"@F@": os.path.join(case_dir, "song.asm"), "@S@": os.path.join(case_dir, "my song.asm"),
             "@G@": os.path.join(case_dir, "other.asm")}
    for path in files.values():
        make_song(path)
    for key, path in files.items():
        args = args.replace(key, winpath(path))
    windows_session.mark()
    building = expect.startswith("build:")
    program = conv.launch(case_dir, 1, args)
    handed = program.report().get("command_line")
    assert handed == program.command_line, "exact command line handed over"

    if building:
        target = files[expect[len("build:"):]]
        assert program.wait() == 0, "exit code"
        assert mapped(windows_session.mark(), "conv.exe", CAPTION), "no map of the main window: it flashes up"
        assert_built(target)
        for path in files.values():
            if path != target:
                assert_untouched(path)
        target_w = winpath(target)
        eventually(lambda: program.records.assert_starts([(target_w, target_w[: -len(".asm")])]), 10,
                   "the assembler's start on the song")
    else:
        program.form(20000)  # the window is up: the command line has been handled
        for path in files.values():
            assert_untouched(path)
        program.assert_nothing_started()
        program.close_window()
        assert program.wait() == 0, "closing the window ends it with exit code 0"


# WHAT the argument names; MESSAGE of the box, which shows the path exactly as given.
CLI_ERROR_ROWS = [
    ("a missing file", "missing", "open"),
    ("a read-only file", "read-only", "create"),
    ("a folder", "folder", "open"),
]


@pytest.mark.parametrize("what, message", [row[1:] for row in CLI_ERROR_ROWS], ids=[row[0] for row in CLI_ERROR_ROWS])
def test_command_line_error(conv, windows_session, case_dir, what, message):
    target = os.path.join(case_dir, "song.asm")
    if what == "read-only":
        make_read_only_song(target)
    elif what == "folder":
        target = os.path.join(case_dir, "songs")
        os.makedirs(target)
    target_w = winpath(target)
    if what == "read-only":  # made so on the Linux side: Wine shows a file without write bits as such
        attributes = windows_session.probe.report("attrib", target_w)
        assert attributes.get("readonly") == "1", "Wine reports chmod a-w as FILE_ATTRIBUTE_READONLY"
    windows_session.mark()
    program = conv.launch(case_dir, 1, target_w)
    program.assert_box(message, target_w)

    windows = windows_session.probe.windows(program.win_pid)
    assert "TForm1" not in windows.visible_classes(), "the main window is visible while the box is up"
    program.assert_nothing_started()  # the box is up: the build has failed

    program.press_ok()
    assert program.wait() == 0, "OK ends it with exit code 0"
    events = windows_session.mark()
    assert not mapped(events, "conv.exe", CAPTION), f"the main window was mapped: {events}"
    program.records.assert_none()
    if what == "read-only":
        assert_untouched(target)


@pytest.mark.parametrize("name", ["-o.asm", "--help.asm", "-odd-name.asm"])
def test_a_name_is_never_an_option(conv, case_dir, name):
    # A relative name, as typed in the song's folder: rewritten under that name, handed to the assembler from
    # the current folder so that neither it nor its output base reads as an option.
    song = os.path.join(case_dir, name)
    make_song(song)
    program = conv.launch(case_dir, 1, name, cwd=case_dir)
    assert program.wait() == 0, "exit code"
    assert_built(song)
    base = ".\\" + name[: -len(".asm")]
    eventually(lambda: program.records.assert_starts([(".\\" + name, base)]), 10, "the assembler's start")
    start = program.records.starts()[0]
    assert start.get("cwd") == winpath(case_dir)
    assert start.get("command_line", "").endswith(f'rasm.exe" ".\\{name}" -o "{base}"'), start


def test_a_name_like_an_option_is_given_as_is_in_the_box(conv, case_dir):
    program = conv.launch(case_dir, 1, "-missing.asm", cwd=case_dir)
    program.assert_box("open", "-missing.asm")
    program.assert_nothing_started()
    program.press_ok()
    assert program.wait() == 0


def test_make_run_with_a_song_leaves_the_assemblers_output(windows_session, case_dir, stand_in, pytestconfig):
    """The README's `make run SONG=...`, without a display, with a copy of the program and the stand-in beside
    it: the song is built, and the assembler, which takes a while, is waited for before the run ends its
    prefix: its output is there."""
    program_dir = os.path.join(case_dir, "program")
    os.makedirs(program_dir)
    shutil.copy(required_option(pytestconfig, "conv_exe"), os.path.join(program_dir, "conv.exe"))
    shutil.copy(stand_in, os.path.join(program_dir, "rasm.exe"))
    song = os.path.join(case_dir, "tune.asm")
    with open(song, "wb") as source:
        source.write(b";!lines 20000\n;!output .bin\n")
    records = StandInRecords(os.path.join(case_dir, "records"))
    environment = {name: value for name, value in os.environ.items() if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    environment.update(ZELQ_RUN_PROGRAM=os.path.join(program_dir, "conv.exe"), ZELQ_RECORD_DIR=records.folder,
                       ZELQ_STAND_IN_SCRIPT="1")
    result = subprocess.run(["make", "--no-print-directory", "-C", ROOT, "run", "SONG=" + song], env=environment,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=600)
    assert result.returncode == 0, result.stdout + result.stderr
    with open(song, "rb") as source:
        assert source.read() == b"org #d500\r\n;!lines 20000\r\n;!output .bin\r\n"
    starts = records.starts()
    assert [start["arg1"] for start in starts] == [winpath(song).encode()]
    assert os.path.exists(os.path.join(case_dir, "tune.bin")), result.stdout + result.stderr
