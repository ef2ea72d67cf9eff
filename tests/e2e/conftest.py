"""Fixtures common to the end-to-end suites of every front end.

CTest runs one suite per front end, e.g. (from the Windows build):

    /usr/bin/python3 -m pytest tests/e2e/windows --host-tools=out/native/host-tools \\
        --stand-in=out/win64/tests/rasm.exe --conv-exe=out/win64/conv.exe --win-probe=out/win64/...

Session fixtures here: the host tools (x_windows, xdnd_drop, built by the
native or Linux preset), a private Xvfb and its window log. Each test gets its
own folder (pytest's tmp_path). A front end's own fixtures (its program, and
for Windows the Wine prefix and win_probe) live in its folder's conftest.py;
its options are declared here, since pytest reads options only from this file.
"""

import os

import pytest

pytest.register_assert_rewrite("harness")

from harness.options import ROOT, required_option  # noqa: E402
from harness.xsession import HostTools, WindowLog, XServer  # noqa: E402


def pytest_addoption(parser):
    group = parser.getgroup("zelq", "Zelq end-to-end tests")
    group.addoption("--host-tools", help="folder of the host tools x_windows and xdnd_drop")
    group.addoption("--stand-in", help="the stand-in assembler built for the front end under test")
    group.addoption("--conv-exe", help="Windows front end: conv.exe")
    group.addoption("--win-probe", help="Windows front end: win_probe.exe, built for the same architecture")
    group.addoption("--zelq-conv", help="Linux front end: zelq-conv")


@pytest.fixture(scope="session")
def out_dir():
    """Where the suites keep Wine prefixes, locales and screenshots: the project's out/."""
    folder = os.path.realpath(os.path.join(ROOT, "out"))
    os.makedirs(folder, exist_ok=True)
    return folder


@pytest.fixture(scope="session")
def host_tools(pytestconfig):
    return HostTools(required_option(pytestconfig, "host_tools"))


@pytest.fixture(scope="session")
def stand_in(pytestconfig):
    return required_option(pytestconfig, "stand_in")


@pytest.fixture(scope="session")
def xserver(tmp_path_factory):
    """A private Xvfb, wide enough for an error box that names a long path on one line."""
    server = XServer(str(tmp_path_factory.mktemp("x")))
    yield server
    server.stop()


@pytest.fixture(scope="session")
def window_log(host_tools, xserver, tmp_path_factory):
    log = WindowLog(host_tools, xserver, str(tmp_path_factory.mktemp("x-log")))
    yield log
    log.stop()


@pytest.fixture
def case_dir(tmp_path):
    """The test's own folder, as a string path without symbolic links."""
    return os.path.realpath(str(tmp_path))
