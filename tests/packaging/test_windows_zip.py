"""The Windows release zip: the 32-bit conv.exe and its README.txt, in one folder."""
import re
import struct
import subprocess
import zipfile

import pytest

from conftest import SOURCE_DIR, configured_version

I386 = 0x14C
GUI_SUBSYSTEM = 2


@pytest.fixture(scope="session")
def release(win32_build):
    name = "zelq-song-complier-%s-win32" % configured_version(win32_build)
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
    assert set(files) == {folder + "/conv.exe", folder + "/README.txt", folder + "/LICENSE.txt"}
    program = files[folder + "/conv.exe"]
    assert without_stamps(program) == without_stamps(stripped(win32_build / "conv.exe", win32_build, tmp_path))
    assert pe_header(program) == (I386, GUI_SUBSYSTEM)


def test_readme_reads_in_notepad(release, win32_build):
    folder, files = release
    text = files[folder + "/README.txt"]
    # CR LF line ends and plain ASCII: every Notepad and code page shows it as written.
    assert text.count(b"\n") > 10 and text.count(b"\n") == text.count(b"\r\n")
    assert text.decode("ascii").startswith("Zelq song complier %s for Windows" % configured_version(win32_build))
    assert b"rasm.exe" in text and b"conv.exe" in text


def test_licence_is_the_projects(release):
    folder, files = release
    text = files[folder + "/LICENSE.txt"]
    assert text.startswith(b"MIT License\r\n") and text.count(b"\n") == text.count(b"\r\n")
    assert text.replace(b"\r\n", b"\n") == (SOURCE_DIR / "LICENSE").read_bytes()
