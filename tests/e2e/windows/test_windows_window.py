"""The main window as Wine shows it, and the show command a starter passes."""

import os

import pytest
from harness.conv_windows import CAPTION, StartedConv
from harness.waiting import eventually
from harness.xsession import mapped
from window_geometry import mul_div, numbers

WS_CAPTION, WS_SYSMENU, WS_THICKFRAME = 0x00C00000, 0x00080000, 0x00040000
WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_EX_ACCEPTFILES = 0x00020000, 0x00010000, 0x10


class OpenWindow:
    """One conv.exe window that the cases of this module look at."""

    def __init__(self, session, folder):
        self.program = StartedConv(session, folder)
        try:
            self._look(session)
        except BaseException:
            self.program.end()
            raise

    def _look(self, session):
        self.form = self.program.first_form
        self.app = session.probe.wait_window([self.program.win_pid], "TApplication", 10000)
        font = session.probe.report("text-height", "ＭＳ Ｐゴシック", "-12", "128")
        dpi = int(font.get("logpixelsy"))
        if dpi != 96:
            font = session.probe.report("text-height", "ＭＳ Ｐゴシック", str(-((12 * dpi + 48) // 96)), "128")
        self.height = int(font.get("text.height"))
        print(f"# window font: {font.get('face')}, height of \"0\": {self.height}, "
              f"label: {self.form.get('child.rect')}")


class KeptWindow:
    """The window the cases share, opened again for the next case once one has closed it: the cases hold in
    any order. Only one conv.exe runs at a time, for its window is found by its caption."""

    def __init__(self, session, tmp_path_factory):
        self.session = session
        self.tmp_path_factory = tmp_path_factory
        self.opened = None

    def current(self):
        if self.opened is not None and self.opened.program.process.poll() is not None:
            self.opened.program.end()
            self.opened = None
        if self.opened is None:
            folder = os.path.realpath(str(self.tmp_path_factory.mktemp("window")))
            self.opened = OpenWindow(self.session, folder)
        return self.opened

    def end(self):
        if self.opened is not None:
            self.opened.program.end()


@pytest.fixture(scope="module")
def kept_window(windows_session, tmp_path_factory):
    kept = KeptWindow(windows_session, tmp_path_factory)
    yield kept
    kept.end()


@pytest.fixture
def window(kept_window):
    return kept_window.current()


def test_caption(window):
    assert window.form.get("window.caption") == CAPTION


def test_label_text(window):
    assert window.form.get("child.text") == "Drag asm file to here."


def test_label_has_the_text_height_of_the_window_font_at_8_8_scaled(window):
    left, top, _, bottom = numbers(window.form.get("child.rect"))
    assert bottom - top == window.height, "label height (the text height the window measured)"
    scaled = mul_div(8, window.height, 12)
    assert (left, top) == (scaled, scaled), "label place"


def test_client_size_255_59_scaled_by_text_height(window):
    expected = [mul_div(255, window.height, 12), mul_div(59, window.height, 12)]
    assert numbers(window.form.get("window.client")) == expected


def test_position_217_239(window):
    assert numbers(window.form.get("window.rect"))[:2] == [217, 239]


def test_fixed_border_minimise_but_no_maximise_button_accepts_files(window):
    style, exstyle = int(window.form.get("window.style"), 0), int(window.form.get("window.exstyle"), 0)
    assert style & WS_CAPTION == WS_CAPTION, "no caption"
    assert style & WS_SYSMENU, "no system menu"
    assert not style & WS_THICKFRAME, "WS_THICKFRAME: the border can be resized"
    assert not style & WS_MAXIMIZEBOX, "WS_MAXIMIZEBOX"
    assert style & WS_MINIMIZEBOX, "no WS_MINIMIZEBOX"
    assert exstyle & WS_EX_ACCEPTFILES, "no WS_EX_ACCEPTFILES"


def test_owned_by_the_application_window_caption_conv(window):
    assert window.form.get("window.owner") == window.app.get("window"), "owner"
    assert window.app.get("window.caption") == "conv", "application window caption"
    assert window.app.get("window.visible") == "1", "application window visible"


def test_the_taskbar_shows_one_entry_conv(window, windows_session):
    """What a taskbar lists: mapped windows of the process, not transient, not skipping the taskbar."""
    ours = [line for line in windows_session.window_log.windows() if f" pid={window.program.process.pid} " in line]
    entries = [line.split(" name=", 1)[1] for line in ours if " mapped=1 transient_for=0x0 skip_taskbar=0 " in line]
    form = [line for line in ours if line.endswith(f" name={CAPTION}")]
    assert entries == ["conv"], f"X windows: {ours}"
    assert len(form) == 1 and " skip_taskbar=1 " in form[0], f"X windows: {ours}"


def test_screenshot_saved(window, windows_session, out_dir):
    """The window as Wine draws it, frame included, in out/gui-screenshot.png."""
    left, top, right, bottom = numbers(window.form.get("window.rect"))
    shot = os.path.join(out_dir, "gui-screenshot.png")
    windows_session.xserver.screenshot(shot, (right - left, bottom - top, left, top))
    assert os.path.getsize(shot) > 0


def test_closing_ends_the_program_with_exit_code_0(window):
    assert window.program.close() == 0


def shown_normal(form, app):
    assert form.get("window.visible") == "1", "visible"
    assert form.get("window.zoomed") == "0", "zoomed"


def shown_maximised(form, app):
    assert form.get("window.visible") == "1", "visible"
    assert form.get("window.zoomed") == "1", "zoomed"


def shown_minimised(form, app):
    assert app.get("window.iconic") == "1", "application window iconic"
    assert form.get("window.visible") == "0", "main window visible"


# SHOWCMD, the state it leads to, whether the main window ever reaches the screen.
SHOW_ROWS = [
    ("normal (1) opens the window, not maximised", 1, shown_normal, True),
    ("maximised (3) opens the window maximised", 3, shown_maximised, True),
    ("minimised without activation (7) minimises the application, the window hidden", 7, shown_minimised, False),
]


@pytest.mark.parametrize("show, verdict, on_screen", [row[1:] for row in SHOW_ROWS], ids=[row[0] for row in SHOW_ROWS])
def test_show_command(conv, windows_session, case_dir, show, verdict, on_screen):
    windows_session.mark()
    program = conv.launch(case_dir, show, "")

    def settled():
        windows = windows_session.probe.windows(program.win_pid)
        app, form = windows.window_of_class("TApplication"), windows.window_of_class("TForm1")
        assert app and form, "no windows"
        verdict(form, app)

    eventually(settled, 20, f"the windows shown with show command {show}")
    program.close_window()
    assert program.wait() == 0, "closing ends it with exit code 0"
    seen = mapped(windows_session.mark(), "conv.exe", CAPTION)
    assert seen == on_screen, "the window was on screen" if seen else "the window was never on screen"
