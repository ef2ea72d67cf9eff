"""conv.exe under ja_JP.UTF-8, where Wine's ANSI code page is 932 (Shift-JIS): names whose second
bytes look like separators, and names the code page cannot hold."""

import os

import pytest
from drop_rows import run_windows_drop_row
from harness.conv_windows import CAPTION
from harness.drop_table import rows_of
from harness.songs import assert_built, assert_untouched, make_song
from harness.waiting import eventually
from harness.wine import winpath
from harness.xsession import mapped

SHIFT_JIS = "cp932"  # the code page the stand-in writes its arguments in


def test_wine_ansi_code_page_is_932(windows_session, ja_locale):
    assert windows_session.probe.report("acp", locale=ja_locale).get("acp") == "932"


# NAME, PRESENT, DROPPED, BUILT, BOX (see harness.drop_table).
JA_DROP_ROWS = [
    ("a folder named ソ (Shift-JIS 0x83 0x5C)", [], ["ソ/song.asm"], [("ソ/song.asm", "ソ/song")], None),
    ("a name without extension ending in ソ", [], ["ソ/曲ソ"], [("ソ/曲ソ", "ソ/曲ソ")], None),
    ("café.asm beside its look-alike cafe.asm", ["cafe.asm"], ["café.asm"], [], ("open", "*")),
]


@pytest.mark.parametrize("present, dropped, built, box", rows_of(JA_DROP_ROWS)[0], ids=rows_of(JA_DROP_ROWS)[1])
def test_drop_code_page_932(conv, case_dir, ja_locale, present, dropped, built, box):
    run_windows_drop_row(conv, case_dir, present, dropped, built, box, locale=ja_locale, codepage=SHIFT_JIS)


# @J@ the path of ソ/song.asm, @C@ of café.asm (cafe.asm beside it); EXPECT "build" builds @J@, "open" shows
# an open error box.
JA_CLI_ROWS = [
    ("a quoted path in a folder named ソ", "build", '"@J@"'),
    ("café.asm beside its look-alike cafe.asm", "open", "@C@"),
]


@pytest.mark.parametrize("expect, args", [row[1:] for row in JA_CLI_ROWS], ids=[row[0] for row in JA_CLI_ROWS])
def test_command_line_code_page_932(conv, windows_session, case_dir, ja_locale, expect, args):
    song, cafe, look_alike = (os.path.join(case_dir, name) for name in ("ソ/song.asm", "café.asm", "cafe.asm"))
    for path in (song, cafe, look_alike):
        make_song(path)
    song_w = winpath(song)
    args = args.replace("@J@", song_w).replace("@C@", winpath(cafe))
    windows_session.mark()
    program = conv.launch(case_dir, 1, args, locale=ja_locale, codepage=SHIFT_JIS)
    if expect == "build":
        assert program.wait() == 0, "exit code"
        assert mapped(windows_session.mark(), "conv.exe", CAPTION), "no map of the main window"
        assert_built(song)
        assert_untouched(cafe)
        assert_untouched(look_alike)
        eventually(lambda: program.records.assert_starts([(song_w, song_w[: -len(".asm")])]), 10,
                   "the assembler's start on the song")
    else:
        program.assert_box("open")
        program.assert_nothing_started()  # the box is up: the build has failed
        program.press_ok()
        assert program.wait() == 0, "OK ends it with exit code 0"
        assert_untouched(cafe)
        assert_untouched(look_alike)
        program.records.assert_none()
