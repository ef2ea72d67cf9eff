"""Runs an installed zelq-conv on one song, as a user would from a terminal, with the stand-in
assembler as `rasm` on PATH, and reads what the stand-in recorded (with the end-to-end harness's
reader of its records)."""
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e"))
from harness.records import StandInRecords  # noqa: E402

SONG = b"; a tune\n\tld a,1\n\tret\n"
BUILT_SONG = b"org #d500\r\n; a tune\r\n\tld a,1\r\n\tret\r\n"


def wait_for_record(folder, timeout=30):
    """The stand-in's one record, as text."""
    starts = StandInRecords(str(folder), codepage="utf-8").wait_for(1, timeout)
    assert len(starts) == 1, f"waited {timeout} s for one assembler start recorded in {folder}; saw {starts}"
    return starts[0]


def build_song(program, work, assembler):
    """Builds work/songs/<a song>.asm with program; returns (result, song path, record)."""
    tools = work / "tools"
    tools.mkdir()
    shutil.copy(assembler, tools / "rasm")
    records = work / "records"
    records.mkdir()
    songs = work / "songs"
    songs.mkdir()
    song = songs / "first tune.asm"
    song.write_bytes(SONG)
    # No display: the command line must work without one, as from ssh or a build script.
    env = {"PATH": "%s:/usr/bin:/bin" % tools, "HOME": str(work), "LANG": "C.UTF-8", "ZELQ_RECORD_DIR": str(records)}
    result = subprocess.run([str(program), str(song)], cwd=songs, env=env, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=60)
    record = wait_for_record(records) if result.returncode == 0 else None
    return result, song, record
