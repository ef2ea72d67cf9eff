"""zelq-conv FILE... from a terminal, a makefile or a launcher, without a display: exit status, standard
error, the files' bytes and the assembler's starts."""

import errno
import fcntl
import os
import re
import signal
import stat
import subprocess
import sys
import unicodedata

import pytest

from harness.conv_linux import built, read
from harness.locales import compiled
from harness.waiting import eventually

MISSING = "missing.asm"


@pytest.mark.parametrize("files, failing", [
    (["tune.asm"], None),
    (["b.asm", "a song.asm", "noext"], None),
    (["a.asm", MISSING, "c.asm"], MISSING),
    ([MISSING, "a.asm"], MISSING),
], ids=["one file", "several in order", "failing in the middle", "failing first"])
def test_files_are_built_in_order_until_one_fails(conv, files, failing):
    paths = [conv.song(name) for name in files if name != MISSING]
    done = paths if failing is None else paths[: files.index(failing)]
    result = conv.run(files)
    if failing is None:
        assert (result.returncode, result.stderr) == (0, b"")
    else:
        assert (result.returncode, result.stderr) == (
            1, b"zelq-conv: Cannot open file missing.asm: No such file or directory\n")
    assert result.stdout == b""
    for path in paths:
        assert read(path) == (built(b"nop\n") if path in done else b"nop\n")
    # Relative, as given, and started in the program's working folder.
    starts = conv.wait_for_starts(len(done))
    assert [start["arg1"] for start in starts] == [os.fsencode(name) for name in files[: len(done)]]
    assert all(start["cwd"] == os.fsencode(conv.work_dir) for start in starts)


@pytest.mark.parametrize("arguments", [[], ["--"]], ids=["no argument", "only --"])
def test_window_without_a_display_is_an_error(conv, arguments):
    result = conv.run(arguments)
    assert (result.returncode, result.stdout) == (1, b"")
    assert result.stderr == b"zelq-conv: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)\n"


@pytest.mark.parametrize("environment, message", [
    ({}, "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)"),
    ({"WAYLAND_DISPLAY": "wayland-none"}, "cannot open Wayland display wayland-none"),
    ({"WAYLAND_DISPLAY": "wayland-none", "DISPLAY": ":97"},
     "cannot open Wayland display wayland-none; cannot open display ':97'"),
    ({"XDG_SESSION_TYPE": "wayland"}, "cannot open Wayland display wayland-0"),
    ({"QT_QPA_PLATFORM": "wayland"}, "cannot open Wayland display wayland-0"),
    ({"QT_QPA_PLATFORM": "xcb", "DISPLAY": ":97"}, "cannot open display ':97'"),
    ({"QT_QPA_PLATFORM": "xcb", "WAYLAND_DISPLAY": "wayland-none"}, "cannot open the window on X: DISPLAY is not set"),
    ({"QT_QPA_PLATFORM": "bogus"}, "cannot open the window: Qt's bogus plugin is not installed"),
    ({"WAYLAND_DISPLAY": "wayland-none", "QT_QPA_PLATFORM_PLUGIN_PATH": "@empty"},
     "cannot open the window: Qt's wayland plugin is not installed"),
    ({"DISPLAY": ":97", "QT_QPA_PLATFORM_PLUGIN_PATH": "@empty"},
     "cannot open the window: Qt's xcb plugin is not installed"),
], ids=["nothing set", "no compositor", "neither", "Wayland session", "Wayland named", "X named, unreachable",
        "X named, only Wayland set", "a platform with no plugin", "no Wayland plugin", "no X plugin"])
def test_window_that_cannot_open_is_one_line_never_an_abort(conv, environment, message):
    """Decided as Qt decides its platform (its order, QT_QPA_PLATFORM, the plugins installed), before Qt is
    asked: Qt would end the program with a core dump."""
    empty = os.path.join(conv.work_dir, "no-plugins")
    os.makedirs(empty, exist_ok=True)
    environment = {name: empty if value == "@empty" else value for name, value in environment.items()}
    result = conv.run([], XDG_RUNTIME_DIR=conv.work_dir, **environment)
    assert (result.returncode, result.stdout, result.stderr) == (1, b"", f"zelq-conv: {message}\n".encode())


@pytest.mark.parametrize("platform", ["eglfs", "linuxfb", "minimalegl"])
def test_platform_qt_cannot_start_ends_in_one_line_of_ours(conv, platform):
    """Qt's own words may come first; the last line is ours, and the program ends with 1, never a core dump."""
    result = conv.run([], QT_QPA_PLATFORM=platform, XDG_RUNTIME_DIR=conv.work_dir)
    assert (result.returncode, result.stdout) == (1, b"")
    assert result.stderr.splitlines()[-1] == \
        f"zelq-conv: cannot open the window: Qt cannot start its platform {platform}".encode()


