"""Draws the application icon (beamed eighth notes on a page, with a chip) and writes mainicon.ico."""
# Regenerate the icon after editing the pixel maps below:
#     python3 resources/make_icon.py
# The result, resources/mainicon.ico, is checked in and used as the MAINICON resource.

import os
import struct

# The standard 16-colour Windows palette, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0x80, 0x80, 0x80),
    (0xC0, 0xC0, 0xC0), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

# One character per pixel; "." is transparent.
COLOURS = {
    "K": 0,   # black
    "r": 1,   # dark red
    "g": 2,   # dark green
    "o": 3,   # olive
    "n": 4,   # navy
    "p": 5,   # purple
    "t": 6,   # teal
    "d": 7,   # dark grey
    "s": 8,   # silver
    "R": 9,   # red
    "G": 10,  # green
    "Y": 11,  # yellow
    "B": 12,  # blue
    "M": 13,  # magenta
    "C": 14,  # cyan
    "W": 15,  # white
}
TRANSPARENT = "."

ICON_32 = [
    "................................",
    ".KKKKKKKKKKKKKKKKK..............",
    ".KWWWWWWWWWWWWWWWKK.............",
    ".KWWWWWWWWWWWWWWWKsK............",
    ".KWWWWWWWWWWWWWWWKssK...........",
    ".KWWWWWWWWWWWWnnWKsssK..........",
    ".KWWWWWWWWWWnnnnWKssssK.........",
    ".KWWWWWWWWnnnnnnWKKKKKKK........",
    ".KWWWWWWnnnnnnWnWWWWWWWK........",
    ".KWWWWWWnnnnWWWnWWWWWWWK........",
    ".KWWWWWWnnWWWWWnWWWWWWWK........",
    ".KWWWWWWnWWWWWWnWWWWWWWK........",
    ".KWWWWWWnWWWWWWnWWWWWWWK........",
    ".KWsssssnssssssnssssssWK........",
    ".KWWWWWWnWWWWWWnWWWWWWWK........",
    ".KWWWWWWnWWWWnnnWWWWWWWK........",
    ".KWWWWWWnWWnnnnnWWWWWWWK........",
    ".KWsssssnsnnnnnnssssssWK........",
    ".KWWWWWWnWnnnnnWWWWWWWWK........",
    ".KWWWWnnnWWnnnWWWWWWWdWd.d.d....",
    ".KWWnnnnnWWWWWWWWWWWWdWd.d.d....",
    ".KWnnnnnnssssssssssKKKKKKKKKKK..",
    ".KWnnnnnWWWWWWWWWWWKssdddddddK..",
    ".KWWnnnWWWWWWWWWWddKdddddddddKdd",
    ".KWWWWWWWWWWWWWWWWWKdddddddddK..",
    ".KWssssssssssssssddKdddddddddKdd",
    ".KWWWWWWWWWWWWWWWWWKdddddddddK..",
    ".KWWWWWWWWWWWWWWWddKdddddddddKdd",
    ".KWWWWWWWWWWWWWWWWWKdddddddddK..",
    ".KWWWWWWWWWWWWWWWWWKKKKKKKKKKK..",
    ".KKKKKKKKKKKKKKKKKKKKdKd.d.d....",
    ".....................d.d.d.d....",
]

ICON_16 = [
    "KKKKKKKKKK......",
    "KWWWWWWWWKK.....",
    "KWWWWWWWWKsK....",
    "KWWWWWWWWKKKK...",
    "KWWWWWWWWWWWK...",
    "KWWWWnnnnnnWK...",
    "KWWWWnnnnnnWK...",
    "KWWWWnWWWWnWK...",
    "KWWWWnWWWWnWK...",
    "KWWnnnWWnnnWK...",
    "KWnnnnWnnnnWKd.d",
    "KWnnnWWnnnWKKKKK",
    "KWWWWWWWWWWKdddK",
    "KWWWWWWWWWWKdddK",
    "KWWWWWWWWWWKKKKK",
    "KKKKKKKKKKKKd.d.",
]


def padded_row(data):
    """Pads one bitmap row to a multiple of 4 bytes."""
    return data + b"\0" * (-len(data) % 4)


def image_data(rows):
    """Returns BITMAPINFOHEADER, palette, XOR bitmap and AND mask for one image."""
    size = len(rows)
    assert all(len(row) == size for row in rows), "pixel map must be square"
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    xor_bits = b""
    and_bits = b""
    for row in reversed(rows):  # bitmaps are stored bottom-up
        indices = [0 if ch == TRANSPARENT else COLOURS[ch] for ch in row]
        xor_bits += padded_row(bytes(
            (indices[i] << 4) | indices[i + 1] for i in range(0, size, 2)))
        mask = bytearray(size // 8)
        for x, ch in enumerate(row):
            if ch == TRANSPARENT:
                mask[x // 8] |= 0x80 >> (x % 8)
        and_bits += padded_row(bytes(mask))
    return header + palette + xor_bits + and_bits


def main():
    images = [(len(rows), image_data(rows)) for rows in (ICON_32, ICON_16)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "mainicon.ico")
    with open(path, "wb") as f:
        f.write(out)
    print("wrote", path)


if __name__ == "__main__":
    main()
