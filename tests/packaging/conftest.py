"""Fixtures of the install and package tests: the build trees they look at, the version those
trees were configured with, and the stand-in assembler."""
import os
import pathlib
import subprocess
import sys

import pytest

SOURCE_DIR = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(SOURCE_DIR / "tests" / "e2e"))
from harness.xsession import XServer  # noqa: E402


def pytest_addoption(parser):
    parser.addoption("--debian-build", default="out/debian", help="where the Debian packages were built")
    parser.addoption("--win32-build", default="out/win32", help="build tree of the 32-bit Windows program")
    parser.addoption("--assembler", default="out/linux/tests/qt/rasm", help="the stand-in assembler")


def build_tree(config, option):
    path = pathlib.Path(config.getoption(option))
    return path if path.is_absolute() else SOURCE_DIR / path


def changelog_field(name):
    """A field of debian/changelog's newest entry, the one home of the version and its date."""
    return subprocess.run(["dpkg-parsechangelog", "-l", str(SOURCE_DIR / "debian/changelog"), "-S", name],
                          check=True, capture_output=True, text=True).stdout.strip()


def release_version():
    return changelog_field("Version")


@pytest.fixture(scope="session")
def win32_build(pytestconfig):
    return build_tree(pytestconfig, "--win32-build")


@pytest.fixture(scope="session")
def version():
    return release_version()


@pytest.fixture(scope="session")
def debian_build(pytestconfig):
    """Where `make package` left the Debian source and binary packages."""
    return build_tree(pytestconfig, "--debian-build")


@pytest.fixture(scope="session")
def assembler(pytestconfig):
    return build_tree(pytestconfig, "--assembler")


@pytest.fixture(scope="session")
def install_tree(tmp_path_factory):
    """The Linux program installed as the README says, with `make install PREFIX=...`."""
    prefix = tmp_path_factory.mktemp("install") / "usr"
    subprocess.run(["make", "--no-print-directory", "-C", str(SOURCE_DIR), "install", "PREFIX=%s" % prefix],
                   check=True, stdout=subprocess.DEVNULL)
    return prefix


def debian_architecture():
    return subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True, text=True).stdout.strip()


@pytest.fixture(scope="session")
def deb(debian_build, version):
    return debian_build / ("zelq-conv_%s_%s.deb" % (version, debian_architecture()))


@pytest.fixture(scope="session")
def changes(debian_build, version):
    return debian_build / ("zelq-conv_%s_%s.changes" % (version, debian_architecture()))


def dpkg_admin_copy(root):
    """A dpkg database in root that knows this machine's installed packages and their files, and
    none of their maintainer scripts or triggers: dpkg checks dependencies and file conflicts
    against it as on this machine, and runs nothing of the other packages."""
    admin = root / "var/lib/dpkg"
    (admin / "info").mkdir(parents=True)
    for name in ("updates", "triggers"):
        (admin / name).mkdir()
    (admin / "available").touch()
    (admin / "status").write_bytes(pathlib.Path("/var/lib/dpkg/status").read_bytes())
    for listing in pathlib.Path("/var/lib/dpkg/info").glob("*.list"):
        (admin / "info" / listing.name).write_bytes(listing.read_bytes())
    (root / "var/log").mkdir(parents=True)


# A user's PATH on Debian lacks the system folders, where dpkg finds ldconfig and start-stop-daemon.
SYSTEM_FOLDERS = ("/usr/local/sbin", "/usr/sbin", "/sbin")


def with_system_folders(path):
    """`path` (a PATH value) with the system folders after it, where they are missing."""
    folders = path.split(":") if path else []
    return ":".join(folders + [folder for folder in SYSTEM_FOLDERS if folder not in folders])


def dpkg(root, *args):
    fake = [] if os.geteuid() == 0 else ["fakeroot"]
    environment = dict(os.environ, PATH=with_system_folders(os.environ.get("PATH", "")))
    return subprocess.run(fake + ["dpkg", "--root=%s" % root] + list(args), capture_output=True, text=True,
                          env=environment)


@pytest.fixture(scope="session")
def package_root(tmp_path_factory, deb):
    """A fresh root with the Debian package installed by dpkg; returns its /usr."""
    root = tmp_path_factory.mktemp("root")
    dpkg_admin_copy(root)
    result = dpkg(root, "--install", str(deb))
    assert result.returncode == 0, result.stdout + result.stderr
    return root / "usr"


@pytest.fixture(scope="session")
def display(tmp_path_factory):
    """A private X server that picked its own display number: the end-to-end tests' own."""
    server = XServer(str(tmp_path_factory.mktemp("x")), screen="800x600x24")
    try:
        yield server.display
    finally:
        server.stop()