@pytest.mark.parametrize("arguments, status, stdout_begins, stderr", [
    (["--help"], 0, b"Usage: zelq-conv [OPTION]... [FILE]...\n", b""),
    (["-h"], 0, b"Usage: zelq-conv [OPTION]... [FILE]...\n", b""),
    (["--version"], 0, b"zelq-conv 1.", b""),
    (["--bogus", "tune.asm"], 2, b"",
     b"zelq-conv: unrecognized option '--bogus'\nTry 'zelq-conv --help' for more information.\n"),
    (["tune.asm", "-x"], 2, b"", b"zelq-conv: invalid option -- 'x'\nTry 'zelq-conv --help' for more information.\n"),
    (["--he"], 0, b"Usage: zelq-conv [OPTION]... [FILE]...\n", b""),
    (["--help", "--bogus"], 0, b"Usage: zelq-conv [OPTION]... [FILE]...\n", b""),
    (["--wait=1", "tune.asm"], 2, b"",
     b"zelq-conv: option '--wait' doesn't allow an argument\nTry 'zelq-conv --help' for more information.\n"),
    (["--bogus\nname"], 2, b"",
     b"zelq-conv: unrecognized option '--bogus\\nname'\nTry 'zelq-conv --help' for more information.\n"),
    (["--wait"], 2, b"",
     b"zelq-conv: option '--wait' needs a FILE to build\nTry 'zelq-conv --help' for more information.\n"),
], ids=["help", "short help", "version", "unknown option", "unknown short option after a file", "abbreviation",
        "help acts where it stands", "argument on a flag", "one line", "wait without a file"])
def test_options(conv, arguments, status, stdout_begins, stderr):
    song = conv.song("tune.asm")
    result = conv.run(arguments)
    assert (result.returncode, result.stderr) == (status, stderr)
    assert result.stdout.startswith(stdout_begins)
    assert read(song) == b"nop\n"
    conv.assert_nothing_started()


def _columns(line):
    """The columns a terminal gives the text: two for a wide character."""
    return sum(2 if unicodedata.east_asian_width(character) in "WF" else 1 for character in line)


@pytest.mark.parametrize("language", ["C", "ja"])
def test_help_and_version_as_gnu_programs_write_them(conv, ja_utf8, language):
    environment = {} if language == "C" else ja_utf8
    helped = conv.run(["--help"], **environment)
    assert (helped.returncode, helped.stderr) == (0, b"")
    lines = helped.stdout.decode().splitlines()
    assert len(lines) > 10 and all(_columns(line) <= 80 for line in lines), \
        [line for line in lines if _columns(line) > 80]
    for option in ("--help", "--version", "--wait", "--error-box", "--"):
        assert any(line.startswith(("  -h, " + option, "      " + option)) for line in lines), option
    version = conv.run(["--version"], **environment)
    assert version.returncode == 0
    first, copyright_line, licence = version.stdout.decode().splitlines()[:3]
    assert re.fullmatch(r"zelq-conv \d+\.\d+\.\d+", first), first
    assert copyright_line.startswith("Copyright (C) ") and licence.startswith("License MIT")


def test_failures_wholly_in_the_users_language(conv, language):
    """Each message one line in one language: the program's words, and the C library's reason in the same
    language (asked of glibc under the same environment); the help and the usage error's hint too."""
    os.mkdir(os.path.join(conv.work_dir, "folder.asm"))
    for name, code in ((MISSING, errno.ENOENT), ("folder.asm", errno.EISDIR)):
        result = conv.run([name], **language.environment)
        expected = language.says("open", name, language.reason(code, conv.environment()))
        assert (result.returncode, result.stderr.decode()) == (1, f"zelq-conv: {expected}\n")
    usage = conv.run(["--bogus"], **language.environment)
    assert usage.returncode == 2 and usage.stderr.decode().splitlines()[1] == language.says("try help")
    helped = conv.run(["--help"], **language.environment)
    assert helped.returncode == 0 and helped.stdout.decode().startswith(language.says("help") + "\n")
    assert all(len(line) <= 80 for line in helped.stdout.decode().splitlines())


@pytest.mark.parametrize("environment", [
    {"LANG": "ja_JP.UTF-8"},
    {"LANG": "de_DE.UTF-8", "LC_MESSAGES": "de_DE.UTF-8"},
    {"LANG": "it_IT.UTF-8"},
], ids=["ja", "de", "a language without a catalogue"])
def test_english_throughout_where_the_c_library_cannot_load_the_locale(conv, environment):
    """As coreutils then speak: the locale is not compiled here, so the C library speaks English, and so does
    the program, whatever language it has a catalogue for."""
    result = conv.run([MISSING], **environment)
    assert (result.returncode, result.stderr.decode()) == (
        1, f"zelq-conv: Cannot open file {MISSING}: No such file or directory\n")


