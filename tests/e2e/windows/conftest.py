"""Fixtures of the Windows suite: conv.exe under Wine in the session's Xvfb.

`wine_prefix` is the session's prefix with its persistent wineserver;
`windows_session` the work folder with conv.exe and the stand-in rasm.exe in
bin/ and win_probe.exe; `conv` starts or launches the program for one test and
ends whatever a failing test left running; `ja_locale` runs a program under
ja_JP.UTF-8, where Wine's ANSI code page is 932."""

import os
import shutil

import pytest
from harness.options import ROOT, required_option
from harness.conv_windows import LaunchedConv, StartedConv, WindowsSession
from harness.win_probe import WinProbe
from harness.wine import Locale, WinePrefix, loader_for


@pytest.fixture(scope="session")
def wine_loader(pytestconfig):
    loader = loader_for(required_option(pytestconfig, "conv_exe"))
    if loader is None:
        # CTest counts exit code 77 as skipped.
        pytest.exit("this machine runs no 32-bit Wine: the 32-bit programs cannot be tested here", returncode=77)
    return loader


@pytest.fixture(scope="session")
def wine_prefix(out_dir, wine_loader, xserver):
    # This prefix maps the window's Japanese face to IPA Gothic: it stands for a Japanese Windows, where that face
    # is installed (see scripts/wine-prefix.sh). The program needs no such setting; the label font test runs in a
    # plain prefix.
    path = os.path.join(out_dir, "wineprefix-gui")
    prefix = WinePrefix(ROOT, os.path.realpath(path))
    prefix.start_server(xserver)
    yield prefix
    prefix.stop()


@pytest.fixture(scope="session")
def windows_session(pytestconfig, wine_prefix, xserver, window_log, host_tools, stand_in, tmp_path_factory):
    work = os.path.realpath(str(tmp_path_factory.mktemp("windows")))
    os.makedirs(os.path.join(work, "bin"))
    shutil.copy(required_option(pytestconfig, "conv_exe"), os.path.join(work, "bin", "conv.exe"))
    shutil.copy(stand_in, os.path.join(work, "bin", "rasm.exe"))  # the stand-in, beside the program
    shutil.copy(required_option(pytestconfig, "win_probe"), os.path.join(work, "win_probe.exe"))
    probe = WinProbe(wine_prefix, os.path.join(work, "win_probe.exe"), work)
    return WindowsSession(wine_prefix, probe, xserver, window_log, host_tools, work)


@pytest.fixture(scope="session")
def ja_locale(out_dir):
    return Locale.built(os.path.join(out_dir, "locales"), "ja_JP", "UTF-8")


class ConvFactory:
    def __init__(self, session):
        self.session = session
        self.running = []

    def start(self, case_dir, **options):
        """conv.exe from Linux with no argument; see StartedConv."""
        os.makedirs(case_dir, exist_ok=True)
        program = StartedConv(self.session, case_dir, **options)
        self.running.append(program)
        return program

    def launch(self, case_dir, show, args, **options):
        """conv.exe through win_probe with an exact command line; see LaunchedConv."""
        os.makedirs(case_dir, exist_ok=True)
        program = LaunchedConv(self.session, case_dir, show, args, **options)
        self.running.append(program)
        return program

    def end_all(self):
        for program in self.running:
            program.end()


@pytest.fixture
def conv(windows_session):
    factory = ConvFactory(windows_session)
    yield factory
    factory.end_all()
