"""GNOME Files (nautilus, GTK 4) on the session's X server, as the file manager a user drags songs from:
a window on one folder, its file icons found as a user's eyes find them (the names read from a screenshot
by tesseract), and real drags made with the pointer (XTEST, through xdotool), released only once the target
has accepted the drag, which the drag's cursor shows (x_windows cursor)."""

import os
import shutil
import subprocess
import tempfile

from .waiting import end_process, eventually

LIMIT_SECONDS = 60
# A file's name stands under its icon: a point this far above the name's top lies on the icon.
ICON_ABOVE_NAME = 30


def _unmount_inside(folder):
    """Unmounts, innermost first and lazily, what the session mounted inside `folder`: gvfs's and the document
    portal's FUSE file systems outlive a session ended by a signal, and a folder holding one cannot be removed."""
    real = os.path.realpath(folder)
    with open("/proc/self/mountinfo") as mounts:
        # The mount point is the fifth field, with a space, a tab or a backslash written in octal.
        points = [line.split()[4].encode().decode("unicode_escape") for line in mounts]
    for point in sorted((p for p in points if p == real or p.startswith(real + "/")), key=len, reverse=True):
        for tool in (["fusermount3", "-u", "-z"], ["fusermount", "-u", "-z"], ["umount", "-l"]):
            if shutil.which(tool[0]) and subprocess.run(tool + [point], capture_output=True,
                                                         timeout=30).returncode == 0:
                break


def available():
    """Why GNOME Files cannot be had here, or None."""
    for program in ("nautilus", "dbus-run-session", "tesseract", "xdotool", "import", "convert"):
        if shutil.which(program) is None:
            return f"{program} is not installed"
    return None


class GnomeFiles:
    def __init__(self, xserver, host_tools, folder, home):
        self.xserver, self.host_tools = xserver, host_tools
        runtime = tempfile.mkdtemp(prefix="zelq-files-")
        environment = dict(xserver.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                           XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                           XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=runtime,
                           GDK_BACKEND="x11", GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1", LANG="C.UTF-8",
                           GVFS_DISABLE_FUSE="1")
        environment.pop("WAYLAND_DISPLAY", None)
        os.makedirs(home, exist_ok=True)
        self._runtime = runtime
        self._log = open(os.path.join(home, "nautilus.log"), "wb")
        self.process = subprocess.Popen(["dbus-run-session", "--", "nautilus", "--new-window", folder],
                                        env=environment, stdin=subprocess.DEVNULL, stdout=self._log,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        try:
            self.window = eventually(self._window, LIMIT_SECONDS, "GNOME Files' window")
        except BaseException:
            self.stop()
            raise

    def _xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=self.xserver.env, capture_output=True, text=True,
                              timeout=30)

    def _window(self):
        assert self.process.poll() is None, f"nautilus ended with {self.process.returncode}"
        found = self._xdotool("search", "--onlyvisible", "--class", "org.gnome.Nautilus").stdout.split()
        assert found, "no window of GNOME Files yet"
        return int(found[-1])

    def geometry(self):
        shown = self._xdotool("getwindowgeometry", "--shell", str(self.window)).stdout
        values = dict(line.split("=", 1) for line in shown.split())
        return int(values["WIDTH"]), int(values["HEIGHT"]), int(values["X"]), int(values["Y"])

    def icon(self, name, folder):
        """Where the icon of the file `name` is on the screen, once the window shows it."""

        def shown():
            width, height, x, y = self.geometry()
            shot = os.path.join(folder, "files.png")
            self.xserver.screenshot(shot, (width, height, x, y))
            # Three times as large and grey: tesseract reads the small labels of the icon view so.
            subprocess.run(["convert", shot, "-resize", "300%", "-colorspace", "Gray", shot], check=True, timeout=30)
            words = subprocess.run(["tesseract", shot, "-", "tsv"], capture_output=True, text=True, timeout=60,
                                   env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout
            for row in words.splitlines()[1:]:
                cells = row.split("\t")
                if len(cells) == 12 and cells[11].strip() == name:
                    left, top, word_width = (int(cells[i]) // 3 for i in (6, 7, 8))
                    return x + left + word_width // 2, y + top - ICON_ABOVE_NAME
            raise AssertionError(f"no file named {name!r} read in the window")

        return eventually(shown, LIMIT_SECONDS, f"the icon of {name}")

    def cursor(self):
        shown = subprocess.run([self.host_tools.path("x_windows"), "cursor"], env=self.xserver.env,
                               capture_output=True, text=True, timeout=30).stdout.strip()
        return shown.partition("=")[2]

    def drag(self, start, end):
        """Drags from `start` to `end` with the pointer's first button, as a hand does. The drag starts once
        the pointer has moved far enough with the button down; the button is let go only once the target has
        accepted the drag (the cursor says "dnd-copy"): its answer to the pointer's last move."""
        self._xdotool("mousemove", "--sync", str(start[0]), str(start[1]), "mousedown", "1")
        try:
            step = [0]

            def dragging():
                step[0] += 1
                self._xdotool("mousemove", "--sync", str(start[0] + 4 * step[0]), str(start[1] + 2 * step[0]))
                assert self.cursor().startswith("dnd-"), f"no drag yet (cursor {self.cursor()!r})"

            eventually(dragging, LIMIT_SECONDS, "the drag to start")
            nudge = [0]

            def accepted():
                # Each move is an XdndPosition the target answers.
                nudge[0] = 1 - nudge[0]
                self._xdotool("mousemove", "--sync", str(end[0] + nudge[0]), str(end[1]))
                cursor = self.cursor()
                assert cursor == "dnd-copy", f"not accepted (cursor {cursor!r})"

            eventually(accepted, LIMIT_SECONDS, "the target to accept the drag")
        finally:
            self._xdotool("mouseup", "1")
        eventually(lambda: self._ended(), LIMIT_SECONDS, "the drag to end")

    def _ended(self):
        assert not self.cursor().startswith("dnd-"), "the drag goes on"

    def stop(self):
        # The whole session: the bus and the services it started for GNOME Files.
        end_process(self.process, 30, lambda: os.killpg(self.process.pid, 15), lambda: os.killpg(self.process.pid, 9))
        self._log.close()
        _unmount_inside(self._runtime)
        shutil.rmtree(self._runtime, ignore_errors=True)
