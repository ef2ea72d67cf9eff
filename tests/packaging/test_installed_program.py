"""The installed program builds a song, from `make install` and from the Debian package alike."""
import pytest

from song_build import BUILT_SONG, build_song


@pytest.mark.parametrize("tree", ["install_tree", "package_root"])
def test_installed_program_builds_a_song(tree, request, tmp_path, assembler):
    prefix = request.getfixturevalue(tree)
    result, song, record = build_song(prefix / "bin/zelq-conv", tmp_path, assembler)
    assert (result.returncode, result.stderr) == (0, b"")
    assert song.read_bytes() == BUILT_SONG
    # Found on PATH as `rasm`, started on the song with its output named after it.
    assert [record["arg%d" % i] for i in range(1, int(record["argc"]))] == [str(song), "-o", str(song)[:-len(".asm")]]
    assert record["cwd"] == str(song.parent)
