"""The Debian package: its control fields, its dependencies, its files, and its installation."""
import os
import pathlib
import re
import subprocess

import pytest

import install_layout
from conftest import debian_architecture, dpkg, dpkg_admin_copy


def field(deb, name):
    return subprocess.run(["dpkg-deb", "--field", str(deb), name], check=True, capture_output=True,
                          text=True).stdout.strip()


def depended_packages(deb):
    """The package names of Depends, alternatives included, without their versions."""
    return {re.match(r"[a-z0-9][a-z0-9+.-]*", part.strip()).group(0)
            for part in re.split(r"[,|]", field(deb, "Depends"))}


def owning_packages(libraries):
    """The installed package that holds each shared library, looked up under its usual and its
    merged path, in one query (a query reads the whole package database)."""
    paths = {path: library for library in libraries for path in (library, os.path.realpath(library))}
    result = subprocess.run(["dpkg-query", "--search"] + list(paths), capture_output=True, text=True)
    owners = {}
    for line in result.stdout.splitlines():
        package, _, path = line.partition(": ")
        if path in paths:
            owners[paths[path]] = package.split(":")[0]
    return owners


def needed_libraries(program):
    """The shared libraries the program loads directly, as the dynamic linker finds them here."""
    needed = set(re.findall(r"NEEDED\s+(\S+)", subprocess.run(["objdump", "-p", str(program)], check=True,
                                                              capture_output=True, text=True).stdout))
    found = dict(re.findall(r"^\s*(\S+) => (\S+)", subprocess.run(["ldd", str(program)], check=True,
                                                                  capture_output=True, text=True).stdout, re.M))
    return {found[name] for name in needed}


def test_control_fields(deb, version):
    assert deb.is_file(), "make package did not build %s" % deb
    assert (field(deb, "Package"), field(deb, "Version"), field(deb, "Architecture"), field(deb, "Section")) == \
        ("zelq-conv", version, debian_architecture(), "devel")
    assert field(deb, "Maintainer") and field(deb, "Description")


def test_depends_on_every_library_the_program_loads(deb, package_root):
    depends = depended_packages(deb)
    libraries = needed_libraries(package_root / "bin/zelq-conv")
    owners = owning_packages(libraries)
    for library in libraries:
        assert owners.get(library) in depends, "%s is not in Depends: %s" % (library, field(deb, "Depends"))
    # The Qt libraries only recommend the plugins that open windows. The Wayland one is recommended: the
    # program opens on X without it, and says what to install when a Wayland session needs it.
    assert "qt6-qpa-plugins" in depends
    assert "qt6-wayland" not in depends and "qt6-wayland" in field(deb, "Recommends")


def test_holds_the_install_tree_owned_by_root(deb):
    listing = subprocess.run(["dpkg-deb", "--contents", str(deb)], check=True, capture_output=True, text=True).stdout
    files = {}
    for line in listing.splitlines():
        mode, owner, _, _, _, name = line.split(None, 5)
        assert owner == "root/root", line
        if mode.startswith("d"):
            assert mode == "drwxr-xr-x", line
        else:
            files[name.removeprefix("./usr/")] = mode
    assert set(files) == install_layout.FILES
    assert all(mode == ("-rwxr-xr-x" if name == install_layout.PROGRAM else "-rw-r--r--")
               for name, mode in files.items()), files


def test_installs_into_a_fresh_root_with_a_users_path(deb, tmp_path, monkeypatch):
    """As a user with sudo runs the tests: PATH without /sbin and /usr/sbin."""
    monkeypatch.setenv("PATH", "/usr/local/bin:/usr/bin:/bin:/usr/games")
    root = tmp_path / "root"
    dpkg_admin_copy(root)
    result = dpkg(root, "--install", str(deb))
    assert result.returncode == 0, result.stdout + result.stderr


# The project has no contact address: the Maintainer field and the changelog's trailer cannot name one.
NO_CONTACT_ADDRESS = {"malformed-contact", "bogus-mail-host-in-debian-changelog"}


def test_lintian_finds_nothing_but_the_missing_address(changes, tmp_path):
    """The upload as a whole: the source package, the binary package and its debug symbols."""
    # Its temporary files in the test's folder: lintian leaves some (mldbm-elf-*) behind.
    result = subprocess.run(["lintian", "--pedantic", "--display-info", "--tag-display-limit", "0", str(changes)],
                            capture_output=True, text=True, timeout=600, env=dict(os.environ, TMPDIR=str(tmp_path)))
    # Each line: its kind (error, warning, info, pedantic, experimental), the package (and "source" or
    # "changes"), the tag.
    tags = set(re.findall(r"^[EWIPX]: [^:]+: (\S+)", result.stdout, re.M))
    assert tags <= NO_CONTACT_ADDRESS, result.stdout + result.stderr


