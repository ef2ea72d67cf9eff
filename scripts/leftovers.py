#!/usr/bin/python3
"""What a test run left in the user's home and in /tmp: `leftovers.py before FILE` notes what is
there, `leftovers.py after FILE` names every entry that appeared or went since, and fails if any did.

The home is looked at to a depth of four folders (~/.local/share/mime/packages), leaving out the
checkout when it lies in the home; /tmp at its top, where programs make their folders and sockets: the
user's own entries, leaving out the shared socket folders the system keeps there for every user and the
locks of X displays still in use (Xvfb keeps its lock there whatever TMPDIR says, and removes it as it
ends)."""
import os
import re
import sys

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
SYSTEM_FOLDERS = {".X11-unix", ".ICE-unix", ".XIM-unix", ".font-unix", ".Test-unix"}
DEPTH = 4


def home_entries(home):
    found = set()
    for folder, folders, files in os.walk(home):
        depth = os.path.relpath(folder, home).count(os.sep) + (folder != home)
        keep = []
        for name in folders:
            path = os.path.join(folder, name)
            if os.path.realpath(path) == SOURCE_DIR:
                continue
            found.add(path + "/")
            if depth + 1 < DEPTH and not os.path.islink(path):
                keep.append(name)
        folders[:] = keep
        found.update(os.path.join(folder, name) for name in files)
    return found


def live_display_lock(path):
    """Whether `path` is the lock of an X display whose server runs: another session's, in use."""
    if not re.fullmatch(r"/tmp/\.X\d+-lock", path):
        return False
    try:
        with open(path) as lock:
            os.kill(int(lock.read().strip()), 0)
        return True
    except (OSError, ValueError):
        return False


def tmp_entries():
    """The user's own entries at the top of /tmp: what another user, or the system, makes there meanwhile
    is theirs."""
    found = set()
    for name in os.listdir("/tmp"):
        path = os.path.join("/tmp", name)
        try:
            mine = os.lstat(path).st_uid == os.getuid()
        except FileNotFoundError:
            continue
        if mine and name not in SYSTEM_FOLDERS and not live_display_lock(path):
            found.add(path)
    return found


def entries():
    home = os.path.realpath(os.path.expanduser("~"))
    return (home_entries(home) if os.path.isdir(home) else set()) | tmp_entries()


def main(step, record):
    now = entries()
    if step == "before":
        with open(record, "w", encoding="utf-8", errors="surrogateescape") as out:
            out.writelines(name + "\n" for name in sorted(now))
        return 0
    with open(record, encoding="utf-8", errors="surrogateescape") as kept:
        before = set(kept.read().splitlines())
    appeared, went = sorted(now - before), sorted(before - now)
    for name in appeared:
        print("left behind by the tests: %s" % name, file=sys.stderr)
    for name in went:
        print("gone during the tests: %s" % name, file=sys.stderr)
    return 1 if appeared or went else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
