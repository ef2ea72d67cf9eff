"""The Windows release zip: the 32-bit conv.exe and its README.txt, in one folder."""
import re
import struct
import subprocess
import zipfile

import pytest

from conftest import SOURCE_DIR, release_version

I386 = 0x14C
GUI_SUBSYSTEM = 2


@pytest.fixture(scope="session")
def release(win32_build):
    name = "zelq-song-complier-%s-win32" % release_version()
    path = win32_build / (name + ".zip")
    assert path.is_file(), "make package did not build %s" % path
    with zipfile.ZipFile(path) as archive:
        return name, {info.filename: archive.read(info) for info in archive.infolist() if not info.is_dir()}


def pe_header(program):
    """The machine and subsystem fields of a Windows program's headers."""
    at = struct.unpack_from("<I", program, 0x3C)[0]
    assert program[at:at + 4] == b"PE\0\0"
    machine = struct.unpack_from("<H", program, at + 4)[0]
    subsystem = struct.unpack_from("<H", program, at + 24 + 68)[0]
    return machine, subsystem


def stripped(program, build, tmp_path):
    """The built program without its symbols, stripped by the build's own tool."""
    strip = re.search(r"^CMAKE_STRIP:FILEPATH=(.+)$", (build / "CMakeCache.txt").read_text(), re.M).group(1)
    subprocess.run([strip, "-o", str(tmp_path / "conv.exe"), str(program)], check=True)
    return (tmp_path / "conv.exe").read_bytes()


def without_stamps(program):
    """The program with the two header fields that stripping rewrites (link time, checksum) zeroed."""
    at = struct.unpack_from("<I", program, 0x3C)[0]
    out = bytearray(program)
    out[at + 8:at + 12] = bytes(4)
    out[at + 24 + 64:at + 24 + 68] = bytes(4)
    return bytes(out)


def test_holds_the_32_bit_program_as_built(release, win32_build, tmp_path):
    folder, files = release
    assert set(files) == {folder + "/" + name for name in ("conv.exe", "README.txt", "LICENSE.txt", "THIRD-PARTY.txt")}
    program = files[folder + "/conv.exe"]
    assert without_stamps(program) == without_stamps(stripped(win32_build / "conv.exe", win32_build, tmp_path))
    assert pe_header(program) == (I386, GUI_SUBSYSTEM)


def test_readme_reads_in_notepad(release, win32_build):
    folder, files = release
    text = files[folder + "/README.txt"]
    # CR LF line ends and plain ASCII: every Notepad and code page shows it as written.
    assert text.count(b"\n") > 10 and text.count(b"\n") == text.count(b"\r\n")
    assert text.decode("ascii").startswith("Zelq song complier %s for Windows" % release_version())
    assert b"rasm.exe" in text and b"conv.exe" in text


def test_licence_is_the_projects(release):
    folder, files = release
    text = files[folder + "/LICENSE.txt"]
    assert text.startswith(b"MIT License\r\n") and text.count(b"\n") == text.count(b"\r\n")
    assert text.replace(b"\r\n", b"\n") == (SOURCE_DIR / "LICENSE").read_bytes()


# The notice each library linked into conv.exe needs beside it, by its archive's name.
NOTICES = {
    "pthread": ("Copyright (c) 2011-2016 mingw-w64 project", "Permission is hereby granted, free of charge",
                "Copyright (c) 2010 Lockless Inc."),
    "mingw32": ("Zope Public License 2.1", "Copyright (c) 2009-2016 the mingw-w64 project"),
    "mingwex": ("Zope Public License 2.1", "Lucent Technologies", "David M. Gay"),
    "msvcrt": ("Zope Public License 2.1",),
    "stdc++": ("GCC Runtime Library Exception",),
    "gcc": ("GCC Runtime Library Exception",),
    "gcc_eh": ("GCC Runtime Library Exception",),
}
# An import library's members only name a DLL's functions: nothing of its code is linked in.
IMPORT_STUB = re.compile(r"^(lib\w+?(s\d+|h|t|_def[hst]|_defs\d+)|d\d+)\.o$")


def test_notices_name_what_the_program_links_in(release, win32_build):
    """Every library the link map shows code of inside conv.exe has its notice beside the program, with
    its licence's text."""
    folder, files = release
    text = files[folder + "/THIRD-PARTY.txt"].decode("ascii")
    linked = {archive for archive, member in re.findall(r"/lib([\w+]+)\.a\(([^)]+)\)", link_map(win32_build))
              if not archive.startswith("zelq_") and not IMPORT_STUB.match(member)}
    assert {"pthread", "mingwex", "stdc++"} <= linked, linked
    for archive in linked:
        assert archive in NOTICES, "lib%s.a is linked into conv.exe and has no notice" % archive
        for notice in NOTICES[archive]:
            assert notice in text, (archive, notice)


def link_map(build):
    """The link map of conv.exe, from the build's own link command run again with -Map."""
    command_file = build / "shell/CMakeFiles/conv.dir/link.txt"
    link = [line for line in command_file.read_text().splitlines() if " -o ../conv.exe" in line][0]
    map_file = build / "shell/conv.map"
    subprocess.run(link.replace(" -o ../conv.exe", " -o conv-mapped.exe -Wl,-Map,conv.map"), shell=True,
                   cwd=build / "shell", check=True)
    try:
        return map_file.read_text(errors="replace")
    finally:
        for made in (map_file, build / "shell/conv-mapped.exe"):
            made.unlink(missing_ok=True)


def test_entries_are_stamped_and_moded_alike(release, win32_build):
    name = "zelq-song-complier-%s-win32" % release_version()
    with zipfile.ZipFile(win32_build / (name + ".zip")) as archive:
        infos = archive.infolist()
    assert [info.filename for info in infos] == sorted(info.filename for info in infos)
    assert len({info.date_time for info in infos}) == 1
    modes = {info.filename: info.external_attr >> 16 for info in infos}
    assert modes == {info.filename: 0o40755 if info.is_dir() else 0o100755 if info.filename.endswith(".exe")
                     else 0o100644 for info in infos}
