"""conv.exe under Wine, as the end-to-end tests drive it.

Two ways in: StartedConv runs it from Linux without arguments (its window is
then a drop target that xdnd_drop finds by the Linux pid), LaunchedConv runs
it through win_probe with an exact Windows command line and show command. Both give an
object that reads its windows and its error box, presses OK, closes it and
tells its exit code. The stand-in assembler lies beside conv.exe and records
its starts in the case's "records" folder."""

import os
import re
import subprocess

from . import xdnd
from .records import StandInRecords
from .waiting import end_process, eventually, wait_for_line
from .win_probe import Report
from .wine import winpath

CAPTION = "Zelq song complier"
BOX_CAPTION = "conv"
ASSEMBLER = "rasm.exe"  # the stand-in's name beside conv.exe


def open_error(path):
    return f"ファイル {path} は開けません."


def create_error(path):
    return f"ファイル {path} を作成できません."


ERRORS = {"open": open_error, "create": create_error}


class ConvUnderTest:
    """What both ways share: the Windows process `win_pid` and its windows."""

    def __init__(self, session, case_dir, codepage):
        self.session = session
        self.probe = session.probe
        self.records = StandInRecords(os.path.join(case_dir, "records"), codepage)
        self.win_pid = None

    def form(self, timeout_ms=10000):
        """The report of the visible main window."""
        return self.probe.wait_window([str(self.win_pid)], "TForm1", timeout_ms)

    def wait_window(self):
        return self.form()

    def name_of(self, path):
        """A Linux path as the program names it in its messages."""
        return winpath(path)

    def expected_start(self, path, base):
        """(source, output base) as the stand-in records them when the program builds `path` with the output
        base `base` (Linux paths)."""
        return winpath(path), winpath(base)

    def label(self):
        return self.form().get("child.text")

    def assert_label(self, text):
        label = self.label()
        assert label == text, f"label: expected [{text}], got [{label}]"

    def assert_usable(self):
        """The main window is there and takes input."""
        form = self.form()
        assert form.get("window.visible") == "1", "main window not visible"
        assert form.get("window.enabled") == "1", "main window not enabled"

    def box(self, timeout_ms=20000):
        return self.probe.messagebox(self.win_pid, timeout_ms)

    def assert_box(self, kind, name=None):
        """The error box is up, with the message of `kind` ("open", "create") naming `name` (any name when None),
        caption conv, the stop icon, one OK button; returns the name it shows."""
        box = self.box()
        text = box.get("dialog.text", "")
        print(f"# the box reads: {text}")
        pattern = re.escape(ERRORS[kind]("@")).replace("@", "(.*)" if name is None else "(" + re.escape(name) + ")")
        match = re.fullmatch(pattern, text)
        assert match, f"box text: expected [{ERRORS[kind](name or '*')}], got [{text}]"
        assert box.get("dialog.caption") == BOX_CAPTION, f"box caption: {box.get('dialog.caption')}"
        assert box.get("dialog.icon.kind") == "hand", f"box icon: {box.get('dialog.icon.kind')}"
        buttons = [v for line in box.lines for k, _, v in [line.partition("=")] if k in ("button", "button.text")]
        assert buttons == ["1", "OK"], f"box buttons: {buttons}"
        return match.group(1)

    def assert_nothing_started(self):
        """No assembler was started: the running program has no child left, and none recorded a start.
        Looked at in this order, since the stand-in records its start before it ends, so a start made
        before this call is caught by one look or the other. Call it after an event that shows the
        program has handled the action (its box is up, its label changed), while it still runs."""
        # Wine also starts its own desktop process (explorer.exe) from whichever program needs it first.
        children = self.probe.report("children", str(self.win_pid)).values("child.exe")
        assert ASSEMBLER not in children, f"the program started {children}"
        self.records.assert_none()

    def press_ok(self, box=None):
        """Presses OK on the box (the box is found by the program's pid: `box` is for the protocol's sake)."""
        report = self.probe.press(self.win_pid, 1)
        assert report.get("dialog.closed") == "1", f"the box did not close on OK: {report}"

    def close_window(self):
        """Closes the program's visible windows, waiting until it has one (a close was once seen to find
        none, reason unknown: the failure now says what win_probe saw and whether the program still ran)."""
        def closed():
            code, report, error = self.probe.run("close", str(self.win_pid))
            assert code == 0, f"win_probe close: exit {code}: {error} {report}; program still runs: {self.process.poll() is None}"

        eventually(closed, 10, f"a visible window of {self.win_pid} to close")


