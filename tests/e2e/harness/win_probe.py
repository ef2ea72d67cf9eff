"""win_probe, the Windows side of the test tools: reads and drives the windows of
another Wine process as a user would see them (see tests/e2e/windows/win_probe.cpp).

Its reports are key=value lines in UTF-8, with \\ \\n \\r \\t escaped in values."""

import re
import subprocess
import tempfile

_ESCAPES = {"\\": "\\", "n": "\n", "r": "\r", "t": "\t"}


class Report:
    def __init__(self, text):
        self.lines = [line.rstrip("\r") for line in text.split("\n") if line.rstrip("\r")]

    def values(self, key):
        prefix = key + "="
        return [_unescape(line[len(prefix):]) for line in self.lines if line.startswith(prefix)]

    def get(self, key, default=None):
        """The first value of `key`, unescaped."""
        found = self.values(key)
        return found[0] if found else default

    def window_of_class(self, window_class):
        """The part of a `windows` report about the first window of that class (None: there is none)."""
        block = []
        for line in self.lines + ["window="]:
            if line.startswith("window=") and block:
                if f"window.class={window_class}" in block:
                    return Report("\n".join(block))
                block = []
            block.append(line)
        return None

    def visible_classes(self):
        classes, current = [], None
        for line in self.lines:
            if line.startswith("window.class="):
                current = line[len("window.class="):]
            elif line == "window.visible=1":
                classes.append(current)
        return classes

    def __str__(self):
        return " ".join(self.lines)


def _unescape(value):
    return re.sub(r"\\(.)", lambda m: _ESCAPES.get(m.group(1), m.group(0)), value)


class WinProbe:
    """win_probe.exe run in a Wine prefix; `locale` picks the environment of one call."""

    def __init__(self, prefix, exe, cwd):
        self.prefix = prefix
        self.exe = exe
        self.cwd = cwd

    def command(self, *args):
        return self.prefix.command(self.exe, *args)

    def run(self, *args, locale=None, timeout=60):
        """(exit code, report, error text) of one call.

        Its output goes through files, not pipes: Wine's own processes, started by whichever program
        comes first, would inherit a pipe and hold it open for the whole session."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            code = subprocess.run(self.command(*args), env=self.prefix.env(locale), cwd=self.cwd, stdout=out,
                                  stderr=err, timeout=timeout).returncode
            out.seek(0)
            err.seek(0)
            return code, Report(out.read().decode("utf-8", "replace")), err.read().decode("utf-8", "replace").strip()

    def report(self, *args, locale=None, what=None):
        """The report of a call that must succeed."""
        code, report, error = self.run(*args, locale=locale)
        assert code == 0, f"{what or 'win_probe ' + ' '.join(args)}: exit {code}: {error} {report}"
        return report

    def wait_window(self, target, window_class, timeout_ms):
        return self.report("wait-window", *target, window_class, str(timeout_ms),
                           what=f"no visible {window_class} window")

    def messagebox(self, pid, timeout_ms=20000):
        return self.report("messagebox", str(pid), str(timeout_ms), what="no message box")

    def press(self, pid, button):
        return self.run("press", str(pid), str(button))[1]

    def windows(self, pid):
        return self.report("windows", str(pid))