def test_messages_follow_lc_messages_and_language_as_the_c_library_does(conv, locales_folder):
    """LC_MESSAGES over LANG, LC_ALL over both, the first language of LANGUAGE that the C library speaks; and
    English where the locale's encoding cannot write the language (ASCII for Japanese)."""
    folder = locales_folder
    for locale in ("ja_JP", "fr_FR", "de_DE"):
        if compiled(folder, locale, "UTF-8") is None:
            pytest.skip(f"localedef cannot make {locale} here")
    cases = [
        ({"LANG": "fr_FR.UTF-8", "LC_MESSAGES": "de_DE.UTF-8"}, "Datei missing.asm kann nicht geöffnet werden"),
        ({"LANG": "fr_FR.UTF-8", "LC_ALL": "ja_JP.UTF-8"}, "ファイル missing.asm は開けません"),
        ({"LANG": "fr_FR.UTF-8", "LANGUAGE": "xx:de:fr"}, "Datei missing.asm kann nicht geöffnet werden"),
        # LANGUAGE counts unless the locale is C itself; C.UTF-8 is another.
        ({"LANG": "C.UTF-8", "LANGUAGE": "de"}, "Datei missing.asm kann nicht geöffnet werden"),
        ({"LANG": "C", "LANGUAGE": "de"}, "Cannot open file missing.asm"),
        ({"LANG": "C", "LC_MESSAGES": "ja_JP.UTF-8"}, "Cannot open file missing.asm"),
    ]
    for environment, words in cases:
        result = conv.run([MISSING], LOCPATH=folder, **environment)
        line = result.stderr.decode()
        assert line.startswith(f"zelq-conv: {words}: ") and line.count("\n") == 1, (environment, line)
        reason = line.rstrip("\n").rsplit(": ", 1)[1]
        english = words.startswith("Cannot")
        assert (reason == "No such file or directory") == english, (environment, line)


@pytest.mark.parametrize("assembler, found", [
    ("beside-exe", "program/rasm.exe"),
    ("path", "bin/rasm"),
], ids=["rasm.exe beside", "rasm on PATH"])
def test_assembler_lookup(make_conv, assembler, found):
    conv = make_conv(assembler)
    song = conv.song("tune.asm")
    result = conv.run(["tune.asm"])
    assert read(song) == built(b"nop\n")
    assert (result.returncode, result.stderr) == (0, b"")
    assert conv.wait_for_starts(1)[0]["arg0"] == os.fsencode(os.path.join(conv.folder, found))


def test_assembler_is_not_waited_for_and_leaves_no_zombie(conv, tmp_path):
    release = str(tmp_path / "release")
    songs = [conv.song(name) for name in ("a.asm", "b.asm")]
    result = conv.run(["a.asm", "b.asm"], ZELQ_RELEASE_FILE=release)
    # The program has ended while both stand-ins wait for the release file.
    assert (result.returncode, result.stderr) == (0, b"")
    starts = conv.wait_for_starts(2)
    assert [start["arg1"] for start in starts] == [b"a.asm", b"b.asm"]
    assert not any(name.endswith(".finished") for name in os.listdir(conv.records_dir))
    assert all(read(song) == built(b"nop\n") for song in songs)
    open(release, "w").close()


# --- bad input: refused as the Windows program refuses it, the file left byte for byte -------------------------

CONTENT = b"; tune\n nop\n"


def _refused(conv, argument, message, **extra):
    result = conv.run([argument], **extra)
    assert (result.returncode, result.stderr) == (1, b"zelq-conv: " + message + b"\n")
    conv.assert_nothing_started()


# Root may read and write any file: such a case runs the program without that power.
WITHOUT_ROOTS_POWER = ["setpriv", "--bounding-set=-dac_override,-dac_read_search,-fowner", "--"] \
    if os.geteuid() == 0 else []

# The C library's words, as strerror gives them (glibc 2.36) and cat or cp print them.
REASONS = {
    "ENOENT": ("No such file or directory", "そのようなファイルやディレクトリはありません"),
    "EISDIR": ("Is a directory", "ディレクトリです"),
    "EACCES": ("Permission denied", "許可がありません"),
    "ENOSPC": ("No space left on device", "デバイスに空き領域がありません"),
    # Ours, from the program's translation.
    "not regular": ("Not a regular file", "通常のファイルではありません"),
}
MESSAGES = {
    "open": ("Cannot open file {}", "ファイル {} は開けません"),
    "create": ("Cannot create file {}", "ファイル {} を作成できません"),
    "write": ("Error writing to a file in the folder {}", "フォルダ {} のファイルへの書き込みエラー"),
    "run": ("Cannot run {}", "ファイル {} を実行できません"),
    # The file beside the song, named by its folder.
    "create beside": ("Cannot create a file in the folder {}", "フォルダ {} にファイルを作成できません"),
}


def _contents(folder):
    """What `folder` holds: each entry's bytes, None for one that is no regular file."""
    return {entry: _bytes_of(os.path.join(folder, entry)) if os.path.isfile(os.path.join(folder, entry)) else None
            for entry in os.listdir(folder)}