class StartedConv(ConvUnderTest):
    """conv.exe started from Linux with no argument: the window and drop target."""

    def __init__(self, session, case_dir, locale=None, codepage="cp1252", **env):
        super().__init__(session, case_dir, codepage)
        self.locale = locale
        self._log = open(os.path.join(case_dir, "conv.log"), "wb")
        env.setdefault("ZELQ_RECORD_DIR", winpath(self.records.folder))
        self.process = subprocess.Popen(session.prefix.command(session.conv_exe),
                                        env=session.prefix.env(locale, **env), cwd=session.work,
                                        stdout=self._log, stderr=subprocess.STDOUT)
        try:
            self.first_form = self.probe.wait_window(["--caption", CAPTION], "TForm1", 30000)
        except BaseException:
            self.end()
            raise
        self.win_pid = self.first_form.get("pid")

    def drop(self, paths, timeout_ms=20000):
        """Drops the files through real XDND; returns the outcome (see xdnd.DropOutcome)."""
        return xdnd.drop(self.session.tools, self.session.xserver, self.process.pid, CAPTION, paths, timeout_ms)

    def close(self):
        """Closes the window as a user would; returns the exit code."""
        self.close_window()
        return self.wait()

    def wait(self):
        """The exit code, once it has ended."""
        try:
            return self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            raise AssertionError("waited 20 s for the program to end; it still runs") from None

    def end(self):
        """Ends what a failed case left running."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self._log.close()


class LaunchedConv(ConvUnderTest):
    """conv.exe started by win_probe with the exact command line `"CONV" args` and a show command, in the
    folder `cwd` (the session's work folder if None); win_probe ends it by force after LIMIT_SECONDS, long
    enough for a build under a loaded Wine and for a case to look at the window."""

    LIMIT_SECONDS = 60

    def __init__(self, session, case_dir, show, args, locale=None, codepage="cp1252", cwd=None):
        super().__init__(session, case_dir, codepage)
        self.report_path = os.path.join(case_dir, "launch.txt")
        self.command_line = f'"{winpath(session.conv_exe)}" {args}'
        self._out = open(self.report_path, "wb")
        env = session.prefix.env(locale, ZELQ_RECORD_DIR=winpath(self.records.folder))
        self.process = subprocess.Popen(
            self.probe.command("launch", str(show), str(self.LIMIT_SECONDS * 1000), self.command_line),
            env=env, cwd=cwd or session.work, stdout=self._out, stderr=subprocess.STDOUT)
        try:
            line = wait_for_line(self.report_path, lambda line: line.startswith("pid="), 30, "win_probe launch to tell the pid")
        except BaseException:
            self.end()
            raise
        self.win_pid = line[len("pid="):].strip()

    def report(self):
        with open(self.report_path, encoding="utf-8", errors="replace") as report:
            return Report(report.read())

    def wait(self):
        """Waits for the program to end; returns its exit code."""
        try:
            self.process.wait(timeout=100)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"waited 100 s for win_probe launch to end; it reported: {self.report()}") from None
        code = self.report().get("exit_code")
        assert code is not None, f"the program did not end in time: {self.report()}"
        return int(code)

    def close(self):
        """Closes the window as a user would; returns the exit code."""
        self.close_window()
        return self.wait()

    def end(self):
        """Ends a launched program that a failed case left running."""
        end_process(self.process, 20, lambda: self.win_pid and self.probe.run("kill", str(self.win_pid)))
        self._out.close()


class WindowsSession:
    """What every case of the Windows suite uses: the prefix, the probe, the X server, the tools, the
    program folder (conv.exe with the stand-in rasm.exe beside it)."""

    def __init__(self, prefix, probe, xserver, window_log, tools, work):
        self.prefix = prefix
        self.probe = probe
        self.xserver = xserver
        self.window_log = window_log
        self.tools = tools
        self.work = work
        self.conv_exe = os.path.join(work, "bin", "conv.exe")

    def mark(self):
        return self.window_log.mark()
