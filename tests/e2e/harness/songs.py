"""Song files: what a test writes, and what the program must make of it."""

import os

SONG = b"\tld a,1\n\tret\n"
BUILT = b"org #d500\r\n\tld a,1\r\n\tret\r\n"


def make_song(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as song:
        song.write(SONG)


def make_read_only_song(path):
    make_song(path)
    os.chmod(path, 0o444)


def _content(path):
    with open(path, "rb") as song:
        return song.read()


def assert_built(path):
    content = _content(path)
    assert content == BUILT, f"{path} is not the rewritten song: {content!r}"


def assert_untouched(path):
    content = _content(path)
    assert content == SONG, f"{path} was changed: {content!r}"
