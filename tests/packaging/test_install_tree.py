"""The install tree of `make install`: its files, and the desktop integration's validators."""
import configparser
import datetime
import os
import re
import stat
import subprocess
import xml.etree.ElementTree as ElementTree

import pytest

import install_layout
from conftest import SOURCE_DIR, changelog_field
from png_image import read_png

ISSUE_LINE = re.compile(r"^\s*[EWIP]: ", re.MULTILINE)


def installed_files(prefix):
    return {str(path.relative_to(prefix)) for path in prefix.rglob("*") if not path.is_dir()}


def test_installs_the_program_and_its_desktop_files(install_tree):
    assert installed_files(install_tree) == install_layout.FILES
    assert os.access(install_tree / install_layout.PROGRAM, os.X_OK)


def desktop_entry(prefix):
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str  # keys are case-sensitive
    entry.read(prefix / install_layout.DESKTOP_ENTRY, encoding="utf-8")
    return entry["Desktop Entry"]


def test_desktop_entry_is_valid_and_names_what_is_installed(install_tree):
    path = install_tree / install_layout.DESKTOP_ENTRY
    result = subprocess.run(["desktop-file-validate", str(path)], capture_output=True, text=True)
    assert (result.returncode, result.stdout + result.stderr) == (0, "")
    entry = desktop_entry(install_tree)
    # A launcher hands the program every file dropped on it or opened with it; nobody reads its standard
    # error there, so it asks for the error box.
    assert entry["Exec"] == "zelq-conv --error-box %F"
    assert (install_tree / "bin" / entry["Exec"].split()[0]).is_file()
    assert entry["Icon"] == "zelq-conv"
    assert all((install_tree / ("share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, entry["Icon"]))).is_file()
               for size in install_layout.ICON_SIZES)
    # The menu entry speaks each language the program speaks.
    for language in ("ja", "fr", "de", "es"):
        assert entry["Name[%s]" % language] and entry["Keywords[%s]" % language]
        for key in ("GenericName", "Comment"):
            assert entry["%s[%s]" % (key, language)] != entry[key], (key, language)
    assert (install_tree / install_layout.SCALABLE_ICON).read_text().startswith("<svg ")
    # It claims no type: the only handler of a type is its default opener (see the README).
    assert "MimeType" not in entry
    assert entry["Terminal"] == "false"


def test_metainfo_is_valid_with_its_launcher(install_tree, version):
    # validate-tree also checks that the desktop entry the metainfo launches is installed.
    result = subprocess.run(["appstreamcli", "validate-tree", "--no-net", "--pedantic", str(install_tree.parent)],
                            capture_output=True, text=True)
    assert result.returncode == 0 and not ISSUE_LINE.search(result.stdout), result.stdout + result.stderr
    component = ElementTree.parse(install_tree / install_layout.METAINFO).getroot()
    assert component.find("launchable").text == os.path.basename(install_layout.DESKTOP_ENTRY)
    assert component.find("provides/binary").text == os.path.basename(install_layout.PROGRAM)
    # The summary and each paragraph of the description in each language of the program.
    lang = "{http://www.w3.org/XML/1998/namespace}lang"
    for language in ("ja", "fr", "de", "es"):
        assert component.find("summary[@%s='%s']" % (lang, language)) is not None, language
        assert len(component.findall("description/p[@%s='%s']" % (lang, language))) == \
            len([p for p in component.findall("description/p") if p.get(lang) is None]), language
    release = component.find("releases/release")
    assert (release.get("version"), release.get("date")) == (version, release_date())
    assert component.find("project_license").text == "MIT"
    assert component.find("developer_name").text


def release_date():
    """The newest changelog entry's date, as AppStream and the manual page give it (ISO 8601)."""
    return datetime.datetime.strptime(changelog_field("Date"), "%a, %d %b %Y %H:%M:%S %z").date().isoformat()


def test_manual_pages_are_dated_as_the_release_and_read_cleanly(install_tree, version):
    """The English page and each translated one: dated as the changelog, lint-free, with their headings (the
    English page's are checked with the package)."""
    pages = [(install_tree / install_layout.MANUAL_PAGE, ())] + [
        (install_tree / install_layout.manual_page(language), headings)
        for language, headings in install_layout.TRANSLATED_MANUAL_PAGES.items()]
    for page, headings in pages:
        text = subprocess.run(["zcat", str(page)], check=True, capture_output=True, text=True).stdout
        assert text.startswith('.TH ZELQ-CONV 1 "%s" "zelq-conv %s"' % (release_date(), version)), text[:80]
        lint = subprocess.run(["mandoc", "-T", "lint", "-W", "warning", str(page)], capture_output=True, text=True)
        assert (lint.returncode, lint.stdout + lint.stderr) == (0, ""), page
        shown = subprocess.run(["man", "-l", str(page)], capture_output=True, text=True, check=True,
                               env=dict(os.environ, MANWIDTH="80", LANG="C.UTF-8")).stdout
        shown = re.sub(r".\x08", "", shown)
        for heading in headings:
            assert re.search(r"^%s$" % heading, shown, re.M), (page, heading)


def partly_transparent_share(rows):
    pixels = [pixel for row in rows for pixel in row]
    return sum(1 for pixel in pixels if 0 < pixel[3] < 255) / len(pixels)


def test_icons_have_their_size_and_sharp_outlines(install_tree):
    for size in install_layout.ICON_SIZES:
        width, height, rows = read_png(install_tree / install_layout.icon(size))
        assert (width, height) == (size, size)
        # Scaled up from a small image, the outline would blur into a band of partly transparent
        # pixels several pixels wide; drawn at its own size, only the corner's slant is smoothed.
        assert partly_transparent_share(rows) < 0.01, "icon of %d pixels is blurred" % size
        opaque = sum(1 for row in rows for pixel in row if pixel[3] == 255)
        assert opaque > size * size // 2, "icon of %d pixels is mostly empty" % size
        for small in (16, 32):
            if size > small and size % small == 0:
                assert not made_of_blocks(rows, size // small), "icon of %d pixels is enlarged pixels" % size


def made_of_blocks(rows, block):
    """Whether the image is a smaller one with each pixel enlarged to a block x block square."""
    return all(rows[y][x] == rows[y - y % block][x - x % block] for y in range(len(rows)) for x in range(len(rows)))


# What bash offers for each command line (typed words, the last one being completed), in a folder of
# songs in both cases, a song whose name starts with "-", a file of another kind and a folder.
COMPLETIONS = [
    ("zelq-conv --w", "--wait"),
    ("zelq-conv --e", "--error-box"),
    ("zelq-conv -", "-h --help --version --wait --error-box --"),
    ("zelq-conv tu", "tune.asm"),
    ("zelq-conv T", "TUNE.ASM"),
    ("zelq-conv s", "songs"),
    ("zelq-conv ./-", "./-odd.asm"),
    ("zelq-conv ''", "./-odd.asm TUNE.ASM songs tune.asm"),
    ("zelq-conv -- -", "-odd.asm"),
    ("zelq-conv --wait -- t", "tune.asm"),
]


def test_bash_completes_the_options_and_songs(install_tree, tmp_path):
    for name in ("tune.asm", "TUNE.ASM", "-odd.asm", "tune.bin"):
        (tmp_path / name).write_text("nop\n")
    (tmp_path / "songs").mkdir()
    script = ('source "$1"; shift; complete -p zelq-conv >/dev/null || exit 1; '
              'for line in "$@"; do eval "COMP_WORDS=($line)"; [[ $line == *" " ]] && COMP_WORDS+=(""); '
              'COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _zelq_conv; '
              'printf "%s\\n" "$(printf "%s\\n" "${COMPREPLY[@]}" | LC_ALL=C sort | tr "\\n" " ")"; done')
    result = subprocess.run(["bash", "-c", script, "bash", str(install_tree / install_layout.COMPLETION)] +
                            [line for line, _ in COMPLETIONS], cwd=tmp_path, capture_output=True, text=True,
                            timeout=30)
    offered = [line.strip() for line in result.stdout.splitlines()]
    expected = [" ".join(sorted(reply.split())) for _, reply in COMPLETIONS]
    assert offered == expected, result.stderr


def tree_listing(top):
    """Every entry under top, folders marked, with its mode."""
    return {str(path.relative_to(top)) + ("/" if path.is_dir() else ""): stat.S_IMODE(path.lstat().st_mode)
            for path in top.rglob("*")}


def make(target, *variables, umask=None):
    subprocess.run(["make", "--no-print-directory", "-C", str(SOURCE_DIR), target] + list(variables), check=True,
                   stdout=subprocess.DEVNULL, preexec_fn=None if umask is None else lambda: os.umask(umask))


@pytest.mark.parametrize("other", [True, False], ids=["into a tree that holds another package", "into nothing"])
def test_uninstall_removes_what_install_put_and_the_folders_it_made(tmp_path, other):
    """Staged with DESTDIR: the staged tree goes, the live one under PREFIX stays; a folder that was there
    before stays with what it held, the folders the install made go, up to DESTDIR itself."""
    prefix = tmp_path / "live/usr"
    (prefix / "bin").mkdir(parents=True)
    (prefix / "bin/zelq-conv").write_text("the live install\n")
    stage = tmp_path / "stage"
    staged = stage / str(prefix).lstrip("/")
    if other:
        (staged / "share/doc").mkdir(parents=True)
        (staged / "share/doc/other").write_text("another package's\n")
    before = tree_listing(tmp_path)
    make("install", "DESTDIR=%s" % stage, "PREFIX=%s" % prefix)
    assert installed_files(staged) == install_layout.FILES | ({"share/doc/other"} if other else set())
    make("uninstall")
    assert tree_listing(tmp_path) == before


def test_install_makes_folders_anyone_can_enter_whatever_the_umask(tmp_path):
    prefix = tmp_path / "prefix"
    make("install", "PREFIX=%s" % prefix, umask=0o077)
    try:
        modes = tree_listing(prefix)
        assert {name: mode for name, mode in modes.items() if name.endswith("/")} == \
            {name: 0o755 for name in modes if name.endswith("/")}
        assert {name: mode for name, mode in modes.items() if not name.endswith("/")} == \
            {name: 0o755 if name == install_layout.PROGRAM else 0o644 for name in install_layout.FILES}
    finally:
        make("uninstall")
