"""Real drops: the host tool xdnd_drop plays the drag source of the XDND protocol.

It finds the target by its X window's _NET_WM_PID (and caption), drops at the
client centre and returns once the target has sent XdndFinished: the target's
toolkit has taken the drop. Exit 0 accepted, 2 refused, 3 timed out."""

import subprocess


def drop(tools, xserver, pid, name, paths, timeout_ms=20000, raw=False):
    """Drops the files `paths` onto the window of the Linux process `pid` named `name`; returns the exit code.
    With `raw`, `paths` are URIs (str or bytes) that go into the text/uri-list exactly as they are."""
    done = subprocess.run(
        [tools.path("xdnd_drop"), "--pid", str(pid), "--name", name, "--timeout-ms", str(timeout_ms),
         *(["--raw"] if raw else []), *paths],
        env=xserver.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=timeout_ms / 1000 + 30)
    return done.returncode, done.stderr.decode("utf-8", "replace").strip()


def assert_dropped(tools, xserver, pid, name, paths):
    code, reason = drop(tools, xserver, pid, name, paths)
    assert code == 0, f"xdnd_drop failed ({code}): {reason}"
