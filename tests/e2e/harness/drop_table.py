"""The drop rules as one table, run against each front end through the protocol of its program object.

A row is NAME, PRESENT, DROPPED, BUILT, BOX. PRESENT items are made but not
dropped. Items are paths in the case's folder: "x/" a folder, "!x" a read-only
song, "?x" a file that does not exist, any other a song. BUILT lists the items
built, in the order their assemblers start (empty: none), each with the output
base the assembler must be given, as (ITEM, BASE); every other song must stay
untouched. BOX is None, or ("open"|"create", ITEM) for the error box naming
that item, or ("open", "*") for an open error box with whatever name it shows.
After the box is answered, the window is usable and takes the next drop.
"""

import os

from .songs import assert_built, assert_untouched, make_read_only_song, make_song
from .waiting import eventually

# The rules both front ends follow.
SHARED_ROWS = [
    ("one file", [], ["a.asm"], [("a.asm", "a")], None),
    ("three files, built in order", [], ["a.asm", "b.asm", "c.asm"], [("a.asm", "a"), ("b.asm", "b"), ("c.asm", "c")],
     None),
    ("a missing file in the middle", [], ["a.asm", "?missing.asm", "c.asm"], [("a.asm", "a")],
     ("open", "missing.asm")),
    ("a folder", [], ["songs/"], [], ("open", "songs")),
    ("a name without extension", [], ["tune"], [("tune", "tune")], None),
    ("a path with spaces", [], ["my songs/my song.asm"], [("my songs/my song.asm", "my songs/my song")], None),
]

NEXT = ("next.asm", "next")  # dropped after the box is answered, and its output base


def rows_of(table):
    """pytest.mark.parametrize's values and ids of a table."""
    return [row[1:] for row in table], [row[0] for row in table]


def item_path(item):
    return item.lstrip("!?").rstrip("/")


def make_item(folder, item):
    path = os.path.join(folder, item_path(item))
    if item.endswith("/"):
        os.makedirs(path, exist_ok=True)
    elif item.startswith("!"):
        make_read_only_song(path)
    elif not item.startswith("?"):
        make_song(path)


def _is_song(item):
    return not item.endswith("/") and not item.startswith("?")


def run_drop_row(program, folder, present, dropped, built, box, shows=None):
    """Drops the row's items onto the started `program`, checks the builds, the box and the songs left alone,
    and that the window takes the next drop after the box. A front end that shows the last name it handled
    (the last one dropped, or the one in the box) passes `shows`, called with that name before the box is
    answered."""
    for item in present + dropped:
        make_item(folder, item)
    songs = [os.path.join(folder, item_path(item)) for item in present + dropped if _is_song(item)]
    paths = [os.path.join(folder, item_path(item)) for item in dropped]
    built_paths = [os.path.join(folder, item) for item, _ in built]
    want = [program.expected_start(os.path.join(folder, item), os.path.join(folder, base)) for item, base in built]
    shown = program.name_of(paths[-1])

    program.wait_window()
    outcome = program.drop(paths)
    assert outcome.taken, f"the drop: {outcome}"
    if box:
        kind, target = box
        shown = program.assert_box(kind, None if target == "*" else program.name_of(os.path.join(folder, target)))

    def builds():
        for path in built_paths:
            assert_built(path)
        program.records.assert_starts(want)

    eventually(builds, 15, f"builds of {', '.join(item for item, _ in built) or 'nothing'}")
    if shows:
        shows(shown)
    if box:
        program.press_ok()
        eventually(program.assert_usable, 10, "after OK the window stays open and usable")
        after = os.path.join(folder, NEXT[0])
        make_song(after)
        outcome = program.drop([after])
        assert outcome.taken, f"the drop after the box: {outcome}"
        want.append(program.expected_start(after, os.path.join(folder, NEXT[1])))
        built_paths.append(after)
        eventually(builds, 15, "the window takes the next drop after the box")
    for song in songs:
        if song not in built_paths:
            assert_untouched(song)
    builds()  # and nothing started for them
    return shown