def _bytes_of(path):
    """The file's bytes; one the test made unreadable is read back through sudo, as the README's user who is
    not root has it."""
    try:
        return read(path)
    except PermissionError:
        return subprocess.run(["sudo", "-n", "cat", "--", path], stdout=subprocess.PIPE, check=True,
                              timeout=30).stdout


def _make_case(conv, case):
    """The file of `case` in the songs folder, as the case needs it; its name and the program's prefix."""
    if case == "missing":
        return "missing.asm", []
    if case == "folder":
        os.mkdir(os.path.join(conv.work_dir, "folder.asm"))
        return "folder.asm", []
    if case == "device":
        return "/dev/null", []
    if case == "pipe":
        os.mkfifo(os.path.join(conv.work_dir, "pipe.asm"))  # the run would time out if it waited for a writer
        return "pipe.asm", []
    mode = {"unreadable": 0o000, "read-only": 0o444}[case]
    os.chmod(conv.song("tune.asm", CONTENT), mode)
    return "tune.asm", WITHOUT_ROOTS_POWER


@pytest.mark.parametrize("language", ["C", "ja"])
@pytest.mark.parametrize("case, kind, reason", [
    ("missing", "open", "ENOENT"),
    ("folder", "open", "EISDIR"),
    ("unreadable", "open", "EACCES"),
    ("read-only", "create", "EACCES"),
    ("device", "open", "not regular"),
    ("pipe", "open", "not regular"),
])
def test_file_messages_give_the_systems_reason(conv, ja_utf8, language, case, kind, reason):
    """One line, the message as the Windows program words it, then ": " and why, as coreutils say it; the file
    and its folder as they were, no assembler started."""
    name, prefix = _make_case(conv, case)
    before = _contents(conv.work_dir)
    which = 0 if language == "C" else 1
    expected = MESSAGES[kind][which].format(name) + ": " + REASONS[reason][which]
    result = conv.run([name], prefix=prefix, **({} if language == "C" else ja_utf8))
    assert (result.returncode, result.stderr.decode()) == (1, f"zelq-conv: {expected}\n")
    assert _contents(conv.work_dir) == before
    conv.assert_nothing_started()


@pytest.mark.parametrize("language", ["C", "ja"])
def test_full_disk(conv, ja_utf8, language):
    disk = os.environ.get("ZELQ_SMALL_DISK")
    if not disk or not os.path.exists(disk + ".mounted"):
        pytest.skip("no small disk mounted (ZELQ_SMALL_DISK, mounted only as root)")
    content = b"        ld a,(ix+12) ; tune\n" * 12000
    song = conv.song("tune.asm", content, folder=disk)
    filler = os.path.join(disk, "filler")
    which = 0 if language == "C" else 1
    try:
        free = os.statvfs(disk).f_bavail * os.statvfs(disk).f_frsize
        with open(filler, "wb") as fill:
            fill.write(b"\0" * max(0, free - 64 * 1024))
        result = conv.run([song], **({} if language == "C" else ja_utf8))
        # It is the file beside the song that has no room: its folder is named.
        expected = MESSAGES["write"][which].format(disk + "/") + ": " + REASONS["ENOSPC"][which]
        assert (result.returncode, result.stderr.decode()) == (1, f"zelq-conv: {expected}\n")
        assert read(song) == content
        assert sorted(os.listdir(disk)) == ["filler", "tune.asm"]
    finally:
        for leftover in os.listdir(disk):
            os.remove(os.path.join(disk, leftover))
    conv.assert_nothing_started()


@pytest.mark.parametrize("language", ["C", "ja"])
def test_assembler_that_cannot_run_gives_its_reason(make_conv, ja_utf8, language):
    """It is there but cannot run: the song is left as it was, with the system's reason for the start."""
    conv = make_conv("none")
    beside = os.path.join(conv.program_dir, "rasm")
    with open(beside, "wb") as script:
        script.write(b"#!/bin/sh\n")
    os.chmod(beside, 0o644)
    song = conv.song("tune.asm")
    which = 0 if language == "C" else 1
    result = conv.run(["tune.asm"], prefix=WITHOUT_ROOTS_POWER, **({} if language == "C" else ja_utf8))
    expected = MESSAGES["run"][which].format(beside) + ": " + REASONS["EACCES"][which]
    assert (result.returncode, result.stderr.decode()) == (1, f"zelq-conv: {expected}\n")
    assert read(song) == b"nop\n"
    conv.assert_nothing_started()


def test_no_assembler_anywhere_leaves_the_song_untouched(make_conv, language):
    conv = make_conv("none")
    song = conv.song("tune.asm")
    result = conv.run(["tune.asm"], **language.environment)
    expected = language.says("no assembler", conv.program_dir)
    assert (result.returncode, result.stderr.decode()) == (1, f"zelq-conv: {expected}\n")
    assert read(song) == b"nop\n"
    assert sorted(os.listdir(conv.work_dir)) == ["tune.asm"]
    conv.assert_nothing_started()


