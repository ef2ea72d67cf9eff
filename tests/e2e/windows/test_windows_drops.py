"""Files dropped onto conv.exe's window through real XDND."""

import os

import pytest
from drop_rows import run_windows_drop_row
from harness.drop_table import SHARED_ROWS, rows_of
from harness.songs import assert_built, assert_untouched, make_read_only_song, make_song
from harness.waiting import eventually
from harness.wine import winpath

LONG_NAME = "l" * 120 + "/" + "m" * 120 + ".asm"

# NAME, PRESENT, DROPPED, BUILT, BOX (see harness.drop_table): the shared rules, and this window's own.
DROP_ROWS = SHARED_ROWS + [
    ("a read-only file in the middle", [], ["a.asm", "!b.asm", "c.asm"], [("a.asm", "a")], ("create", "b.asm")),
    # Fetched whole, not cut at 260 bytes: the ANSI file calls refuse so long a path, named in full.
    ("a name longer than 260 bytes", [], [LONG_NAME], [], ("open", LONG_NAME)),
]


@pytest.mark.parametrize("present, dropped, built, box", rows_of(DROP_ROWS)[0], ids=rows_of(DROP_ROWS)[1])
def test_drop(conv, case_dir, present, dropped, built, box):
    run_windows_drop_row(conv, case_dir, present, dropped, built, box)


def test_drop_after_an_error(conv, case_dir):
    """A failing drop (a read-only file), a drop while its box is up, then a drop after it: the window goes
    on, and the drop made while the box was up builds nothing.

    Wine offers a drop to the window although the box has disabled it, and posts WM_DROPFILES before it
    tells the drag source that the drop is done. OK is pressed by a message posted after that: the thread's
    queue hands the drop out first, to the modal loop of the box, while the window is still disabled."""
    locked, x, y = (os.path.join(case_dir, name) for name in ("locked.asm", "x.asm", "y.asm"))
    make_read_only_song(locked)
    make_song(x)
    make_song(y)
    program = conv.start(case_dir)
    assert program.drop([locked]).taken
    program.assert_box("create", winpath(locked))
    assert program.drop([x]).taken
    program.press_ok()
    eventually(program.assert_usable, 10, "after OK the window is usable")
    program.assert_label(winpath(locked))
    assert_untouched(x)
    program.assert_nothing_started()

    assert program.drop([y]).taken
    y_w = winpath(y)
    eventually(lambda: program.records.assert_starts([(y_w, y_w[: -len(".asm")])]), 15,
               "the window stays open and takes the next drop")
    assert_built(y)
    program.assert_label(y_w)
    assert_untouched(x)
    assert_untouched(locked)
    assert program.close() == 0, "closing ends it with exit code 0"


def test_drop_while_assemblers_run(conv, case_dir):
    """Assemblers that keep running (the stand-in waits for the release file) do not hold up the next drop."""
    a, b = os.path.join(case_dir, "a.asm"), os.path.join(case_dir, "b.asm")
    make_song(a)
    make_song(b)
    release = os.path.join(case_dir, "release")
    program = conv.start(case_dir, ZELQ_RELEASE_FILE=winpath(release))
    a_w, b_w = winpath(a), winpath(b)
    assert program.drop([a]).taken
    eventually(lambda: program.records.assert_starts([(a_w, a_w[:-4])]), 15, "the first drop starts its assembler")
    assert program.drop([b]).taken
    eventually(lambda: program.records.assert_starts([(a_w, a_w[:-4]), (b_w, b_w[:-4])]), 15,
               "the next drop starts its assembler while the first still runs")
    assert program.records.finished_count() == 0, "an assembler finished unreleased"
    open(release, "w").close()

    def both_finished():
        assert program.records.finished_count() == 2

    eventually(both_finished, 15, "both finish once released")
    assert program.close() == 0, "closing ends it with exit code 0"
