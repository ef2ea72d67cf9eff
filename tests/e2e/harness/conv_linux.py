"""The Linux front end, zelq-conv, as a user starts it, with the stand-in assembler.

LinuxProgram: a copy of the program in a test's folder, the stand-in beside it
as "rasm" (or as "rasm.exe", or on PATH, or nowhere), the folder where the
stand-in records its starts (arguments as exact bytes), and runs of its
command line without a display. RunningConv: one start of it in the session's
X server, its window and error box found through the window log, drops made
through real XDND, the box answered with the keyboard as a user would."""

import os
import re
import shutil
import subprocess

from .quoting import quoted
from .records import StandInRecords
from .waiting import eventually
from .xdnd import drop

# Bounds a failing run only: the program's command-line mode ends by itself.
RUN_LIMIT_SECONDS = 60


def _without_display(environment):
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM_PLUGIN_PATH"):
        environment.pop(name, None)
    return environment


def _placed(source, target):
    """`source` at `target`: a hard link where both lie on one file system (the program is 14 MB, and every case
    has its own), else a copy. The program finds its assembler beside the name it was started by."""
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)


def processes_with(entry):
    """The pids of the processes whose environment holds `entry` (bytes "NAME=value"). A process that has
    ended is gone, or a zombie whose environment reads empty."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as environment:
                if entry in environment.read().split(b"\0"):
                    found.append(int(pid))
        except OSError:  # gone meanwhile
            pass
    return found


class LinuxProgram:
    def __init__(self, folder, program, stand_in, assembler="beside"):
        self.folder = folder
        self.program_dir = os.path.join(folder, "program")
        self.records_dir = os.path.join(folder, "records")
        self.work_dir = os.path.join(folder, "songs")
        self.path_dir = os.path.join(folder, "bin")
        for made in (self.program_dir, self.records_dir, self.work_dir, self.path_dir):
            os.makedirs(made)
        self.records = StandInRecords(self.records_dir)
        self._marker = b"ZELQ_RECORD_DIR=" + os.fsencode(self.records_dir)
        self.program = os.path.join(self.program_dir, "zelq-conv")
        _placed(program, self.program)
        where = {"beside": os.path.join(self.program_dir, "rasm"),
                 "beside-exe": os.path.join(self.program_dir, "rasm.exe"),
                 "path": os.path.join(self.path_dir, "rasm")}.get(assembler)
        if where:
            _placed(stand_in, where)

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

    def noting_opener(self):
        """An xdg-open (first on the PATH returned, for the program's start) that notes the arguments it is
        given instead of opening them; returns (PATH, opened), where opened() waits for those arguments."""
        desktop = os.path.join(self.folder, "desktop")
        os.makedirs(desktop, exist_ok=True)
        noted = os.path.join(self.folder, "opened")
        with open(os.path.join(desktop, "xdg-open"), "w") as script:
            script.write(f'#!/bin/sh\nprintf "%s\\n" "$@" > "{noted}.part" && mv "{noted}.part" "{noted}"\n')
        os.chmod(os.path.join(desktop, "xdg-open"), 0o755)

        def opened():
            def given():
                assert os.path.exists(noted), "nothing opened"
                with open(noted) as arguments:
                    return arguments.read().splitlines()

            return eventually(given, 30, "xdg-open to be started")

        return desktop + ":" + self.environment()["PATH"], opened

    def song(self, name, content=b"nop\n", folder=None):
        """A song file `name` (str or bytes) in the songs folder; its path as bytes."""
        path = os.path.join(os.fsencode(folder or self.work_dir), os.fsencode(name))
        with open(path, "wb") as song:
            song.write(content)
        return path

    def starts(self):
        """What the stand-in recorded, in start order: each a dict of bytes values, arguments exact."""
        return self.records.starts()

    def wait_for_starts(self, count, seconds=30):
        """The records once there are `count`; the stand-ins start after the program handed them over.
        For "none", see assert_nothing_started."""
        return self.records.wait_for(count, seconds)

    def assert_nothing_started(self):
        """No assembler was started: no process that carries this folder's ZELQ_RECORD_DIR runs another
        program than zelq-conv, and no start was recorded. Looked at in this order, since the stand-in
        records its start before it ends: a start made before this call is caught by one look or the other.
        Call it after an event that shows the program has handled the action (its box is up, it has ended):
        the program goes on only once an assembler's exec has succeeded or failed, so a copy of zelq-conv
        seen here (the program itself, or a child whose exec failed and is ending) is no start."""
        started = {}
        for pid in processes_with(self._marker):
            try:
                started[pid] = os.readlink(f"/proc/{pid}/exe")
            except OSError:  # ended meanwhile
                continue
        started = {pid: exe for pid, exe in started.items() if exe != os.path.realpath(self.program)}
        assert not started, f"processes started with {self._marker.decode()}: {started}"
        self.records.assert_none()

    def sources_started(self, count):
        return [start["arg1"] for start in self.wait_for_starts(count)]


def read(path):
    with open(path, "rb") as file:
        return file.read()


def built(content):
    """What a source holding `content` (with LF line ends) becomes."""
    return b"org #d500\r\n" + b"".join(line + b"\r\n" for line in content.split(b"\n")[:-1])


CAPTION = "Zelq song complier"
# The error box and the file chooser are the program's dialogs, titled with its name.
BOX_TITLE = CAPTION
CHOOSER_TITLE = "Open Songs \u2014 " + CAPTION
# Bounds a failing run only.
EXIT_LIMIT_SECONDS = 30


def _window_lines(window_log, name, pid, kind):
    """The program's mapped windows of that title and _NET_WM_WINDOW_TYPE ("normal", "dialog")."""
    pattern = re.compile(r"^window=(0x[0-9a-f]+) pid=(\d+) mapped=1 .* type=(\S+) geometry=(\d+)x(\d+)\+(-?\d+)\+(-?\d+) "
                         r"class=zelq-conv name=(.*)$")
    found = []
    for line in window_log.windows():
        match = pattern.match(line)
        if match and match.group(8) == name and int(match.group(2)) == pid and match.group(3) == kind:
            found.append({"id": match.group(1), "size": (int(match.group(4)), int(match.group(5))),
                          "at": (int(match.group(6)), int(match.group(7)))})
    return found


class RunningConv:
    """One start of the program in the X session; stdout and stderr go to files (or stderr to a terminal)."""

    def __init__(self, program, xserver, window_log, host_tools, arguments=(), terminal=False, stderr_closed=False,
                 **extra):
        self.program, self.xserver, self.window_log, self.host_tools = program, xserver, window_log, host_tools
        self.records = program.records
        environment = program.environment(DISPLAY=xserver.display, XDG_RUNTIME_DIR=self._runtime_dir(), **extra)
        self._out = open(os.path.join(program.folder, "stdout"), "w+b")
        if terminal:
            self._terminal, self._err = os.openpty()
            err = self._err
        else:
            self._terminal = None
            self._err = open(os.path.join(program.folder, "stderr"), "w+b")
            err = self._err
        # Started as from a shell with 2>&-: standard error closed.
        closing = ["sh", "-c", 'exec "$0" "$@" 2>&-'] if stderr_closed else []
        self.process = subprocess.Popen([*closing, program.program, *arguments], cwd=program.work_dir,
                                        env=environment, stdin=subprocess.DEVNULL, stdout=self._out, stderr=err)

    def _runtime_dir(self):
        folder = os.path.join(self.program.folder, "runtime")
        os.makedirs(folder, mode=0o700, exist_ok=True)
        return folder

    def window(self, name=CAPTION, kind="normal"):
        """The mapped window of that name and type ("normal", or "dialog"), once it is there."""

        def shown():
            found = _window_lines(self.window_log, name, self.process.pid, kind)
            assert found, (f"no window {name!r} of pid {self.process.pid} mapped (exit status {self.process.poll()}): "
                           f"{self.window_log.windows()}")
            return found[0]

        return eventually(shown, 30, f"the window {name!r}")

    def wait_window(self):
        return self.window(CAPTION)

    def assert_no_window(self, name, kind="dialog"):
        assert not _window_lines(self.window_log, name, self.process.pid, kind), f"a window '{name}' is up"

    def drop(self, paths, timeout_ms=20000, raw=False):
        """Drops the files (with `raw`, URIs sent as they are); returns the outcome once the program has taken
        the drop, refused it, or left it unanswered for `timeout_ms`."""
        # The main window, by its id: the error box bears the program's name too.
        return drop(self.host_tools, self.xserver, self.process.pid, CAPTION, paths, timeout_ms, raw,
                    window=self.wait_window()["id"])

    def box(self):
        """The error box, once it is up."""
        return self.window(BOX_TITLE, "dialog")

    def assert_box(self, kind, name=None):
        """The error box is up, and the message it shows, "Cannot open file NAME" ("open") or "Cannot create
        file NAME" ("create"), then the system's reason, of `name` (quoted as the program quotes names) or of
        any name when None; returns the name (as the message shows it, when None was given). The program
        writes the message on standard error just before it shows the box, which X cannot read."""
        self.box()
        with open(os.path.join(self.program.folder, "stderr"), "rb") as written:  # an offset of its own
            lines = written.read().decode("utf-8", "replace").splitlines()
        shown = None if name is None else quoted(os.fsencode(name)).decode("utf-8", "replace")
        pattern = re.compile(("zelq-conv: Cannot open file " if kind == "open" else "zelq-conv: Cannot create file ")
                             + ("(.*?)" if name is None else "(" + re.escape(shown) + ")") + ": [^:]+")
        match = pattern.fullmatch(lines[-1]) if lines else None
        assert match, f"the box's message: expected {pattern.pattern}, got {lines}"
        return match.group(1) if name is None else name

    def name_of(self, path):
        """A path as the program names it in its messages."""
        return os.fsdecode(path)

    def expected_start(self, path, base):
        """(source, output base) as the stand-in records them when the program builds `path` with the output
        base `base`."""
        return os.fsencode(path), os.fsencode(base)

    def press_ok(self, box=None):
        """Presses Return on the keyboard, as a user answers the box (XTEST: xdotool without --window), once
        the box has the keyboard's focus: a key before it would go to whatever had it."""
        box = box or self.box()

        def focused():
            focus = subprocess.run(["xdotool", "getwindowfocus"], env=self.xserver.env, capture_output=True,
                                   text=True, timeout=30).stdout.strip()
            assert focus.isdigit() and int(focus) == int(box["id"], 16), \
                f"the box {box['id']} has no focus; {focus or 'nothing'} has"

        eventually(focused, 30, "the error box to have the keyboard's focus")
        subprocess.run(["xdotool", "key", "Return"], env=self.xserver.env, check=True, timeout=30)
        eventually(lambda: self.assert_no_window(BOX_TITLE), 30, "the box to close")

    def assert_nothing_started(self):
        self.program.assert_nothing_started()

    def assert_usable(self):
        """The main window is there, no box over it, and the program runs."""
        assert self.process.poll() is None, f"the program ended with {self.process.poll()}"
        assert _window_lines(self.window_log, CAPTION, self.process.pid, "normal"), "the main window is not mapped"
        self.assert_no_window(BOX_TITLE)

    def close(self):
        """Closes the window as a window manager's close button does; returns the exit status."""
        window = self.wait_window()
        subprocess.run([self.host_tools.path("x_windows"), "close", window["id"]], env=self.xserver.env,
                       check=True, timeout=30)
        return self.wait()

    def geometry(self, window):
        """The window's size and place now, (width, height, x, y): it grows at the first build."""
        shown = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(int(window["id"], 16))],
                               env=self.xserver.env, capture_output=True, text=True, timeout=30, check=True).stdout
        values = dict(line.split("=", 1) for line in shown.split())
        return int(values["WIDTH"]), int(values["HEIGHT"]), int(values["X"]), int(values["Y"])

    def output_text(self, window):
        """The text of the output view, as a user copies it from the keyboard: the window focused (its view
        has the keyboard), Ctrl+A, Ctrl+C, and the clipboard read back from the program; Ctrl+End then takes
        the selection away. No click: one on a link would open its file."""
        keys = self.xserver.env
        subprocess.run(["xdotool", "windowfocus", "--sync", str(int(window["id"], 16)),
                        "key", "ctrl+a", "key", "ctrl+c", "key", "ctrl+End"], env=keys, check=True, timeout=30)
        copied = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=keys, capture_output=True,
                                timeout=30)
        return copied.stdout.decode("utf-8", "replace") if copied.returncode == 0 else ""

    def wait(self):
        """The exit status, once it has ended."""
        try:
            return self.process.wait(timeout=EXIT_LIMIT_SECONDS)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"waited {EXIT_LIMIT_SECONDS} s for the program to end; it still runs") from None

    def stderr(self):
        if self._terminal is None:
            self._err.seek(0)
            return self._err.read()
        os.close(self._err)
        self._err = None
        data = b""
        try:
            while chunk := os.read(self._terminal, 4096):
                data += chunk
        except OSError:  # the terminal's other end is closed: all is read
            pass
        return data.replace(b"\r\n", b"\n")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=EXIT_LIMIT_SECONDS)
        self._out.close()
        if self._terminal is not None:
            os.close(self._terminal)
            if self._err is not None:
                os.close(self._err)
        else:
            self._err.close()
