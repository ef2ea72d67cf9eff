"""Fixtures of the Linux suite: zelq-conv copied into each test's folder with the stand-in assembler, run
from the command line without a display, or started in the session's Xvfb (`start`), where whatever a
failing test leaves running is ended."""

import pytest
from harness.conv_linux import LinuxProgram, RunningConv
from harness.languages import language as compiled_language
from harness.options import required_option


@pytest.fixture(scope="session")
def zelq_conv(pytestconfig):
    return required_option(pytestconfig, "zelq_conv")


@pytest.fixture
def conv(case_dir, zelq_conv, stand_in):
    """The program with the stand-in assembler beside it."""
    return LinuxProgram(case_dir, zelq_conv, stand_in)


@pytest.fixture
def make_conv(case_dir, zelq_conv, stand_in):
    """The program with the stand-in elsewhere: make_conv("beside-exe" | "path" | "none")."""
    return lambda assembler: LinuxProgram(case_dir, zelq_conv, stand_in, assembler)


@pytest.fixture
def start(conv, xserver, window_log, host_tools):
    """start(arguments=(), terminal=False, stderr_closed=False): the program of `conv` started in the session's X
    server."""
    running = []

    def started(arguments=(), terminal=False, stderr_closed=False, **extra):
        window_log.mark()  # maps from here on belong to this start
        running.append(RunningConv(conv, xserver, window_log, host_tools, arguments, terminal, stderr_closed,
                                   **extra))
        return running[-1]

    yield started
    for program in running:
        program.stop()


@pytest.fixture(scope="session")
def locales_folder(tmp_path_factory):
    """The one folder of the run's compiled locales (LOCPATH): each is compiled once, where first asked for."""
    return str(tmp_path_factory.mktemp("languages"))


@pytest.fixture(scope="session", params=["C", "ja", "fr", "de", "es"])
def language(request, locales_folder):
    """Each language the program speaks, its locale compiled for the run (harness/languages.py)."""
    found = compiled_language(request.param, locales_folder)
    if found is None:
        pytest.skip(f"localedef cannot make the locale of {request.param} here")
    return found