def test_file_with_nul_bytes(conv):
    song = conv.song("utf16.asm", b"n\x00o\x00p\x00\n\x00")
    _refused(conv, "utf16.asm", b"Cannot read the file utf16.asm: it contains NUL bytes")
    assert read(song) == b"n\x00o\x00p\x00\n\x00"


def test_binary_beside_its_song_is_no_song(conv):
    """The .bin the assembler made, given by mistake: refused, untouched, the next file not built."""
    binary = b"\xc3\x50\xd5\x01\x02\x03\xff"  # no NUL byte in it
    tune = conv.song("tune.bin", binary)
    after = conv.song("after.asm")
    result = conv.run(["tune.bin", "after.asm"])
    assert (result.returncode, result.stderr) == (
        1, b"zelq-conv: Cannot build the file tune.bin: it is not text, so it is no song source\n")
    assert read(tune) == binary and read(after) == b"nop\n"
    conv.assert_nothing_started()


@pytest.mark.parametrize("content", [
    "; \u66f2\tnop\f\r\n\x1a".encode("utf-8"),
    "; \u66f2\tnop\f\r\n\x1a".encode("shift_jis"),
], ids=["UTF-8", "Shift-JIS"])
def test_song_with_tab_form_feed_and_end_of_file_mark_builds(conv, content):
    song = conv.song("tune.asm", content)
    result = conv.run(["tune.asm"])
    assert (result.returncode, result.stderr) == (0, b"")
    assert read(song) == b"org #d500\r\n" + content + b"\r\n"
    conv.wait_for_starts(1)


def test_symlink_stays_a_link(conv):
    target = conv.song("real.asm", CONTENT)
    link = os.path.join(conv.work_dir, "link.asm")
    os.symlink("real.asm", link)
    result = conv.run(["link.asm"])
    assert (result.returncode, result.stderr) == (0, b"")
    assert os.readlink(link) == "real.asm"
    assert read(target) == built(CONTENT)
    assert [start["arg1"] for start in conv.wait_for_starts(1)] == [b"link.asm"]


@pytest.mark.parametrize("name", [
    b"my song 1.asm", b"rock & roll.asm", b"say \"hi\" 'there'.asm", "caf\u00e9 \u30bd\u30f3\u30b0.asm".encode(),
    b"two\nlines.asm", b"not utf-8 \xff\xfe.asm", b"$(touch pwned) `id`;.asm", b"s/-o.asm",
], ids=["spaces", "ampersand", "quotes", "UTF-8", "newline", "not UTF-8", "shell syntax", "dash after a folder"])
def test_names_reach_the_assembler_as_those_bytes(conv, name):
    os.makedirs(os.path.join(conv.work_dir, "s"), exist_ok=True)
    song = conv.song(name)
    result = conv.run(["--", name])
    assert (result.returncode, result.stderr) == (0, b"")
    assert read(song) == built(b"nop\n")
    start = conv.wait_for_starts(1)[0]
    assert (start["argc"], start["arg1"], start["arg2"], start["arg3"]) == (b"4", name, b"-o", name[: -len(".asm")])
    assert not os.path.exists(os.path.join(conv.work_dir, "pwned"))


@pytest.mark.parametrize("name", [b"-o.asm", b"--help.asm", b"-odd-name.asm"])
def test_a_name_is_never_an_option(conv, name):
    # The file is rewritten under the name as given; the assembler gets it from the current folder, so that it
    # cannot read it, or its output base, as an option.
    song = conv.song(name)
    result = conv.run(["--", name])
    assert (result.returncode, result.stdout, result.stderr) == (0, b"", b"")
    assert read(song) == built(b"nop\n")
    start = conv.wait_for_starts(1)[0]
    assert (start["argc"], start["arg1"], start["arg2"], start["arg3"]) == \
        (b"4", b"./" + name, b"-o", b"./" + name[: -len(".asm")])
    assert start["cwd"] == os.fsencode(conv.work_dir)


def test_a_name_like_an_option_is_given_as_is_in_messages(conv):
    result = conv.run(["--", "-missing.asm"])
    assert (result.returncode, result.stderr) == (
        1, b"zelq-conv: Cannot open file -missing.asm: No such file or directory\n")
    conv.assert_nothing_started()


# --- waiting for the assemblers, messages as a Linux tool writes them -------------------------------------------

SCRIPTED = {"ZELQ_STAND_IN_SCRIPT": "1"}


def test_without_wait_nothing_is_waited_for(conv):
    song = conv.song("slow.asm", b";!wait never-made\n")
    result = conv.run(["slow.asm"], **SCRIPTED)
    assert (result.returncode, result.stderr) == (0, b"")
    assert read(song) == built(b";!wait never-made\n")


