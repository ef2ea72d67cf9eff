"""zelq-conv on a Wayland desktop: a headless sway the tests start, the window native (Qt's Wayland
plugin, chosen by the program's own display check with only WAYLAND_DISPLAY set), its app id the desktop
entry's, and real drags from a Wayland client of the tests' own, one after the other, built in order."""

import configparser
import os
import subprocess
import urllib.parse

import pytest
from harness import wayland
from harness.songs import assert_built, make_song
from harness.waiting import eventually

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))


@pytest.fixture(scope="module")
def wayland_session(tmp_path_factory):
    missing = wayland.available()
    assert missing is None, f"{missing}: scripts/setup.sh installs what the Wayland tests need"
    session = wayland.WaylandSession(str(tmp_path_factory.mktemp("wayland")))
    yield session
    session.stop()


def desktop_entry_id():
    """What the desktop entry names the program's windows by: the app id a compositor matches to it."""
    path = os.path.join(ROOT, "packaging", "zelq-conv.desktop")
    entry = configparser.ConfigParser(interpolation=None)
    entry.read(path, encoding="utf-8")
    return entry["Desktop Entry"].get("StartupWMClass", os.path.basename(path)[: -len(".desktop")])


def file_uri(path):
    return "file://" + urllib.parse.quote(os.fsencode(path))


def test_native_window_takes_real_drags(conv, wayland_session, host_tools, out_dir):
    songs = [os.path.join(conv.work_dir, name) for name in ("first.asm", "second song.asm")]
    for song in songs:
        make_song(song)
    environment = wayland_session.environment(conv.environment())
    with open(os.path.join(conv.folder, "log"), "wb") as log:
        program = subprocess.Popen([conv.program], cwd=conv.work_dir, env=environment, stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=subprocess.STDOUT)
    try:
        app_id = desktop_entry_id()

        def shown():
            windows = wayland_session.windows()
            assert program.poll() is None, f"zelq-conv ended with {program.returncode}"
            assert app_id in windows, f"no window with app id {app_id!r}: {sorted(windows)}"
            return windows[app_id]

        window = eventually(shown, wayland.LIMIT_SECONDS, "the window on Wayland")
        assert window.get("shell") == "xdg_shell", f"not a native Wayland window: {window.get('shell')}"
        assert window.get("name") == "Zelq song complier"

        # Each onto the middle of the window, its output view; the second after the first has built.
        for count, song in enumerate(songs, start=1):
            source = wayland.DragSource(wayland_session, host_tools.path("wayland_drag"), [file_uri(song)])
            try:
                assert source.drag_onto(app_id) == "finished", source.lines
            finally:
                source.stop()
            conv.records.wait_for(count)
            # Each started on its source with the source's path less ".asm" as the output base.
            conv.records.assert_starts([(os.fsencode(path), os.fsencode(path[: -len(".asm")]))
                                        for path in songs[:count]])
            assert_built(song)
        wayland_session.screenshot(os.path.join(out_dir, "linux-wayland-window.png"))
        subprocess.run(["swaymsg", f"[app_id={app_id}]", "kill"], env=environment, check=True,
                       stdout=subprocess.DEVNULL)
        assert program.wait(timeout=wayland.LIMIT_SECONDS) == 0
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
