"""The suites' command-line options and the source tree they run from."""

import os

import pytest

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))


def required_option(config, name):
    """The option's path, made absolute; a usage error when it was not given."""
    value = config.getoption(name)
    if not value:
        raise pytest.UsageError(f"--{name.replace('_', '-')} is required for this suite")
    return os.path.realpath(value)
