"""One drop case of the Windows suite, shared by the tables of test_windows_drops and
test_windows_code_page_932.

A row is PRESENT, DROPPED, BUILT, BOX. PRESENT items are made but not dropped.
Items are paths in the case's folder: "x/" a folder, "!x" a read-only song, any
other a song. BUILT lists the items built, in the order their assemblers start
(empty: none); every other song must stay untouched. BOX is None, or
("open"|"create", ITEM) for the error box naming that item, or ("open", "*") for
an open error box with whatever path it shows. The label shows the last path
dropped or, after an error, the path in the box."""

import os
import re

from harness.conv_windows import BOX_CAPTION, create_error, open_error
from harness.songs import assert_built, assert_untouched, make_read_only_song, make_song
from harness.waiting import eventually
from harness.wine import winpath

LONG_NAME = "l" * 120 + "/" + "m" * 120 + ".asm"


def item_path(item):
    return item.lstrip("!").rstrip("/")


def make_item(folder, item):
    path = os.path.join(folder, item_path(item))
    if item.endswith("/"):
        os.makedirs(path, exist_ok=True)
    elif item.startswith("!"):
        make_read_only_song(path)
    else:
        make_song(path)


def base_of(path):
    """The output base: the path without the extension of its last component."""
    last = path.rsplit("\\", 1)[-1]
    return path.rsplit(".", 1)[0] if "." in last else path


def run_drop_row(conv, case_dir, present, dropped, built, box, **options):
    songs = []
    for item in present + dropped:
        make_item(case_dir, item)
        if not item.endswith("/"):
            songs.append(os.path.join(case_dir, item_path(item)))
    paths = [os.path.join(case_dir, item_path(item)) for item in dropped]
    want = [(winpath(os.path.join(case_dir, item)), base_of(winpath(os.path.join(case_dir, item)))) for item in built]
    label = winpath(paths[-1])

    program = conv.start(case_dir, **options)
    program.drop(paths)
    if box:
        kind, target = box
        if target == "*":
            shown = program.box()
            text = shown.get("dialog.text", "")
            print(f"# the box reads: {text}")
            match = re.fullmatch("ファイル (.*) は開けません.", text)
            assert match, f"box text [{text}]"
            label = match.group(1)
            assert shown.get("dialog.caption") == BOX_CAPTION, "box caption"
            assert shown.get("dialog.icon.kind") == "hand", "box icon"
        else:
            label = winpath(os.path.join(case_dir, target))
            program.assert_box(open_error(label) if kind == "open" else create_error(label))

    def builds():
        for item in built:
            assert_built(os.path.join(case_dir, item))
        program.records.assert_starts(want)

    eventually(builds, 15, f"builds {', '.join(built) or 'nothing'}")
    eventually(lambda: program.assert_label(label), 10)
    if box:
        program.press_ok()
        eventually(program.assert_usable, 10, "after OK the window stays open and usable")
    for song in songs:
        if song not in (os.path.join(case_dir, item) for item in built):
            assert_untouched(song)
    builds()  # and nothing started for them
    assert program.close() == 0, "closing ends it with exit code 0"
