"""A headless Wayland session for the Linux front end: sway with its headless backend, its windows read
through its IPC (swaymsg), and real drags made by the tests' own client (host tool wayland_drag), a
window of its own with a virtual pointer of its own.

sway refuses to run as root; as root it runs as a system user of the tests, in a runtime folder of its
own, and root's clients reach its socket there (root passes the folder's permissions)."""

import glob
import json
import os
import pwd
import shutil
import subprocess
import tempfile
import threading

from .waiting import end_process, eventually

SESSION_USER = "zelq-wayland"
OUTPUT_SIZE = (1280, 800)
LIMIT_SECONDS = 30


def available():
    """Why a Wayland session cannot be had here, or None."""
    for program in ("sway", "swaymsg"):
        if shutil.which(program) is None:
            return f"{program} is not installed"
    return None


def _session_user():
    try:
        return pwd.getpwnam(SESSION_USER)
    except KeyError:
        # useradd lies in /usr/sbin, which a user's PATH (as sudo may keep it) lacks.
        useradd = shutil.which("useradd") or "/usr/sbin/useradd"
        subprocess.run([useradd, "--system", "--user-group", "--no-create-home", "--shell", "/usr/sbin/nologin",
                        SESSION_USER], check=True)
        return pwd.getpwnam(SESSION_USER)


class WaylandSession:
    """sway on a runtime folder of its own; its log in `folder`."""

    def __init__(self, folder):
        self.runtime = tempfile.mkdtemp(prefix="zelq-wayland-")
        command = ["sway", "-c", os.path.join(self.runtime, "config")]
        with open(command[-1], "w") as config:
            config.write(f"output HEADLESS-1 resolution {OUTPUT_SIZE[0]}x{OUTPUT_SIZE[1]}\n"
                         "default_border none\nfocus_follows_mouse no\n")
        if os.geteuid() == 0:
            user = _session_user()
            os.chown(self.runtime, user.pw_uid, user.pw_gid)
            command = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}", "--clear-groups", "--",
                       *command]
        os.chmod(self.runtime, 0o700)
        environment = {"XDG_RUNTIME_DIR": self.runtime, "HOME": self.runtime, "PATH": "/usr/bin:/bin",
                       "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        self._log = open(os.path.join(folder, "sway.log"), "wb")
        self.process = subprocess.Popen(command, env=environment, cwd="/", stdin=subprocess.DEVNULL,
                                        stdout=self._log, stderr=subprocess.STDOUT)
        try:
            self.display = eventually(self._socket, LIMIT_SECONDS, "sway's Wayland socket")
            self.ipc = eventually(self._ipc, LIMIT_SECONDS, "sway's IPC socket")
        except BaseException:
            self.stop()
            raise

    def _socket(self):
        assert self.process.poll() is None, f"sway ended with {self.process.returncode}; see {self._log.name}"
        names = [os.path.basename(path) for path in glob.glob(os.path.join(self.runtime, "wayland-*"))
                 if not path.endswith(".lock")]
        assert names, "no socket yet"
        return names[0]

    def _ipc(self):
        sockets = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
        assert sockets, "no IPC socket yet"
        return sockets[0]

    def environment(self, base):
        """`base` made a client's environment of this session, with no X display."""
        environment = dict(base)
        environment.pop("DISPLAY", None)
        environment.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.display, SWAYSOCK=self.ipc)
        return environment

    def windows(self):
        """{app id: the window's node} of the windows on screen."""
        tree = json.loads(subprocess.check_output(["swaymsg", "-t", "get_tree"], env=self.environment(os.environ)))
        found = {}

        def walk(node):
            if node.get("app_id"):
                found[node["app_id"]] = node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(tree)
        return found

    def screenshot(self, path):
        subprocess.run(["grim", path], env=self.environment(os.environ), check=True)

    def stop(self):
        end_process(self.process, 10)
        self._log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)


def center(node):
    rect = node["rect"]
    return rect["x"] + rect["width"] // 2, rect["y"] + rect["height"] // 2


class DragSource:
    """One run of the host tool wayland_drag (`tool`) offering `uris`: its window, once the compositor has
    laid it out, and the drag from it."""

    def __init__(self, session, tool, uris):
        self.session = session
        self.lines = []
        self.process = subprocess.Popen([tool, *uris],
                                        env=session.environment(os.environ), stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.append(line.strip())

    def _placed(self, target_app_id):
        """Both windows where sway shows them, each at the size it was given: the source has drawn the
        size it reports, so a pointer over it reaches it."""
        assert self.process.poll() is None, f"wayland_drag ended: {self.lines}"
        sizes = [line for line in self.lines if line.startswith("size ")]
        assert "mapped" in self.lines and sizes, f"not mapped yet: {self.lines}"
        windows = self.session.windows()
        assert "zelq-drag-source" in windows and target_app_id in windows, f"windows: {sorted(windows)}"
        source, target = windows["zelq-drag-source"], windows[target_app_id]
        rect = source["rect"]
        assert sizes[-1] == f"size {rect['width']} {rect['height']}", f"{sizes[-1]}, laid out {rect}"
        assert source.get("visible") and target.get("visible"), "not both visible"
        return source, target

    def drag_onto(self, target_app_id, point=None):
        """Drags from the middle of the source's window to `point` (default: the middle of the target's);
        how it ended: "finished", "cancelled", "unanswered"."""
        source, target = eventually(lambda: self._placed(target_app_id), LIMIT_SECONDS, "both windows laid out")
        sx, sy = center(source)
        tx, ty = point or center(target)
        self.process.stdin.write(f"drag {sx} {sy} {tx} {ty} {OUTPUT_SIZE[0]} {OUTPUT_SIZE[1]}\n")
        self.process.stdin.flush()
        try:
            self.process.wait(timeout=LIMIT_SECONDS * 2)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError(f"wayland_drag did not end: {self.lines}") from None
        self._reader.join(LIMIT_SECONDS)  # its output read to the end
        return self.lines[-1] if self.lines else ""

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
