"""Fixtures of the install and package tests: the build trees they look at, the version those
trees were configured with, and the stand-in assembler."""
import os
import pathlib
import re
import select
import subprocess

import pytest

SOURCE_DIR = pathlib.Path(__file__).resolve().parents[2]


def pytest_addoption(parser):
    parser.addoption("--linux-build", default="out/linux", help="build tree of the Linux program")
    parser.addoption("--win32-build", default="out/win32", help="build tree of the 32-bit Windows program")
    parser.addoption("--assembler", default="out/linux/tests/qt/rasm", help="the stand-in assembler")


def build_tree(config, option):
    path = pathlib.Path(config.getoption(option))
    return path if path.is_absolute() else SOURCE_DIR / path


def configured_version(tree):
    """The version CPack was configured with in a build tree."""
    text = (tree / "CPackConfig.cmake").read_text()
    return re.search(r'set\(CPACK_PACKAGE_VERSION "([^"]+)"\)', text).group(1)


@pytest.fixture(scope="session")
def linux_build(pytestconfig):
    return build_tree(pytestconfig, "--linux-build")


@pytest.fixture(scope="session")
def win32_build(pytestconfig):
    return build_tree(pytestconfig, "--win32-build")


@pytest.fixture(scope="session")
def version(linux_build):
    return configured_version(linux_build)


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
def deb(linux_build, version):
    return linux_build / ("zelq-conv_%s_%s.deb" % (version, debian_architecture()))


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
def display():
    """A private X server that picked its own display number."""
    read_end, write_end = os.pipe()
    # -noreset: the server would refuse clients for a moment after its last one left.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                               "-noreset"],
                              pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], 30)
            chunk = os.read(read_end, 16) if ready else b""
            assert chunk, "Xvfb did not tell its display"
            number += chunk
        yield ":" + number.decode().strip()
    finally:
        os.close(read_end)
        server.terminate()
        server.wait(30)
