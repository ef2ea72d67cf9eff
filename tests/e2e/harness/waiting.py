"""Waiting for observable events: every wait is for a condition, with a limit."""

import subprocess
import time

POLL_SECONDS = 0.05


def eventually(check, seconds, what=None):
    """Calls check() until it returns without an AssertionError, at most `seconds`.

    Windows, files and records appear asynchronously; the limit only bounds a
    failing run. Returns check()'s result; on time-out raises an AssertionError
    that says what was waited for (`what`, else the check's name), how long, and
    what the last attempt saw (its AssertionError)."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            return check()
        except AssertionError as error:
            if time.monotonic() >= deadline:
                waited_for = what or getattr(check, "__qualname__", repr(check))
                raise AssertionError(f"waited {seconds} s for {waited_for}; last saw: {error}") from None
        time.sleep(POLL_SECONDS)


def wait_for_line(path, predicate, seconds, what="the line"):
    """The first line of the text file `path` (as it grows) for which predicate(line) holds; `what` names it
    for the failure."""

    def found():
        try:
            with open(path, encoding="utf-8", errors="replace") as log:
                for line in log:
                    if predicate(line.rstrip("\n")):
                        return line.rstrip("\n")
        except FileNotFoundError:
            pass
        raise AssertionError(f"no such line in {path}")

    return eventually(found, seconds, f"{what} in {path}")


def end_process(process, seconds, ask=None, force=None):
    """Ends `process` if it still runs: asks it to end (`ask`, else SIGTERM), waits up to `seconds`, and
    then forces it (`force`, else SIGKILL); returns once it has ended."""
    if process.poll() is not None:
        return
    (ask or process.terminate)()
    try:
        process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        (force or process.kill)()
        process.wait()
