"""With Debian's Orca running, as a blind user works: each build's closing line is spoken as the build ends,
wherever the keyboard's focus is, and nothing else of the view is read again; through AT-SPI, the window is a
frame, the label labels the view, an error's link is a link that opens its song, and its red is a text
attribute."""

import os
import shutil
import subprocess
import urllib.parse

import pytest
from harness.accessible_tree import accessible_tree
from harness.conv_linux import RunningConv
from harness.screen_reader import ScreenReader
from harness.waiting import eventually
from harness.xsession import WindowLog, XServer

@pytest.fixture
def users_orca(case_dir):
    """A stand-in for the user's own Orca, running as the tests start theirs: a process named orca."""
    folder = os.path.join(case_dir, "users-orca")
    os.makedirs(folder)
    program = os.path.join(folder, "orca")
    shutil.copy("/bin/sleep", program)
    process = subprocess.Popen([program, "infinity"])
    try:
        yield process
    finally:
        process.kill()
        process.wait(timeout=30)


@pytest.fixture
def reader(case_dir, host_tools, users_orca):
    """Orca on an X server of its own: the accessibility bus it starts is named on that display's root. The
    user's own Orca is left as it was, running."""
    xserver = XServer(os.path.join(case_dir, "x"))
    window_log = WindowLog(host_tools, xserver, os.path.join(case_dir, "x"))
    screen_reader = None
    try:
        screen_reader = ScreenReader(os.path.join(case_dir, "orca"), xserver)
        yield screen_reader, xserver, window_log
    finally:
        if screen_reader is not None:
            screen_reader.stop()
        window_log.stop()
        xserver.stop()
    assert users_orca.poll() is None, "the tests ended the user's own Orca"


def test_orca_speaks_each_builds_end(conv, reader, host_tools):
    screen_reader, xserver, window_log = reader
    songs = conv
    good, bad = songs.song("tune.asm"), songs.song("bad.asm", b";!rasm error 4\n")
    window_log.mark()
    program = RunningConv(conv, xserver, window_log, host_tools, ZELQ_STAND_IN_SCRIPT="1",
                          **screen_reader.program_environment())
    try:
        program.window()
        assert program.drop([os.fsdecode(good), os.fsdecode(bad)]).taken
        closing = ["tune.asm: done, status 0", "bad.asm: FAILED, the assembler ended with status 1"]

        def heard():
            spoken = screen_reader.spoken()
            for line in closing:
                assert any(line in said for said in spoken), f"not said: {line!r}; said: {spoken}"
            return spoken

        spoken = eventually(heard, 60, "Orca to speak both closing lines")
        # The notices only: the view's lines are not read out again with them.
        assert not any("Pre-processing" in said or "Assembling" in said for said in spoken), spoken
        assert program.process.poll() is None
    finally:
        program.stop()


def test_what_is_seen_is_what_a_reader_finds(conv, reader, host_tools):
    screen_reader, xserver, window_log = reader
    songs = conv
    bad = os.fsdecode(songs.song("bad.asm", b";!rasm error 4\n"))
    path, opened = songs.noting_opener()
    window_log.mark()
    program = RunningConv(conv, xserver, window_log, host_tools, ZELQ_STAND_IN_SCRIPT="1", PATH=path,
                          **screen_reader.program_environment())
    try:
        program.window()
        assert program.drop([bad]).taken
        place = bad + ":4"

        def linked():
            nodes = accessible_tree(screen_reader.env, "zelq-conv")
            assert any(node["role"] == "link" and node["name"] == place for node in nodes), nodes
            return nodes

        nodes = eventually(linked, 60, "the error's link")
        frames = [node for node in nodes if node["role"] == "frame"]
        assert [frame["name"] for frame in frames] == ["Zelq song complier"], nodes
        link = next(node for node in nodes if node["role"] == "link")
        assert link["actions"], link
        label = next(node for node in nodes if node["name"] == "File being built")
        view = next(node for node in nodes if node["name"] == "Assembler output")
        assert "label-for" in label["relations"] and "labelled-by" in view["relations"], (label, view)
        # The error line's words as drawn: red on the view's background; the link underlined.
        text = view["text"]
        at = text.index("1 error")
        run = next(run for run in view["runs"] if run["start"] <= at < run["end"])
        red, green, blue = map(int, run["attributes"]["fg-color"].split(","))
        assert red > 2 * green and red > 2 * blue, run
        at = text.index(place)
        run = next(run for run in view["runs"] if run["start"] <= at < run["end"])
        assert run["attributes"].get("underline") == "single", run
        # The reader's "activate" on the link opens the song.
        accessible_tree(screen_reader.env, "zelq-conv", press=place)

        arguments = opened()
        assert [urllib.parse.unquote(urllib.parse.urlparse(argument).path) for argument in arguments] == [bad]
    finally:
        program.stop()


def test_f8_says_each_errors_line_where_it_stands_and_the_wrap(conv, reader, host_tools):
    """F8 through two errors and past the last: each time the error's whole line and "error N of 2", then that
    it went round to the first; each press only once the reader has said the one before."""
    screen_reader, xserver, window_log = reader
    songs = conv
    first, second = songs.song("first.asm", b";!rasm error 4\n"), songs.song("second.asm", b";!rasm error 7\n")
    window_log.mark()
    program = RunningConv(conv, xserver, window_log, host_tools, ZELQ_STAND_IN_SCRIPT="1",
                          **screen_reader.program_environment())
    try:
        window = program.window()
        assert program.drop([os.fsdecode(first), os.fsdecode(second)]).taken

        def said(*words):
            def heard():
                spoken = screen_reader.spoken()
                assert all(any(word in line for line in spoken) for word in words), f"not said: {words}; {spoken}"
                return spoken
            return heard

        eventually(said("first.asm: FAILED", "second.asm: FAILED"), 60, "Orca to speak both builds' ends")
        subprocess.run(["xdotool", "windowfocus", "--sync", str(int(window["id"], 16))], env=xserver.env,
                       check=True, timeout=30)
        for expected in (f"error 1 of 2: [{os.fsdecode(first)}:4]", f"error 2 of 2: [{os.fsdecode(second)}:7]",
                         f"wrapped to the first error; error 1 of 2: [{os.fsdecode(first)}:4]"):
            before = len(screen_reader.spoken())
            subprocess.run(["xdotool", "key", "F8"], env=xserver.env, check=True, timeout=30)

            def told():
                new = screen_reader.spoken()[before:]
                assert any(expected in line for line in new), f"not said: {expected!r}; said: {new}"

            eventually(told, 60, f"Orca to say {expected!r}")
    finally:
        program.stop()
