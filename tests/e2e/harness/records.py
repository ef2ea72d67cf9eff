"""What the stand-in assembler recorded of its starts: the one reader for every Python suite.

The stand-in writes one file "<pid>-<start stamp>.record" per start into the
folder named by ZELQ_RECORD_DIR (it renames it into place once whole): key=value
lines command_line, argc, arg0..argN, each argument again as argN.hex, and cwd;
and "<same>.finished" when ZELQ_RELEASE_FILE let it end. Values are bytes in the
code page of the system that started it. Each argument is read from its hex
line, so that a name holding a newline or "=" keeps its exact bytes."""

import glob
import os

from .waiting import eventually


def read_record(path):
    """One record: key -> bytes, the arguments exact."""
    values = {}
    with open(path, "rb") as record:
        for line in record.read().split(b"\n"):
            key, equals, value = line.partition(b"=")
            if equals:
                values.setdefault(key.decode("ascii", "replace"), value)
    for key in [key for key in values if key.endswith(".hex")]:
        values[key[: -len(".hex")]] = bytes.fromhex(values.pop(key).decode("ascii"))
    return values


class StandInRecords:
    """The records in `folder`: values as bytes, or as text decoded with `codepage` when one is given."""

    def __init__(self, folder, codepage=None):
        self.folder = folder
        self.codepage = codepage
        os.makedirs(folder, exist_ok=True)

    def starts(self):
        """The records, each a dict, in the order the assemblers were started."""
        names = [os.path.basename(p)[: -len(".record")] for p in glob.glob(os.path.join(self.folder, "*.record"))]
        names.sort(key=lambda name: int(name.split("-", 1)[1]))
        starts = [read_record(os.path.join(self.folder, name + ".record")) for name in names]
        if self.codepage:
            starts = [{k: v.decode(self.codepage, "backslashreplace") for k, v in s.items()} for s in starts]
        return starts

    def wait_for(self, count, seconds=30):
        """The records once there are at least `count`; after `seconds`, the fewer there are, for the caller's
        assertion to name what is missing."""
        def enough():
            starts = self.starts()
            assert len(starts) >= count
            return starts

        try:
            return eventually(enough, seconds)
        except AssertionError:
            return self.starts()

    def finished_count(self):
        return len(glob.glob(os.path.join(self.folder, "*.finished")))

    def assert_starts(self, expected):
        """Exactly these starts, in order: each (path, output base) as "PATH -o BASE"."""
        got = self.starts()
        assert len(got) == len(expected), f"assembler starts: expected {len(expected)}, got {len(got)}: {got}"
        four, option = ("4", "-o") if self.codepage else (b"4", b"-o")
        for (path, base), record in zip(expected, got):
            assert record.get("argc") == four, f"argc: expected 4, got {record}"
            assert record.get("arg1") == path, f"arg1: expected [{path!r}], got [{record.get('arg1')!r}]"
            assert record.get("arg2") == option, f"arg2: expected [-o], got [{record.get('arg2')!r}]"
            assert record.get("arg3") == base, f"arg3: expected [{base!r}], got [{record.get('arg3')!r}]"

    def assert_none(self):
        got = self.starts()
        assert not got, f"assembler starts in {self.folder}: expected 0, got {len(got)}: {got}"