@pytest.mark.parametrize("songs, built, status, failures", [
    ({"a.asm": b";!out a says\n;!err a warns\n", "b.asm": b";!out b says\n"}, 2, 0, []),
    ({"a.asm": b";!out a says\n;!err a warns\n;!exit 1\n", "b.asm": b";!out b says\n"}, 1, 3,
     [b"zelq-conv: the assembler failed on a.asm (status 1)"]),
    ({"a.asm": b";!out a says\n;!err a warns\n;!signal 9\n", "b.asm": b";!out b says\n;!exit 7\n"}, 1, 3,
     [b"zelq-conv: the assembler failed on a.asm (signal SIGKILL)"]),
    ({"a.asm": b";!out a says\n;!err a warns\n", "b.asm": b";!out b says\n;!exit 7\n"}, 2, 3,
     [b"zelq-conv: the assembler failed on b.asm (status 7)"]),
], ids=["all end with 0", "the first fails: the rest is not built", "a signal stops it too", "the last fails"])
def test_wait_builds_one_file_after_another(conv, songs, built, status, failures):
    """As make runs its recipes: each assembler's output whole before the next file is touched."""
    for name, script in songs.items():
        conv.song(name, b";!lines 3000\n" + script)
    result = conv.run(["--wait", *songs], **SCRIPTED)
    assert result.returncode == status, result
    names = list(songs)
    for name in names[:built]:
        assert read(os.path.join(conv.work_dir, name)).startswith(b"org #d500\r\n")
    for name in names[built:]:
        assert read(os.path.join(conv.work_dir, name)) == b";!lines 3000\n" + songs[name]
    # Each assembler wrote to the program's own streams, one after the other.
    expected = b""
    for name in names[:built]:
        expected += b"".join(b"line %d of 3000\n" % n for n in range(1, 3001))
        expected += b"".join(line[len(";!out "):] + b"\n" for line in songs[name].splitlines()
                             if line.startswith(b";!out"))
    assert result.stdout == expected
    errors = result.stderr.splitlines()
    assert [line for line in errors if not line.startswith(b"zelq-conv:")] == [b"a warns"]
    assert [line for line in errors if line.startswith(b"zelq-conv:")] == failures
    assert [start["arg1"] for start in conv.starts()] == [name.encode() for name in names[:built]]


def test_wait_stops_at_a_file_that_fails(conv):
    conv.song("a.asm", b";!out a says\n")
    conv.song("c.asm", b";!out c says\n")
    result = conv.run(["--wait", "a.asm", MISSING, "c.asm"], **SCRIPTED)
    assert (result.returncode, result.stdout) == (1, b"a says\n")
    assert result.stderr.splitlines() == [b"zelq-conv: Cannot open file missing.asm: No such file or directory"]
    assert read(os.path.join(conv.work_dir, "c.asm")) == b";!out c says\n"


@pytest.mark.parametrize("arguments", [["--help"], ["--version"]])
def test_output_that_cannot_be_written_is_an_error(conv, arguments):
    """As gnulib's close_stdout: a full disk under standard output fails the program."""
    with open("/dev/full", "wb") as full:
        process = subprocess.run([conv.program, *arguments], cwd=conv.work_dir, stdout=full,
                                 stderr=subprocess.PIPE, env=conv.environment(), stdin=subprocess.DEVNULL,
                                 timeout=60)
    assert (process.returncode, process.stderr) == (1, b"zelq-conv: write error: No space left on device\n")


def test_wait_into_a_closed_pipe_is_a_failure(conv):
    conv.song("tune.asm", b";!lines 100000\n")
    read_end, write_end = os.pipe()
    os.close(read_end)
    try:
        process = subprocess.run([conv.program, "--wait", "tune.asm"], cwd=conv.work_dir, stdout=write_end,
                                 stderr=subprocess.PIPE, env=conv.environment(**SCRIPTED),
                                 stdin=subprocess.DEVNULL, timeout=60)
    finally:
        os.close(write_end)
    assert (process.returncode, process.stderr) == (
        3, b"zelq-conv: the assembler failed on tune.asm (signal SIGPIPE)\n")


@pytest.mark.parametrize("name, shown", [
    (b"two\nlines.asm", b"'two'$'\\n''lines.asm'"),
    (b"not utf-8 \xff.asm", b"'not utf-8 '$'\\377''.asm'"),
    (b"tab\there.asm", b"'tab'$'\\t''here.asm'"),
], ids=["newline", "not UTF-8", "tab"])
def test_names_in_messages_are_quoted_on_one_line(conv, name, shown):
    result = conv.run(["--", name])
    assert (result.returncode, result.stderr) == (
        1, b"zelq-conv: Cannot open file " + shown + b": No such file or directory\n")


@pytest.mark.parametrize("name, base", [
    (b".hidden", b".hidden"), (b"sub/.x.asm", b"sub/.x"), (b".asm", b".asm"), (b"...asm", b"...asm"),
], ids=["hidden file", "hidden with extension", "dot and word", "dots and word"])
def test_leading_dots_belong_to_the_name(conv, name, base):
    os.makedirs(os.path.join(conv.work_dir, "sub"), exist_ok=True)
    conv.song(name)
    assert conv.run(["--", name]).returncode == 0
    assert conv.wait_for_starts(1)[0]["arg3"] == base