def test_manual_page_tells_every_option_and_the_assemblers_places(package_root):
    page = subprocess.run(["man", "-l", str(package_root / install_layout.MANUAL_PAGE)], capture_output=True,
                          text=True, check=True, env=dict(os.environ, MANWIDTH="80", LANG="C.UTF-8")).stdout
    for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "FILES", "ENVIRONMENT",
                    "EXAMPLES"):
        assert re.search(r"^%s$" % heading, page, re.M), heading
    plain = re.sub(r".\x08", "", page).replace("\u2010", "-").replace("\u2212", "-")
    for option in ("--help", "--version", "--wait", "--error-box", "--"):
        assert re.search(r"^\s+(-h, )?%s\b" % re.escape(option), plain, re.M), option
    assert "rasm.exe" in plain and "PATH" in plain and "out/%.bin: %.asm" in plain


def test_copyright_is_machine_readable(package_root):
    text = (package_root / install_layout.COPYRIGHT).read_text()
    assert text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
    assert "License: Expat" in text


def test_installs_into_a_fresh_root(package_root):
    root = package_root.parent
    status = dpkg(root, "--status", "zelq-conv")
    assert "Status: install ok installed" in status.stdout, status.stdout + status.stderr
    listed = dpkg(root, "--listfiles", "zelq-conv").stdout.split()
    assert {"/usr/" + name for name in install_layout.FILES} <= set(listed)
    assert all((package_root / name).is_file() for name in install_layout.FILES)


def test_apt_installs_it_with_qt_on_a_system_that_has_nothing(deb, tmp_path):
    if not list(pathlib.Path("/var/lib/apt/lists").glob("*_Packages*")):
        pytest.skip("this machine has no package lists (apt-get update has not run)")
    # apt's plan for a system with no package installed, from this machine's Debian archive lists;
    # without recommended packages, the least a user may install.
    status = tmp_path / "status"
    status.touch()
    result = subprocess.run(["apt-get", "install", "--simulate", "--no-install-recommends",
                             "-o", "Dir::State::status=%s" % status, "-o", "Debug::NoLocking=1", str(deb)],
                            capture_output=True, text=True)
    assert result.returncode == 0, result.stdout + result.stderr
    installed = set(re.findall(r"^Inst (\S+)", result.stdout, re.M))
    assert {"zelq-conv", "libqt6core6", "libqt6gui6", "libqt6widgets6", "qt6-qpa-plugins"} <= installed
    assert "qt6-wayland" not in installed


def test_asm_files_keep_the_opener_they_had(package_root, tmp_path):
    """Installed, the program claims no type: a song still opens with the editor that opened it before."""
    editor_dir = tmp_path / "editor/applications"
    editor_dir.mkdir(parents=True)
    (editor_dir / "editor.desktop").write_text(
        "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor %F\nMimeType=text/plain;\n")
    applications = package_root / "share/applications"
    for folder in (editor_dir, applications):
        # What the desktop-file-utils trigger does after an install.
        subprocess.run(["update-desktop-database", str(folder)], check=True, capture_output=True)
    environment = {name: value for name, value in os.environ.items()
                   if not name.startswith("XDG_") and name not in ("DE", "DESKTOP_SESSION", "KDE_FULL_SESSION")}
    environment.update(HOME=str(tmp_path), XDG_CONFIG_HOME=str(tmp_path / "config"),
                       XDG_CONFIG_DIRS=str(tmp_path / "etc"), XDG_DATA_HOME=str(tmp_path / "data"),
                       XDG_DATA_DIRS="%s:%s:/usr/share" % (tmp_path / "editor", package_root / "share"))
    song = tmp_path / "tune.asm"
    song.write_text("nop\n")

    def query(*command):
        return subprocess.run(command, env=environment, capture_output=True, text=True, check=True).stdout.strip()

    song_type = query("xdg-mime", "query", "filetype", str(song))
    assert song_type == "text/plain"
    assert query("xdg-mime", "query", "default", song_type) == "editor.desktop"
    handlers = query("gio", "mime", song_type)
    assert "editor.desktop" in handlers and "zelq-conv.desktop" not in handlers, handlers
    assert "zelq-conv.desktop" not in (applications / "mimeinfo.cache").read_text()
