"""Fixtures of the Linux program's end-to-end tests."""

import pytest

from linux_program import LinuxProgram


@pytest.fixture
def conv(tmp_path):
    """The program with the stand-in assembler beside it."""
    return LinuxProgram(str(tmp_path))


@pytest.fixture
def make_conv(tmp_path):
    """The program with the stand-in elsewhere: make_conv("beside-exe" | "path" | "none")."""
    return lambda assembler: LinuxProgram(str(tmp_path), assembler)
