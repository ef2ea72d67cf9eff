"""The main window's label, read off the screen as a user reads it, in a Wine prefix as a new user has one.

The prefix has none of the font replacements of the other GUI tests (those stand for a Japanese Windows, where the
window's Japanese face is installed): the designed face is missing and the font mapper picks a font for it. The
label must still read "Drag asm file to here.", under code page 1252 and under 932. The label's rectangle is grabbed
from a private Xvfb, enlarged 6 times and read by tesseract: text reads as text, empty boxes as noise.

Run by CTest with ZELQ_CONV_EXE and ZELQ_WIN_PROBE_EXE naming the programs of the preset.
"""

import fcntl
import os
import re
import select
import shutil
import subprocess
import time
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[3]
OUT = ROOT / "out"
CAPTION = "Zelq song complier"
LABEL = "Drag asm file to here."
# Wine maps the ANSI code page from the locale: C.UTF-8 gives 1252, ja_JP.UTF-8 (built below) 932.
LOCALES = {"1252": "C.UTF-8", "932": "ja_JP.UTF-8"}


def eventually(what, probe, seconds=30.0):
    """Polls `probe` until it returns something other than None; fails naming `what` after `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        found = probe()
        if found is not None:
            return found
        if time.monotonic() > deadline:
            pytest.fail(f"timed out waiting for {what}")
        time.sleep(0.1)


def report(text):
    """The first value of each key of a win_probe report."""
    values = {}
    for line in text.splitlines():
        key, sep, value = line.partition("=")
        if sep and key not in values:
            values[key] = value
    return values


def scaled(value, multiplier, divisor):
    """MulDiv of positive numbers: rounded to the nearest."""
    return (value * multiplier + divisor // 2) // divisor


def pair(text):
    x, y = text.split(",")
    return int(x), int(y)


def programs():
    try:
        return Path(os.environ["ZELQ_CONV_EXE"]), Path(os.environ["ZELQ_WIN_PROBE_EXE"])
    except KeyError as missing:
        pytest.fail(f"{missing} does not name the program to test")


def loader_for(program):
    kind = subprocess.run(["file", "-b", str(program)], capture_output=True, text=True, check=True).stdout
    if kind.startswith("PE32+"):
        return "/usr/lib/wine/wine64"
    if subprocess.run([str(ROOT / "scripts/can-run-32bit.sh")]).returncode != 0:
        pytest.skip("this machine runs no 32-bit Wine")
    return "/usr/lib/wine/wine"


@pytest.fixture(scope="module")
def display():
    """A private X server that picked its own display number."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], 30)
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                pytest.fail("Xvfb did not tell its display")
            number += chunk
        yield ":" + number.decode().strip()
    finally:
        os.close(read_end)
        server.terminate()
        server.wait(30)


