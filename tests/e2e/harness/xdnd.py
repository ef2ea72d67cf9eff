"""Real drops: the host tool xdnd_drop plays the drag source of the XDND protocol.

It finds the target by its X window's _NET_WM_PID (and caption), drops at the
client centre and returns once the target has sent XdndFinished: the target's
toolkit has taken the drop. Exit 0 accepted, 2 refused, 3 timed out."""

import subprocess
from collections import namedtuple

TAKEN, REFUSED, UNANSWERED = 0, 2, 3


class DropOutcome(namedtuple("DropOutcome", "code reason")):
    """What became of a drop: xdnd_drop's exit code and, when it failed, its reason."""

    @property
    def taken(self):
        return self.code == TAKEN

    def __str__(self):
        return {TAKEN: "taken", REFUSED: "refused", UNANSWERED: "left unanswered"}.get(
            self.code, f"xdnd_drop failed ({self.code})") + (f": {self.reason}" if self.reason else "")


def drop(tools, xserver, pid, name, paths, timeout_ms=20000, raw=False, window=None):
    """Drops the files `paths` onto the window of the Linux process `pid` named `name` (or onto the window
    `window`, "0x…", where a dialog of the program has its name too); returns its outcome once the target has
    answered, or after `timeout_ms`. With `raw`, `paths` are URIs (str or bytes) that go into the
    text/uri-list exactly as they are."""
    target = ["--window", window] if window else ["--pid", str(pid), "--name", name]
    done = subprocess.run(
        [tools.path("xdnd_drop"), *target, "--timeout-ms", str(timeout_ms),
         *(["--raw"] if raw else []), *paths],
        env=xserver.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=timeout_ms / 1000 + 30)
    return DropOutcome(done.returncode, done.stderr.decode("utf-8", "replace").strip())
