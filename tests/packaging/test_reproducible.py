"""Two builds of the same commit give the same bytes: in two folders, at two times, with umasks 022 and 077,
without the builder setting anything (no SOURCE_DATE_EPOCH of theirs): the Debian source and binary
packages, the Windows zip and conv.exe. Each build is `make package` in a clone of the commit checked out,
as a builder gets it."""
import os
import subprocess

from conftest import SOURCE_DIR, debian_architecture, release_version


def artefacts(clone):
    version, architecture = release_version(), debian_architecture()
    return {name: clone / "out" / name for name in (
        "debian/zelq-conv_%s.dsc" % version, "debian/zelq-conv_%s.tar.xz" % version,
        "debian/zelq-conv_%s_%s.deb" % (version, architecture),
        "debian/zelq-conv-dbgsym_%s_%s.deb" % (version, architecture),
        "win32/zelq-song-complier-%s-win32.zip" % version, "win32/conv.exe")}


def build(clone, umask):
    subprocess.run(["git", "clone", "--quiet", "--no-hardlinks", str(SOURCE_DIR), str(clone)], check=True)
    environment = {name: value for name, value in os.environ.items() if name != "SOURCE_DATE_EPOCH"}
    result = subprocess.run(["make", "--no-print-directory", "-C", str(clone), "package"], env=environment,
                            capture_output=True, text=True, preexec_fn=lambda: os.umask(umask), timeout=3600)
    assert result.returncode == 0, result.stdout[-4000:] + result.stderr[-4000:]
    return artefacts(clone)


def test_two_builds_are_the_same_bytes(tmp_path):
    first = build(tmp_path / "one", 0o022)
    second = build(tmp_path / "somewhere" / "else" / "two", 0o077)
    differing = [name for name in first if first[name].read_bytes() != second[name].read_bytes()]
    assert not differing, "built differently: %s (see %s and %s)" % (differing, tmp_path / "one",
                                                                     tmp_path / "somewhere/else/two")
