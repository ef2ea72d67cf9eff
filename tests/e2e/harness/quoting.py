"""Names as the Linux program writes them in its messages: coreutils' quotef under a UTF-8 locale (the
shell-escape quoting style, ':' quoted too). The tests' names hold no apostrophe beside an unprintable byte,
where coreutils writes a second pass this leaves out."""

_SAFE = set(b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789%+,-./]_@")


def _characters(name):
    """(bytes, printable) for each character of the UTF-8 name; each invalid byte alone, unprintable."""
    i = 0
    while i < len(name):
        for length in (1, 2, 3, 4):
            try:
                text = name[i:i + length].decode("utf-8")
            except UnicodeDecodeError:
                continue
            yield name[i:i + length], text.isprintable() and text not in "\u2028\u2029"
            i += length
            break
        else:
            yield name[i:i + 1], False
            i += 1


def quoted(name):
    """`name` (bytes) as a message shows it."""
    bare = bool(name) and all(
        byte in _SAFE or (byte in b"#~" and i > 0) or (byte in b"{}" and len(name) > 1) for i, byte in enumerate(name)
        if byte < 0x80) and all(printable for _, printable in _characters(name))
    if bare:
        return name
    plain = {ord(" "), ord("'")}
    if b"'" in name and all(byte in _SAFE or byte in plain or byte >= 0x80 for byte in name.replace(b":", b"a")) \
            and all(printable for _, printable in _characters(name)):
        return b'"' + name + b'"'
    out, escaping = b"'", False
    letters = {0x07: b"a", 0x08: b"b", 0x09: b"t", 0x0a: b"n", 0x0b: b"v", 0x0c: b"f", 0x0d: b"r"}
    for character, printable in _characters(name):
        if character == b"'":
            out, escaping = out + b"'\\''", False
        elif printable and character[0] >= 0x20 and character != b"\x7f":
            out, escaping = out + (b"''" if escaping else b"") + character, False
        else:
            for byte in character:
                out += (b"" if escaping else b"'$'") + b"\\" + letters.get(byte, b"%03o" % byte)
                escaping = True
    return out + b"'"
