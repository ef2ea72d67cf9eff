#!/usr/bin/python3
"""Packs the Windows release: `windows-zip.py BUILD ZIP` installs the build tree BUILD, stripped, and
writes ZIP holding it in one folder named after the zip.

The same build gives the same bytes whoever packs it, wherever and whenever: entries in name order, each
stamped with SOURCE_DATE_EPOCH (scripts/source-date.sh), modes fixed (0644, 0755 for the program), whatever
the files' times and the packer's umask."""
import os
import pathlib
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = pathlib.Path(__file__).resolve().parent


def source_date():
    return int(subprocess.run([str(HERE / "source-date.sh")], check=True, capture_output=True,
                              text=True).stdout)


def entry(name, stamp, mode):
    info = zipfile.ZipInfo(name, time.gmtime(max(stamp, 315532800))[:6])  # zip times start in 1980
    info.create_system = 3  # Unix, so that the modes below are read
    info.external_attr = mode << 16
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def main(build, archive):
    archive = pathlib.Path(archive).resolve()
    folder = archive.name.removesuffix(".zip")
    stamp = source_date()
    environment = dict(os.environ, SOURCE_DATE_EPOCH=str(stamp))  # strip stamps a PE header with it
    with tempfile.TemporaryDirectory() as stage:
        subprocess.run(["cmake", "--install", build, "--prefix", os.path.join(stage, folder), "--strip"],
                       check=True, stdout=subprocess.DEVNULL, env=environment)
        files = sorted(path for path in pathlib.Path(stage).rglob("*") if path.is_file())
        partial = archive.with_name(archive.name + ".part")
        with zipfile.ZipFile(partial, "w") as out:
            out.writestr(entry(folder + "/", stamp, 0o40755), b"")
            for path in files:
                name = path.relative_to(stage).as_posix()
                mode = 0o100755 if name.endswith(".exe") else 0o100644
                out.writestr(entry(name, stamp, mode), path.read_bytes(), compresslevel=9)
        os.replace(partial, archive)
    print(archive)


if __name__ == "__main__":
    main(*sys.argv[1:3])
