"""The installed program builds a song, from `make install` and from the Debian package alike."""
import subprocess

import pytest

from song_build import BUILT_SONG, build_song


TREES = ["install_tree", "package_root"]


@pytest.mark.parametrize("tree", TREES)
def test_installed_program_tells_the_packaged_version(tree, request, version):
    prefix = request.getfixturevalue(tree)
    result = subprocess.run([str(prefix / "bin/zelq-conv"), "--version"], capture_output=True, text=True,
                            env={"PATH": "/usr/bin:/bin"}, timeout=60)
    assert (result.returncode, result.stdout) == (0, "zelq-conv %s\n" % version)


@pytest.mark.parametrize("tree", TREES)
def test_installed_program_builds_a_song(tree, request, tmp_path, assembler):
    prefix = request.getfixturevalue(tree)
    result, song, record = build_song(prefix / "bin/zelq-conv", tmp_path, assembler)
    assert (result.returncode, result.stderr) == (0, b"")
    assert song.read_bytes() == BUILT_SONG
    # Found on PATH as `rasm`, started on the song with its output named after it.
    assert [record["arg%d" % i] for i in range(1, int(record["argc"]))] == [str(song), "-o", str(song)[:-len(".asm")]]
    assert record["cwd"] == str(song.parent)