def _built_locale(tmp_path_factory, name, charmap, folder_name):
    """The locale `name`.`charmap` compiled into a folder of the run, as `folder_name`; that folder."""
    folder = str(tmp_path_factory.mktemp("locales"))
    if compiled(folder, name, charmap, folder_name) is None:
        pytest.skip(f"localedef cannot make {folder_name} here")
    return folder


@pytest.fixture(scope="module")
def euc_jp(tmp_path_factory):
    return {"LOCPATH": _built_locale(tmp_path_factory, "ja_JP", "EUC-JP", "ja_JP.eucJP"), "LC_ALL": "ja_JP.eucJP"}


def test_messages_in_the_locales_encoding(conv, euc_jp):
    name = "\u66f2.asm".encode("euc_jp")  # a file named in that encoding, as its users' are
    result = conv.run([name], **euc_jp)
    assert (result.returncode, result.stderr.decode("euc_jp")) == (
        1, "zelq-conv: ファイル 曲.asm は開けません: そのようなファイルやディレクトリはありません\n")


@pytest.mark.parametrize("locale", ["ja_JP.UTF-8", "ja_JP@x", "ja"])
def test_help_and_option_errors_in_japanese(conv, locales_folder, locale):
    """A Japanese locale however it is named: the language before any of "_.@"."""
    folder = locales_folder
    if compiled(folder, "ja_JP", "UTF-8", locale) is None:
        pytest.skip(f"localedef cannot make {locale} here")
    helped = conv.run(["--help"], LOCPATH=folder, LANG=locale)
    assert helped.returncode == 0 and helped.stdout.decode().startswith("使い方: zelq-conv")
    # getopt's words for a wrong long option: glibc's Japanese catalogue has none, and keeps them English.
    wrong = conv.run(["--bogus"], LOCPATH=folder, LANG=locale)
    assert (wrong.returncode, wrong.stderr.decode()) == (
        2, "zelq-conv: unrecognized option '--bogus'\n詳しくは 'zelq-conv --help' を実行してください。\n")


@pytest.fixture(scope="session")
def ja_utf8(tmp_path_factory):
    return {"LOCPATH": _built_locale(tmp_path_factory, "ja_JP", "UTF-8", "ja_JP.UTF-8"), "LANG": "ja_JP.UTF-8"}


# glibc's getopt_long itself, through ctypes, with the program's options: the peer of the usage errors.
GETOPT_PEER = r"""
import ctypes, sys
libc = ctypes.CDLL("libc.so.6")
libc.setlocale(6, b"")  # LC_ALL, from the environment
class Option(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("has_arg", ctypes.c_int), ("flag", ctypes.c_void_p), ("val", ctypes.c_int)]
options = (Option * 5)((b"help", 0, None, 104), (b"version", 0, None, 256), (b"wait", 0, None, 257),
                       (b"error-box", 0, None, 258), (None, 0, None, 0))
arguments = [b"zelq-conv"] + [argument.encode() for argument in sys.argv[1:]]
argv = (ctypes.c_char_p * (len(arguments) + 1))(*arguments, None)
libc.getopt_long(len(arguments), argv, b"h", options, None)
"""


@pytest.mark.parametrize("arguments", [["--bogus"], ["-x"], ["--wait=1"], ["--help=me"], ["--="], ["--=x"]])
def test_usage_errors_as_getopt_words_them(conv, language, arguments):
    """The program's name once, whatever the catalogue puts around it ("%s : " in French), then getopt's words,
    in each language."""
    environment = language.environment
    peer = subprocess.run([sys.executable, "-c", GETOPT_PEER, *arguments], capture_output=True, timeout=60,
                          env=conv.environment(**environment)).stderr.decode().splitlines()[0]
    words = peer[len("zelq-conv"):].lstrip(" :\t\uff1a\u00a0\u202f")
    result = conv.run(arguments, **environment)
    assert result.returncode == 2
    first = result.stderr.decode().splitlines()[0]
    assert first == "zelq-conv: " + words
    assert first.count("zelq-conv") == 1


def test_option_errors_in_the_c_librarys_japanese(conv, ja_utf8):
    """Where the locale can be loaded, getopt's words are glibc's translation, as every GNU program's are."""
    wrong = conv.run(["-x"], **ja_utf8)
    assert (wrong.returncode, wrong.stderr.decode()) == (
        2, "zelq-conv: 無効なオプション -- 'x'\n詳しくは 'zelq-conv --help' を実行してください。\n")


# --- nothing lost, whatever happens around a build -------------------------------------------------------------

