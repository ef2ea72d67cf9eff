"""Debian's Orca as a blind user runs it, headless: on an X server and a D-Bus session of its own (the
accessibility bus starts on demand), its speech written to its debug log, line by line, as "SPEECH OUTPUT:
'…'". Speech goes to speech-dispatcher, which plays to no sound device here; what was spoken is the log's.

Every process of the session (the bus, Orca, the accessibility bus and registry, speech-dispatcher) carries
one environment entry, by which the ones the session started are found and ended."""

import os
import re
import signal
import subprocess
import uuid

from .conv_linux import processes_with
from .waiting import end_process, eventually, wait_for_line

ORCA = "/usr/bin/orca"
# The Python Orca is written for, with its GObject bindings (AT-SPI among them).
PYTHON = "/usr/bin/python3"
# Orca's debug log is a file it opens itself, buffered: a reader would see its last lines only once it ends.
# The real Orca, with that one file opened line-buffered.
# This Orca has a bus and a display of its own, and starts beside any other Orca of the user (the user's
# own, another run's): Orca's start-up check that refuses to run beside one of the same user is set aside.
# The session ends only the processes it started, found by its environment entry.
_LINE_BUFFERED = """
import builtins, runpy, sys
log, arguments = sys.argv[1], sys.argv[2:]
opened = builtins.open
def open_log(file, mode="r", *rest, **named):
    if file == log and "w" in mode:
        return opened(file, mode, buffering=1, encoding="utf-8", errors="replace")
    return opened(file, mode, *rest, **named)
builtins.open = open_log
sys.argv = [%r] + arguments
launcher = runpy.run_path(%r, run_name="orca_launcher")
launcher["main"].__globals__["otherOrcas"] = lambda: []
sys.exit(launcher["main"]())
""" % (ORCA, ORCA)
_SPOKEN = re.compile(r" - SPEECH OUTPUT: '(.*)'(?:\{.*\})?$")


class ScreenReader:
    def __init__(self, folder, xserver):
        self.folder = folder
        self.log = os.path.join(folder, "orca.log")
        home, runtime = os.path.join(folder, "home"), os.path.join(folder, "runtime")
        for made in (home, runtime):
            os.makedirs(made, mode=0o700, exist_ok=True)
        self._entry = "ZELQ_SCREEN_READER=" + uuid.uuid4().hex
        name, value = self._entry.split("=", 1)
        environment = {key: value for key, value in os.environ.items()
                       if not key.startswith(("DBUS_", "WAYLAND_", "XDG_", "QT_", "GTK_", "AT_SPI"))}
        environment.update({name: value}, DISPLAY=xserver.display, HOME=home, XDG_RUNTIME_DIR=runtime)
        self._out = open(os.path.join(folder, "session.out"), "wb")
        self._bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                     env=environment, stdout=subprocess.PIPE, stderr=self._out)
        address = self._bus.stdout.readline().decode().strip()  # written once the bus listens
        if not address:
            self.stop()
            raise RuntimeError(f"dbus-daemon did not start (see {folder}/session.out)")
        environment["DBUS_SESSION_BUS_ADDRESS"] = address
        self.env = environment
        self._orca = subprocess.Popen([PYTHON, "-c", _LINE_BUFFERED, self.log, "--debug-file", self.log],
                                      env=environment, stdin=subprocess.DEVNULL, stdout=self._out,
                                      stderr=subprocess.STDOUT)
        try:
            # From here on it listens to every program that starts on the session.
            wait_for_line(self.log, lambda line: "ORCA: Startup complete" in line, 60, "Orca to start")
        except AssertionError:
            self.stop()
            raise

    def program_environment(self):
        """What a program started for the reader needs: its bus (the display is the caller's)."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.env["DBUS_SESSION_BUS_ADDRESS"]}

    def spoken(self):
        """Everything Orca said, in order."""
        with open(self.log, encoding="utf-8", errors="replace") as log:
            return [match.group(1) for match in map(_SPOKEN.search, log) if match]

    def stop(self):
        # Each process of the session is asked to end, and killed only if it does not: a bus that ends
        # removes its socket, which a killed one leaves behind. Orca first, so that it speaks no more.
        orca = getattr(self, "_orca", None)
        if orca is not None:
            end_process(orca, 10)
        # What the session started on its own: the accessibility bus and registry, speech-dispatcher.
        _end_started([pid for pid in processes_with(self._entry.encode()) if pid != self._bus.pid])
        end_process(self._bus, 10)
        if self._bus.stdout:
            self._bus.stdout.close()
        self._out.close()


def _running(pid):
    """Whether the process is there and not a zombie."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as stat:
            return stat.read().rsplit(b")", 1)[1].split()[0] != b"Z"
    except OSError:
        return False


def _signal(pids, how):
    for pid in pids:
        try:
            os.kill(pid, how)
        except ProcessLookupError:
            pass


def _end_started(pids):
    """Ends processes the session started that are not children of this one (the bus started them): SIGTERM,
    then SIGKILL for any still running after 10 s."""

    def gone():
        running = [pid for pid in pids if _running(pid)]
        assert not running, f"still running: {running}"

    _signal(pids, signal.SIGTERM)
    try:
        eventually(gone, 10, "the session's processes to end")
    except AssertionError:
        _signal(pids, signal.SIGKILL)
        eventually(gone, 30, "the session's processes to end when killed")
