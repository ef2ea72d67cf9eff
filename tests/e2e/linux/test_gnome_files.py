"""Drags from GNOME Files (GTK 4, on X11) land on the whole window, the second of a session too: GNOME Files
keeps the size a drop target had when it first saw it, so a window that grew after its first build took a
later drag only where it had been before. The window keeps its size, and a drag onto the output view after
a first build builds the song."""

import os
import subprocess

import pytest
from harness import gnome_files
from harness.songs import assert_built, make_song


@pytest.fixture
def files_from(xserver, host_tools, case_dir):
    """files_from(folder): GNOME Files open on `folder`, ended after the test."""
    missing = gnome_files.available()
    assert missing is None, f"{missing}: scripts/setup.sh installs what the GNOME Files test needs"
    opened = []

    def opening(folder):
        opened.append(gnome_files.GnomeFiles(xserver, host_tools, folder, os.path.join(case_dir, "home")))
        return opened[-1]

    yield opening
    for files in opened:
        files.stop()


def test_the_second_drag_onto_the_output_view_builds(start, conv, files_from, xserver, case_dir, out_dir):
    songs = [os.path.join(conv.work_dir, name) for name in ("first.asm", "second.asm")]
    bases = [os.path.join(conv.work_dir, name) for name in ("first", "second")]
    for song in songs:
        make_song(song)
    running = start()
    window = running.wait_window()
    files = files_from(conv.work_dir)
    # Beside GNOME Files, as a user puts the two side by side (there is no window manager to place them).
    files_width, _, files_x, _ = files.geometry()
    subprocess.run(["xdotool", "windowmove", "--sync", str(int(window["id"], 16)), str(files_x + files_width + 40),
                    "100"], env=xserver.env, check=True, timeout=30)
    size_before = running.geometry(window)[:2]

    targets = {"label": lambda x, y, width, height: (x + 40, y + 12),
               "output view": lambda x, y, width, height: (x + width // 2, y + height * 2 // 3)}
    for count, (song, where) in enumerate(zip(songs, ("label", "output view")), start=1):
        width, height, x, y = running.geometry(window)
        files.drag(files.icon(os.path.basename(song), case_dir), targets[where](x, y, width, height))
        running.records.wait_for(count)
        running.records.assert_starts([running.expected_start(path, base)
                                       for path, base in zip(songs[:count], bases[:count])])
        assert_built(song)
    assert running.geometry(window)[:2] == size_before, "the window changed its size under the drag cache"
    width, height, x, y = running.geometry(window)
    files_width, files_height, files_x, files_y = files.geometry()
    right, bottom = max(x + width, files_x + files_width), max(y + height, files_y + files_height)
    xserver.screenshot(os.path.join(out_dir, "linux-gnome-files-drag.png"), (right, bottom, 0, 0))
