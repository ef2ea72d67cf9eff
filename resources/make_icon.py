"""Draws the application icon (beamed eighth notes on a page, with a chip) and writes mainicon.ico,
or the hicolor theme's PNG icons for the Linux program."""
# Regenerate the icon after editing the pixel maps below:
#     python3 resources/make_icon.py
# The result, resources/mainicon.ico, is checked in and used as the MAINICON resource.
#     python3 resources/make_icon.py --hicolor DIR 16 32 48 ...
# writes DIR/<n>x<n>/apps/zelq-conv.png for each size given, and DIR/scalable/apps/zelq-conv.svg;
# the Linux build runs it.
# The 16 and 32 pixel icons are the pixel maps below; larger ones are the same shapes drawn at
# their own size (see hicolor_icon.py), so that they are sharp rather than scaled up.

import argparse
import os
import struct
import sys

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


def write_ico(path):
    images = [(len(rows), image_data(rows)) for rows in (ICON_32, ICON_16)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    with open(path, "wb") as f:
        f.write(out)
    print("wrote", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--hicolor", metavar="DIR", help="write the hicolor theme's PNG icons into DIR")
    parser.add_argument("sizes", nargs="*", type=int, help="the sizes of the hicolor icons, in pixels")
    args = parser.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    if args.hicolor:
        sys.dont_write_bytecode = True  # the build runs this; nothing lands in the source tree
        sys.path.insert(0, here)
        import hicolor_icon

        hicolor_icon.write_theme(args.hicolor, args.sizes)
    else:
        write_ico(os.path.join(here, "mainicon.ico"))


if __name__ == "__main__":
    main()
