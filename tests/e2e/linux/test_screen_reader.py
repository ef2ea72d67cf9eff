"""With Debian's Orca running, as a blind user works: each build's closing line is spoken as the build ends,
wherever the keyboard's focus is, and nothing else of the view is read again."""

import os

import pytest
from harness.conv_linux import RunningConv
from harness.screen_reader import ScreenReader
from harness.waiting import eventually
from harness.xsession import WindowLog, XServer

@pytest.fixture
def reader(case_dir, host_tools):
    """Orca on an X server of its own: the accessibility bus it starts is named on that display's root."""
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