@pytest.fixture(scope="module")
def wine():
    """The environment of a default Wine prefix of this test's own, made once; its server is ended afterwards."""
    conv, _ = programs()
    prefix = OUT / "wineprefix-plain"
    env = dict(os.environ, WINEPREFIX=str(prefix), WINELOADER=loader_for(conv), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", LOCPATH=str(OUT / "locales"))
    env.pop("DISPLAY", None)
    OUT.mkdir(exist_ok=True)
    with open(OUT / "wineprefix-plain.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        ready = prefix / ".zelq-ready"
        if not ready.exists():
            shutil.rmtree(prefix, ignore_errors=True)
            subprocess.run(["/usr/lib/wine/wine64", "wineboot", "-i"], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["/usr/lib/wine/wineserver", "-w"], env=env, check=True)
            ready.touch()
        japanese = OUT / "locales/ja_JP.UTF-8"
        if not (japanese / "LC_CTYPE").exists():
            japanese.parent.mkdir(exist_ok=True)
            subprocess.run(["localedef", "-i", "ja_JP", "-f", "UTF-8", str(japanese)],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            assert (japanese / "LC_CTYPE").exists(), "cannot build the ja_JP.UTF-8 locale"
        yield env
        end_wine(env)


def end_wine(env):
    """Ends this prefix's server and its programs, and waits until it is gone."""
    subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=env)
    subprocess.run(["/usr/lib/wine/wineserver", "-w"], env=env)


def grab(env, box):
    """The screen's pixels in `box` (x, y, width, height), as a PPM file's bytes."""
    x, y, width, height = box
    crop = ["-crop", f"{width}x{height}+{x}+{y}", "+repage", "-depth", "8"]
    return subprocess.run(["import", "-window", "root", *crop, "ppm:-"], env=env, capture_output=True,
                          check=True).stdout


def pixels_of(ppm):
    """The RGB bytes of a binary PPM file with 8 bits a channel."""
    header = re.match(rb"P6\s+\d+\s+\d+\s+255\s", ppm)
    assert header, "not a binary PPM picture with 8 bits a channel"
    return ppm[header.end():]


def blank(ppm):
    """Whether every pixel is the same colour."""
    pixels = pixels_of(ppm)
    return pixels.count(pixels[:3]) * 3 == len(pixels)


def painted(env, box):
    """The label's pixels once it has been drawn: not blank, and the same in two grabs in a row."""
    last = [None]

    def settled():
        now = grab(env, box)
        done = not blank(now) and now == last[0]
        last[0] = now
        return now if done else None

    return eventually("the label to be painted", settled)


def read_text(ppm, folder):
    """What tesseract reads in the picture enlarged 6 times, pixel by pixel, with a margin of its background."""
    source, enlarged = folder / "label.ppm", folder / "label-6x.png"
    source.write_bytes(ppm)
    background = "#%02x%02x%02x" % tuple(pixels_of(ppm)[:3])
    subprocess.run(["convert", str(source), "-scale", "600%", "-bordercolor", background, "-border", "24",
                    str(enlarged)], check=True)
    return subprocess.run(["tesseract", str(enlarged), "stdout", "--psm", "7"], capture_output=True, text=True,
                          check=True).stdout.strip()


def words(text):
    """The words of a text. Its closing period, a dot of a pixel or two, reads as ".", "," or nothing: Wine draws
    the text a pixel or two wider than it measures it, so that the dot may fall past the label's edge."""
    return re.findall(r"[A-Za-z]+", text)


@pytest.fixture
def window(wine, display, code_page, tmp_path):
    """conv.exe started with no argument under the code page; yields the probe and its main window's report."""
    conv, probe_exe = programs()
    env = dict(wine, DISPLAY=display, LC_ALL=LOCALES[code_page])

    def probe(*args):
        # Into files: Wine's own processes that a program starts keep its pipes open.
        with open(tmp_path / "probe.out", "w+") as out, open(tmp_path / "probe.err", "w+") as err:
            code = subprocess.run([env["WINELOADER"], str(probe_exe), *args], env=env, stdout=out, stderr=err,
                                  timeout=90).returncode
            out.seek(0), err.seek(0)
            assert code == 0, f"win_probe {' '.join(args)}: {err.read()}"
            return report(out.read())

    program = subprocess.Popen([env["WINELOADER"], str(conv)], env=env, cwd=tmp_path, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        form = probe("wait-window", "--caption", CAPTION, "TForm1", "30000")
        yield env, probe, form
        probe("close", form["pid"])
        assert program.wait(30) == 0, "the program did not end with exit code 0 after its window was closed"
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        end_wine(env)  # the next code page starts a server of its own


@pytest.mark.parametrize("code_page", sorted(LOCALES))
def test_the_label_reads_as_text_where_the_designed_font_is_missing(window, code_page, tmp_path):
    env, probe, form = window
    assert probe("acp")["acp"] == code_page
    assert form["child.text"] == LABEL
    left, top, right, bottom = (int(v) for v in form["child.rect"].split(","))
    width, height = pair(form["window.client"])
    assert 0 < right <= width and 0 < bottom <= height, f"the label {form['child.rect']} is cut off the window"
    # The label is as high as a line of the font it draws in, so the window must be scaled by that height.
    line = bottom - top
    assert (width, height) == (scaled(255, line, 12), scaled(59, line, 12)), f"client {width}x{height}, line {line}"
    origin_x, origin_y = pair(form["window.client.origin"])
    box = (origin_x + left, origin_y + top, right - left, bottom - top)
    read = read_text(painted(env, box), tmp_path)
    assert words(read) == words(LABEL), f"the screen shows {read!r}, not {LABEL!r}"
