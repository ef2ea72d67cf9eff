"""The installed program, from `make install` and from the Debian package: its version, a song built, its window."""
import os
import pathlib
import subprocess

import pytest

from song_build import BUILT_SONG, build_song


TREES = ["install_tree", "package_root"]


@pytest.mark.parametrize("tree", TREES)
def test_installed_program_tells_the_packaged_version(tree, request, version):
    prefix = request.getfixturevalue(tree)
    result = subprocess.run([str(prefix / "bin/zelq-conv"), "--version"], capture_output=True, text=True,
                            env={"PATH": "/usr/bin:/bin"}, timeout=60)
    assert (result.returncode, result.stdout.splitlines()[0]) == (0, "zelq-conv %s" % version)


@pytest.mark.parametrize("tree", TREES)
def test_installed_program_builds_a_song(tree, request, tmp_path, assembler):
    prefix = request.getfixturevalue(tree)
    result, song, record = build_song(prefix / "bin/zelq-conv", tmp_path, assembler)
    assert (result.returncode, result.stderr) == (0, b"")
    assert song.read_bytes() == BUILT_SONG
    # Found on PATH as `rasm`, started on the song with its output named after it.
    assert [record["arg%d" % i] for i in range(1, int(record["argc"]))] == [str(song), "-o", str(song)[:-len(".asm")]]
    assert record["cwd"] == str(song.parent)


def platform_plugins_without_wayland(folder):
    """A folder of Qt's windowing plugins as a system without qt6-wayland (only recommended) has them."""
    installed = pathlib.Path(subprocess.run(["qtpaths6", "--plugin-dir"], check=True, capture_output=True,
                                            text=True).stdout.strip()) / "platforms"
    wayland = set(subprocess.run(["dpkg-query", "--listfiles", "qt6-wayland"], check=True, capture_output=True,
                                 text=True).stdout.split())
    folder.mkdir()
    for plugin in installed.iterdir():
        if str(plugin) not in wayland and os.path.realpath(plugin) not in wayland:
            (folder / plugin.name).symlink_to(plugin)
    assert (folder / "libqxcb.so").exists() and not any("wayland" in name.name for name in folder.iterdir())
    return folder


def test_packaged_program_opens_its_window_without_the_wayland_plugin(package_root, display, tmp_path):
    runtime = tmp_path / "runtime"
    runtime.mkdir(mode=0o700)
    # A runtime folder of its own: without one, Qt makes /tmp/runtime-<user>.
    env = {"PATH": "/usr/bin:/bin", "HOME": str(tmp_path), "DISPLAY": display, "LANG": "C.UTF-8",
           "XDG_RUNTIME_DIR": str(runtime),
           "QT_QPA_PLATFORM_PLUGIN_PATH": str(platform_plugins_without_wayland(tmp_path / "platforms"))}
    program = subprocess.Popen([str(package_root / "bin/zelq-conv")], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        # Mapped, hence done with the properties it sets when it is created.
        try:
            found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Zelq song complier$"],
                                   env=env, capture_output=True, text=True, timeout=60)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"waited 60 s for the window 'Zelq song complier'; the program's exit status: "
                                 f"{program.poll()}") from None
        assert found.stdout.split(), f"no window 'Zelq song complier': {found.stderr}"
        window = found.stdout.split()[0]
        properties = subprocess.run(["xprop", "-id", window, "WM_CLASS", "_NET_WM_ICON"], env=env,
                                    capture_output=True, text=True, check=True).stdout
        # Named after its desktop entry, so that a desktop shows it with the entry's icon; and an icon of its own.
        assert 'WM_CLASS(STRING) = "zelq-conv"' in properties
        assert "_NET_WM_ICON(CARDINAL) = \tIcon (" in properties, properties
    finally:
        program.terminate()
        program.wait(30)