@pytest.mark.parametrize("make, reason", [
    (lambda path: (open(path, "w").write("#!/bin/sh\n"), os.chmod(path, 0o644)), "Permission denied"),
    (lambda path: (open(path, "w").write("#!/nowhere/interpreter\n"), os.chmod(path, 0o755)),
     "No such file or directory"),
    (lambda path: (open(path, "wb").write(b"\x7fELF\x02\x01" + b"\xff" * 64), os.chmod(path, 0o755)),
     "Exec format error"),
    (lambda path: os.mkdir(path), "Permission denied"),
], ids=["not executable", "missing interpreter", "another format", "a folder"])
def test_assembler_that_cannot_run_leaves_the_song_as_it_was(make_conv, make, reason):
    """Refused before the song is touched where that shows, else taken back after the start failed: three
    tries leave the song byte for byte, and the same file."""
    conv = make_conv("none")
    assembler = os.path.join(conv.program_dir, "rasm")
    make(assembler)
    song = conv.song("tune.asm")
    before = os.stat(song)
    for _ in range(3):
        result = conv.run(["tune.asm"])
        assert (result.returncode, result.stderr) == (
            1, f"zelq-conv: Cannot run {assembler}: {reason}\n".encode())
    assert read(song) == b"nop\n"
    after = os.stat(song)
    assert (after.st_ino, after.st_mode, after.st_nlink) == (before.st_ino, before.st_mode, before.st_nlink)
    assert sorted(os.listdir(conv.work_dir)) == ["tune.asm"]


def test_closed_standard_output_is_a_write_error(conv):
    """Opened on /dev/null the wrong way round: nothing else takes its number, and the write fails as
    coreutils' does."""
    result = subprocess.run(f'exec "{conv.program}" --help >&-', shell=True, env=conv.environment(),
                            stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=30)
    assert (result.returncode, result.stderr) == (1, b"zelq-conv: write error: Bad file descriptor\n")


def test_song_locked_by_another_build_is_waited_for_and_said_once(conv):
    song = conv.song("tune.asm")
    holder = subprocess.Popen(["flock", song, "sh", "-c", "read line"], stdin=subprocess.PIPE)
    try:
        eventually(lambda: _assert_locked(song), 30, "flock to hold the song")
        err_path = os.path.join(conv.folder, "waiting.err")
        with open(err_path, "wb") as err:
            build = subprocess.Popen([conv.program, "tune.asm"], cwd=conv.work_dir, env=conv.environment(),
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
        message = b"zelq-conv: waiting for another build of tune.asm to save it\n"

        def said():
            assert read(err_path) == message

        eventually(said, 30, "the program to say it waits")
        assert read(song) == b"nop\n" and build.poll() is None
    finally:
        holder.communicate(b"\n", timeout=30)
    assert build.wait(timeout=30) == 0
    assert read(err_path) == message
    assert read(song) == built(b"nop\n")


def _assert_locked(path):
    """Another process holds a flock on `path`."""
    with open(path, "rb") as file:
        try:
            fcntl.flock(file, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            return
    raise AssertionError("not locked")


@pytest.mark.parametrize("ending", [signal.SIGTERM, signal.SIGKILL], ids=["SIGTERM", "SIGKILL"])
def test_wait_ended_by_a_signal_ends_the_assembler_too(conv, tmp_path, ending):
    """Whatever ends the program, even what no handler sees, ends the assembler it waits for."""
    release = str(tmp_path / "release")
    conv.song("tune.asm")
    program = subprocess.Popen([conv.program, "--wait", "tune.asm"], cwd=conv.work_dir,
                               env=conv.environment(ZELQ_RELEASE_FILE=release), stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    conv.wait_for_starts(1)
    # Records are named "<pid>-<start stamp>.record".
    assembler = int(os.listdir(conv.records_dir)[0].split("-", 1)[0])
    program.send_signal(ending)
    assert program.wait(timeout=30) == -ending
    # The assembler got the signal too: it is gone, not left waiting for its release.
    eventually(lambda: _assert_ended(assembler), 30, "the assembler to end")
    assert not any(name.endswith(".finished") for name in os.listdir(conv.records_dir))


def _assert_ended(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat_file:
            state = stat_file.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return
    assert state == "Z", f"state {state}"


@pytest.mark.parametrize("language", ["C", "ja"])
def test_song_in_a_folder_that_takes_no_file_names_the_folder(conv, ja_utf8, language):
    """The song may be written, its folder not: it is the file beside the song that cannot be made."""
    folder = os.path.join(conv.work_dir, "shut")
    os.mkdir(folder)
    song = conv.song("tune.asm", CONTENT, folder=folder)
    os.chmod(folder, 0o555)
    try:
        which = 0 if language == "C" else 1
        result = conv.run([song], prefix=WITHOUT_ROOTS_POWER, **({} if language == "C" else ja_utf8))
        expected = MESSAGES["create beside"][which].format(folder + "/") + ": " + REASONS["EACCES"][which]
        assert (result.returncode, result.stderr.decode()) == (1, f"zelq-conv: {expected}\n")
        assert read(song) == CONTENT and os.listdir(folder) == ["tune.asm"]
    finally:
        os.chmod(folder, 0o755)
    conv.assert_nothing_started()
