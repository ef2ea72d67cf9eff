"""A private X server for one test session, and the log of its window maps.

Xvfb chooses a free display itself (-displayfd), so that runs beside each
other never share one. The window log is kept by the host tool
`x_windows watch`: one line per map of a top-level window, and a line
"mark N" whenever the root's ZELQ_GUI_MARK property is set to N. The X server
orders both, so once a mark set after an action is in the log, every map that
action caused is logged before it. The watcher also plays the window
manager's part in WM_STATE, which Wine would otherwise wait 2 s for whenever
one of its windows goes away."""

import os
import re
import subprocess

from .waiting import wait_for_line


class HostTools:
    """The Linux test tools built by CMake (x_windows, xdnd_drop) in one folder."""

    def __init__(self, folder):
        self.folder = folder
        for tool in ("x_windows", "xdnd_drop"):
            if not os.access(self.path(tool), os.X_OK):
                raise RuntimeError(f"host tool {self.path(tool)} is missing: build the native preset first")

    def path(self, name):
        return os.path.join(self.folder, name)


class XServer:
    """Xvfb on a display it picked; `env` carries DISPLAY for the programs run on it."""

    def __init__(self, folder, screen="2560x800x24"):
        os.makedirs(folder, exist_ok=True)
        read_end, write_end = os.pipe()
        self._log = open(os.path.join(folder, "xvfb.log"), "wb")
        # -noreset: after its last client left, a resetting server refuses the next one for a moment.
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=self._log, stderr=subprocess.STDOUT)
        os.close(write_end)
        with os.fdopen(read_end) as told:
            number = told.readline().strip()  # written once the server listens
        if not number.isdigit():
            self.stop()
            raise RuntimeError(f"Xvfb did not start (see {folder}/xvfb.log)")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=30)
        self._log.close()

    def screenshot(self, path, crop=None):
        """The root window (or its part `crop` = (width, height, x, y)) saved as an image."""
        command = ["import", "-window", "root"]
        if crop:
            command += ["-crop", "%dx%d+%d+%d" % crop, "+repage"]
        subprocess.run(command + [path], env=self.env, check=True, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class WindowLog:
    """The X server's log of window maps and marks, written by `x_windows watch`."""

    def __init__(self, tools, xserver, folder):
        self.xserver = xserver
        self.path = os.path.join(folder, "x.log")
        self._mark = 0
        self._out = open(self.path, "wb")
        self.process = subprocess.Popen(
            [tools.path("x_windows"), "watch", "--wm-state", "--timeout-ms", str(4 * 3600 * 1000)],
            env=xserver.env, stdout=self._out, stderr=subprocess.STDOUT)
        wait_for_line(self.path, lambda line: line == "ready", 10, "x_windows watch to say ready")
        self._tools = tools

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=30)
        self._out.close()

    def mark(self):
        """Sets a new mark; returns the log lines between the previous mark and this one."""
        self._mark += 1
        subprocess.run(["xprop", "-root", "-f", "ZELQ_GUI_MARK", "8s", "-set", "ZELQ_GUI_MARK", str(self._mark)],
                       env=self.xserver.env, check=True, timeout=30)
        wait_for_line(self.path, lambda line: line == f"mark {self._mark}", 10, f"mark {self._mark}")
        lines, inside = [], self._mark == 1
        with open(self.path, encoding="utf-8", errors="replace") as log:
            for line in log.read().split("\n"):
                if line == f"mark {self._mark}":
                    break
                if inside:
                    lines.append(line)
                if line == f"mark {self._mark - 1}":
                    inside = True
        return lines

    def windows(self):
        """`x_windows list`: one line per top-level window that carries _NET_WM_PID."""
        done = subprocess.run([self._tools.path("x_windows"), "list"], env=self.xserver.env, check=True,
                              capture_output=True, timeout=30)
        return done.stdout.decode("utf-8", "replace").splitlines()


def mapped(events, window_class, name):
    """Whether the log lines `events` hold a map of a window of that class and name."""
    pattern = re.compile(r"^map .* class=" + re.escape(window_class) + " name=" + re.escape(name) + "$")
    return any(pattern.match(line) for line in events)

