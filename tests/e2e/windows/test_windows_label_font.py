"""The main window's label, read off the screen as a user reads it, in a Wine prefix as a new user has one.

The prefix has none of the font replacements of the suite's prefix (those stand for a Japanese Windows, where the
window's Japanese face is installed): the designed face is missing and the font mapper picks a font for it. The
label must still read "Drag asm file to here.", under code page 1252 and under 932. The label's rectangle is grabbed
from the session's X server, enlarged 6 times and read by tesseract: text reads as text, empty boxes as noise.
"""

import os
import re
import subprocess

import pytest
from harness.conv_windows import StartedConv, WindowsSession
from harness.options import ROOT
from harness.waiting import eventually
from harness.win_probe import WinProbe
from harness.wine import Locale, WinePrefix
from window_geometry import mul_div, numbers

LABEL = "Drag asm file to here."


@pytest.fixture
def plain_session(windows_session, out_dir, wine_loader, xserver):
    """The suite's programs in a plain prefix of their own, whose server is ended after each case: the next code
    page starts a server of its own."""
    prefix = WinePrefix(ROOT, os.path.join(out_dir, "wineprefix-plain"), setup_options=["--plain"])
    try:
        prefix.start_server(xserver)
        probe = WinProbe(prefix, windows_session.probe.exe, windows_session.work)
        yield WindowsSession(prefix, probe, xserver, windows_session.window_log, windows_session.tools,
                             windows_session.work)
    finally:
        prefix.stop()


@pytest.fixture
def locale(code_page, ja_locale):
    """Wine maps the ANSI code page from the locale: C.UTF-8 gives 1252, ja_JP.UTF-8 932."""
    return {"1252": Locale.c_utf8(), "932": ja_locale}[code_page]


@pytest.fixture
def program(plain_session, case_dir, locale):
    """conv.exe started with no argument under the case's locale."""
    started = StartedConv(plain_session, case_dir, locale=locale)
    yield started
    started.end()


def pixels_of(ppm):
    """The pixel bytes of a binary PPM file and the size of one pixel: ImageMagick writes 8 or 16 bits a channel."""
    header = re.match(rb"P6\s+\d+\s+\d+\s+(255|65535)\s", ppm)
    assert header, "not a binary PPM picture"
    return ppm[header.end():], 3 if header.group(1) == b"255" else 6


def blank(ppm):
    """Whether every pixel is the same colour."""
    pixels, size = pixels_of(ppm)
    return pixels.count(pixels[:size]) * size == len(pixels)


def painted(xserver, crop, path):
    """The pixels of `crop` (width, height, x, y) once drawn: not blank, and the same in two grabs in a row."""
    last = [None]

    def settled():
        xserver.screenshot(path, crop)
        with open(path, "rb") as grab:
            now = grab.read()
        previous, last[0] = last[0], now
        assert not blank(now), "the label is blank"
        assert now == previous, "the label is still changing"
        return now

    return eventually(settled, 30, "the label to be painted")


def read_text(ppm, folder):
    """What tesseract reads in the picture enlarged 6 times, pixel by pixel, with a margin of its background."""
    source, enlarged = os.path.join(folder, "label.ppm"), os.path.join(folder, "label-6x.png")
    pixels, size = pixels_of(ppm)
    background = "#" + pixels[:size].hex()
    subprocess.run(["convert", source, "-scale", "600%", "-bordercolor", background, "-border", "24", enlarged],
                   check=True, timeout=60)
    return subprocess.run(["tesseract", enlarged, "stdout", "--psm", "7"], capture_output=True, text=True,
                          check=True, timeout=60).stdout.strip()


def words(text):
    """The words of a text. Its closing period, a dot of a pixel or two, reads as ".", "," or nothing: Wine draws
    the text a pixel or two wider than it measures it, so that the dot may fall past the label's edge."""
    return re.findall(r"[A-Za-z]+", text)


@pytest.mark.parametrize("code_page", ["1252", "932"])
def test_the_label_reads_as_text_where_the_designed_font_is_missing(plain_session, program, locale, code_page,
                                                                   case_dir):
    assert plain_session.probe.report("acp", locale=locale).get("acp") == code_page
    form = program.first_form
    assert form.get("child.text") == LABEL
    left, top, right, bottom = numbers(form.get("child.rect"))
    width, height = numbers(form.get("window.client"))
    assert 0 < right <= width and 0 < bottom <= height, f"the label {form.get('child.rect')} is cut off the window"
    # The label is as high as a line of the font it draws in, so the window must be scaled by that height.
    line = bottom - top
    assert (width, height) == (mul_div(255, line, 12), mul_div(59, line, 12)), f"client {width}x{height}, line {line}"
    origin_x, origin_y = numbers(form.get("window.client.origin"))
    crop = (right - left, bottom - top, origin_x + left, origin_y + top)
    read = read_text(painted(plain_session.xserver, crop, os.path.join(case_dir, "label.ppm")), case_dir)
    assert words(read) == words(LABEL), f"the screen shows {read!r}, not {LABEL!r}"
    assert program.close() == 0, "the program did not end with exit code 0 after its window was closed"
