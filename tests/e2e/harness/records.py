"""What the stand-in assembler recorded of its starts.

The stand-in writes one file "<pid>-<start stamp>.record" per start into the
folder named by ZELQ_RECORD_DIR (key=value lines: argc, arg0..argN, cwd), and
"<same>.finished" when ZELQ_RELEASE_FILE let it end. Values are bytes in the
code page of the system that started it."""

import glob
import os


class StandInRecords:
    def __init__(self, folder, codepage="cp1252"):
        self.folder = folder
        self.codepage = codepage
        os.makedirs(folder, exist_ok=True)

    def starts(self):
        """The records, each a dict of decoded values, in the order the assemblers were started."""
        names = [os.path.basename(p)[: -len(".record")] for p in glob.glob(os.path.join(self.folder, "*.record"))]
        names.sort(key=lambda name: int(name.split("-", 1)[1]))
        return [self._read(os.path.join(self.folder, name + ".record")) for name in names]

    def finished_count(self):
        return len(glob.glob(os.path.join(self.folder, "*.finished")))

    def _read(self, path):
        values = {}
        with open(path, "rb") as record:
            for line in record.read().split(b"\n"):
                key, equals, value = line.partition(b"=")
                if equals and key.decode("ascii", "replace") not in values:
                    values[key.decode("ascii", "replace")] = value.decode(self.codepage, "backslashreplace")
        return values

    def assert_starts(self, expected):
        """Exactly these starts, in order: each (path, output base) as "PATH -o BASE"."""
        got = self.starts()
        assert len(got) == len(expected), f"assembler starts: expected {len(expected)}, got {len(got)}: {got}"
        for (path, base), record in zip(expected, got):
            assert record.get("argc") == "4", f"argc: expected 4, got {record}"
            assert record.get("arg1") == path, f"arg1: expected [{path}], got [{record.get('arg1')}]"
            assert record.get("arg2") == "-o", f"arg2: expected [-o], got [{record.get('arg2')}]"
            assert record.get("arg3") == base, f"arg3: expected [{base}], got [{record.get('arg3')}]"

    def assert_none(self):
        got = self.starts()
        assert not got, f"assembler starts in {self.folder}: expected 0, got {len(got)}: {got}"
