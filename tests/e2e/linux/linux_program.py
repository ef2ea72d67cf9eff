"""The Linux program zelq-conv as a user starts it, with the stand-in assembler.

Each test gets a copy of the program in a folder of its own, the stand-in
beside it as "rasm" (or as "rasm.exe", or on PATH, or nowhere), and a folder
where the stand-in records its starts. CTest names the built programs in
ZELQ_CONV and ZELQ_STAND_IN."""

import glob
import os
import shutil
import subprocess
import time

# Bounds a failing run only: the program's command-line mode ends by itself.
RUN_LIMIT_SECONDS = 60


def _without_display(environment):
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        environment.pop(name, None)
    return environment


class LinuxProgram:
    def __init__(self, folder, assembler="beside"):
        self.folder = folder
        self.program_dir = os.path.join(folder, "program")
        self.records_dir = os.path.join(folder, "records")
        self.work_dir = os.path.join(folder, "songs")
        self.path_dir = os.path.join(folder, "bin")
        for made in (self.program_dir, self.records_dir, self.work_dir, self.path_dir):
            os.makedirs(made)
        self.program = os.path.join(self.program_dir, "zelq-conv")
        shutil.copy2(os.environ["ZELQ_CONV"], self.program)
        stand_in = os.environ["ZELQ_STAND_IN"]
        where = {"beside": os.path.join(self.program_dir, "rasm"),
                 "beside-exe": os.path.join(self.program_dir, "rasm.exe"),
                 "path": os.path.join(self.path_dir, "rasm")}.get(assembler)
        if where:
            shutil.copy2(stand_in, where)

    def environment(self, **extra):
        environment = _without_display(dict(os.environ))
        environment.update(ZELQ_RECORD_DIR=self.records_dir, LANG="C.UTF-8",
                           PATH=self.path_dir + ":/usr/bin:/bin")
        environment.pop("LC_ALL", None)
        environment.pop("LC_MESSAGES", None)
        environment.update(extra)
        return environment

    def run(self, arguments, prefix=(), **extra):
        """Runs the program on `arguments` (str or bytes) from the songs folder, without a display, and
        waits for it to end; returns the completed process, its output as bytes. The output goes to files,
        not pipes: the assemblers it starts write there too and may outlive it."""
        with open(os.path.join(self.folder, "stdout"), "w+b") as out, \
                open(os.path.join(self.folder, "stderr"), "w+b") as err:
            process = subprocess.run([*prefix, self.program, *arguments], cwd=self.work_dir,
                                     env=self.environment(**extra), stdin=subprocess.DEVNULL, stdout=out,
                                     stderr=err, timeout=RUN_LIMIT_SECONDS)
            out.seek(0)
            err.seek(0)
            process.stdout, process.stderr = out.read(), err.read()
        return process

    def song(self, name, content=b"nop\n", folder=None):
        """A song file `name` (str or bytes) in the songs folder; its path as bytes."""
        path = os.path.join(os.fsencode(folder or self.work_dir), os.fsencode(name))
        with open(path, "wb") as song:
            song.write(content)
        return path

    def starts(self):
        """What the stand-in recorded, in start order: each a dict of bytes values, arguments exact."""
        names = glob.glob(os.path.join(self.records_dir, "*.record"))
        names.sort(key=lambda name: int(os.path.basename(name)[: -len(".record")].split("-", 1)[1]))
        starts = []
        for name in names:
            values = {}
            with open(name, "rb") as record:
                for line in record.read().split(b"\n"):
                    key, equals, value = line.partition(b"=")
                    if equals and key.endswith(b".hex"):
                        values[key[: -len(b".hex")].decode()] = bytes.fromhex(value.decode())
                    elif equals and key in (b"argc", b"cwd"):
                        values[key.decode()] = value
            starts.append(values)
        return starts

    def wait_for_starts(self, count, seconds=30):
        """The records once there are `count`; the stand-ins start after the program handed them over."""
        deadline = time.monotonic() + seconds
        while True:
            starts = self.starts()
            if len(starts) >= count or time.monotonic() >= deadline:
                return starts
            time.sleep(0.05)

    def sources_started(self, count):
        return [start["arg1"] for start in self.wait_for_starts(count)]


def read(path):
    with open(path, "rb") as file:
        return file.read()


def built(content):
    """What a source holding `content` (with LF line ends) becomes."""
    return b"org #d500\r\n" + b"".join(line + b"\r\n" for line in content.split(b"\n")[:-1])
