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
from .waiting import wait_for_line

ORCA = "/usr/bin/orca"
# The Python Orca is written for, with its GObject bindings (AT-SPI among them).
PYTHON = "/usr/bin/python3"
# Orca's debug log is a file it opens itself, buffered: a reader would see its last lines only once it ends.
# The real Orca, with that one file opened line-buffered.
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
runpy.run_path(%r, run_name="__main__")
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
        self._orca = subprocess.Popen([PYTHON, "-c", _LINE_BUFFERED, self.log, "--replace",
                                       "--debug-file", self.log], env=environment, stdin=subprocess.DEVNULL,
                                      stdout=self._out, stderr=subprocess.STDOUT)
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
        # Nothing of the private session needs Orca's own goodbye (it may wait on its speech server).
        orca = getattr(self, "_orca", None)
        if orca is not None and orca.poll() is None:
            orca.kill()
            orca.wait(timeout=30)
        # What the session started on its own: the accessibility bus, speech-dispatcher.
        for pid in processes_with(self._entry.encode()):
            if pid != self._bus.pid:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        # The bus last, and asked to end: it removes its socket from /tmp then.
        if self._bus.poll() is None:
            self._bus.terminate()
            try:
                self._bus.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self._bus.kill()
                self._bus.wait(timeout=30)
        if self._bus.stdout:
            self._bus.stdout.close()
        self._out.close()
