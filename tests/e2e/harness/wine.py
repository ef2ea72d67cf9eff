"""Wine for the Windows front end: a prefix of our own, its server, paths, locales.

A prefix is made once by scripts/wine-prefix.sh (fonts, no Mono or Gecko
prompts) and is used by one run at a time (a lock file beside it). During a
session its wineserver is kept running (`wineserver -p`), so that each program
starts quickly; `stop` ends that server and whatever still runs in the prefix,
and nothing else. A second prefix (other fonts, other settings) is another
WinePrefix object on another path.

The environment of a Wine program is chosen per call (`env`), so a test can
run one program under another locale, hence another ANSI code page."""

import fcntl
import os
import subprocess
import time

from .locales import compiled
from .options import ROOT

WINESERVER = "/usr/lib/wine/wineserver"


def winpath(path):
    """The Windows name of a Linux path: Wine maps the Linux root to Z:."""
    return "Z:" + path.replace("/", "\\")


def loader_for(program):
    """The Wine loader that runs the Windows program, as cmake/wine-run.sh chooses it (None: it cannot run
    here)."""
    chosen = subprocess.run([os.path.join(ROOT, "cmake", "wine-run.sh"), "--loader", program], capture_output=True,
                            text=True, timeout=60)
    return chosen.stdout.strip() if chosen.returncode == 0 else None


class Locale:
    """A Linux locale for Wine programs; Wine derives the ANSI code page from its character set."""

    def __init__(self, env):
        self.env = env

    @staticmethod
    def c_utf8():
        return Locale({"LC_ALL": "C.UTF-8"})

    @staticmethod
    def built(folder, name, charmap):
        """The locale `name`.`charmap` compiled into `folder` once (Debian ships only C.UTF-8 compiled)."""
        full = compiled(folder, name, charmap)
        if full is None:
            raise RuntimeError(f"cannot build the {name}.{charmap} locale in {folder}")
        return Locale({"LOCPATH": folder, "LC_ALL": full})


class WinePrefix:
    """A prefix at `path`, made ready by the project's scripts/wine-prefix.sh (with `setup_options`: --plain
    for one as a new user has it), which takes the prefix in ZELQ_WINEPREFIX; locked for this run."""

    def __init__(self, root, path, setup_options=(), lock_seconds=300):
        self.root = root
        self.path = path
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self._lock = open(path + ".lock", "w")
        self._take_lock(lock_seconds)
        base = {k: v for k, v in os.environ.items() if k not in ("ZELQ_RECORD_DIR", "ZELQ_RELEASE_FILE")}
        # The rest of Wine's environment is cmake/wine-run.sh's, which starts every program.
        base.update(WINEPREFIX=path)
        self._base = base
        self._server(["-k"])  # a server left by an interrupted run
        # Wine's own processes outlive the programs that started them: none may hold our output open.
        subprocess.run([os.path.join(root, "scripts", "wine-prefix.sh"), *setup_options], env=dict(base, ZELQ_WINEPREFIX=path),
                       check=True, timeout=600, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)

    def command(self, program, *args):
        """The command line that runs `program` in this prefix: through cmake/wine-run.sh, which picks the
        loader and keeps Wine's fixed addresses free, as for every Windows program of the project."""
        return [os.path.join(self.root, "cmake", "wine-run.sh"), program, *args]

    def _take_lock(self, seconds):
        deadline = time.monotonic() + seconds
        while True:
            try:
                fcntl.flock(self._lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                return
            except BlockingIOError:
                if time.monotonic() >= deadline:
                    raise RuntimeError(f"another run holds {self.path}.lock")
                time.sleep(0.5)

    def _server(self, args):
        subprocess.run([WINESERVER, *args], env=self._base, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)

    def start_server(self, xserver):
        """One persistent server for the session, started on that X display."""
        self.xserver = xserver
        subprocess.run([WINESERVER, "-p"], env=self.env(), check=True, timeout=60, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def env(self, locale=None, **extra):
        """The environment of a Wine program: this prefix, the session's display, a locale, extra variables."""
        env = dict(self._base, LC_ALL="C.UTF-8")
        if getattr(self, "xserver", None):
            env["DISPLAY"] = self.xserver.display
        if locale:
            env.update(locale.env)
        env.update(extra)
        return env

    def stop(self):
        """Ends this prefix's server and every program still running in it."""
        self._server(["-k"])
        self._lock.close()
