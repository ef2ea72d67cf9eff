"""The application icon for the hicolor theme: the pixel maps of make_icon.py at 16 and 32 pixels,
and the same drawing redrawn at each larger size, its edges on that size's pixel grid."""
# Larger sizes are an SVG drawn for exactly that size and rendered by rsvg-convert: straight edges
# land on whole pixels (crisp at any size), the note heads and the beam are smooth. The shapes
# are placed in the 32-pixel map's own grid, one unit per pixel of ICON_32.

import math
import os
import struct
import subprocess
import zlib

import make_icon

ICON_NAME = "zelq-conv"


def png_bytes(size, rgba_rows):
    """Encodes square RGBA rows (bytes of 4 * size each) as a PNG file."""

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + row for row in rgba_rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def pixel_map_png(rows):
    """The hand-drawn pixel map of one small size, as it is in the Windows icon."""

    def pixel(ch):
        if ch == make_icon.TRANSPARENT:
            return b"\0\0\0\0"
        return bytes(make_icon.PALETTE[make_icon.COLOURS[ch]]) + b"\xff"

    return png_bytes(len(rows), [b"".join(pixel(ch) for ch in row) for row in rows])


def colour(ch):
    return "#%02x%02x%02x" % make_icon.PALETTE[make_icon.COLOURS[ch]]


class Drawing:
    """SVG shapes of one icon size; unit coordinates are those of ICON_32."""

    def __init__(self, size):
        self.size = size
        self.scale = size / 32
        self.line = max(1, self.at(1))  # one unit's stroke, in whole pixels
        self.shapes = []

    def at(self, unit):
        """A unit coordinate snapped to the pixel grid (halves round up, so that equal steps stay equal)."""
        return math.floor(unit * self.scale + 0.5)

    def rect(self, ch, x0, y0, x1, y1):
        """A rectangle between snapped pixel coordinates."""
        self.shapes.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' %
                           (x0, y0, x1 - x0, y1 - y0, colour(ch)))

    def polygon(self, ch, points):
        text = " ".join("%.3f,%.3f" % point for point in points)
        self.shapes.append('<polygon points="%s" fill="%s"/>' % (text, colour(ch)))

    def ellipse(self, ch, cx, cy, rx, ry, degrees):
        s = self.scale
        self.shapes.append('<ellipse cx="%.3f" cy="%.3f" rx="%.3f" ry="%.3f" fill="%s" transform="rotate(%d %.3f %.3f)"/>'
                           % (cx * s, cy * s, rx * s, ry * s, colour(ch), degrees, cx * s, cy * s))

    def hline(self, ch, x0, x1, y):
        """A line one unit thick whose top edge is at unit y."""
        self.rect(ch, self.at(x0), self.at(y), self.at(x1), self.at(y) + self.line)

    def vline(self, ch, x, y0, y1):
        """A line one unit thick whose left edge is at unit x."""
        self.rect(ch, self.at(x), self.at(y0), self.at(x) + self.line, self.at(y1))

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>' %
                (self.size, self.size, self.size, self.size, "".join(self.shapes)))


def draw_page(d):
    """The sheet with its folded corner and ruled lines."""
    w = d.line
    left, top, right, bottom = d.at(1), d.at(1), d.at(24), d.at(31)
    cut = d.at(18)  # where the corner's diagonal meets the top edge
    corner = top + right - cut  # ... and the right edge, at 45 degrees
    d.polygon("K", [(left, top), (cut, top), (right, corner), (right, bottom), (left, bottom)])
    slant = w * math.sqrt(2)  # the diagonal moved inwards by one stroke
    d.polygon("W", [(left + w, top + w), (cut + w - slant, top + w), (right - w, corner - w + slant),
                    (right - w, bottom - w), (left + w, bottom - w)])
    for y in (13, 17, 21, 25):
        d.hline("s", 3, 22, y)
    # The folded-over corner: two fold lines and the back of the sheet.
    fold_x, fold_y = d.at(17), corner
    d.rect("K", fold_x, top, fold_x + w, fold_y + w)
    d.rect("K", fold_x, fold_y, right, fold_y + w)
    back = fold_x + w
    d.polygon("s", [(back, back - (cut - top) + slant), (back, fold_y),
                    (fold_y + (cut - top) - slant, fold_y)])


def draw_notes(d):
    """Two eighth notes joined by a beam."""
    s = d.scale
    d.ellipse("n", 5.7, 21.4, 3.0, 2.1, -25)
    d.ellipse("n", 12.7, 17.4, 3.0, 2.1, -25)
    d.vline("n", 8, 8, 21)
    d.vline("n", 15, 5, 17)
    left, right = d.at(8), d.at(15) + d.line
    d.polygon("n", [(left, 8 * s), (right, 4.5 * s), (right, 7.5 * s), (left, 11 * s)])


def draw_chip(d):
    """The chip in the lower right corner, with its pins on four sides."""
    w = d.line
    d.rect("K", d.at(19), d.at(21), d.at(29) + w, d.at(29) + w)
    d.rect("d", d.at(19) + w, d.at(21) + w, d.at(29), d.at(29))
    d.rect("s", d.at(19) + w, d.at(21) + w, d.at(22), d.at(22) + w)  # pin 1 mark
    for x in (21, 23, 25, 27):
        d.vline("d", x, 19, 21)
        d.vline("d", x, 30, 32)
    for y in (23, 25, 27):
        d.hline("d", 17, 19, y)
        d.hline("d", 30, 32, y)


def drawn_svg(size):
    d = Drawing(size)
    draw_page(d)
    draw_notes(d)
    draw_chip(d)
    return d.svg()


def drawn_png(size):
    """The icon drawn at size pixels."""
    result = subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), "--format", "png"],
                            input=drawn_svg(size).encode(), stdout=subprocess.PIPE, check=True)
    return result.stdout


def icon_png(size):
    maps = {len(rows): rows for rows in (make_icon.ICON_16, make_icon.ICON_32)}
    return pixel_map_png(maps[size]) if size in maps else drawn_png(size)


def write_theme(folder, sizes):
    """Writes folder/<n>x<n>/apps/zelq-conv.png for each size, and the drawing the largest ones are
    rendered from as folder/scalable/apps/zelq-conv.svg."""
    for size in sizes:
        apps = os.path.join(folder, "%dx%d" % (size, size), "apps")
        os.makedirs(apps, exist_ok=True)
        with open(os.path.join(apps, ICON_NAME + ".png"), "wb") as f:
            f.write(icon_png(size))
    scalable = os.path.join(folder, "scalable", "apps")
    os.makedirs(scalable, exist_ok=True)
    with open(os.path.join(scalable, ICON_NAME + ".svg"), "w") as f:
        f.write(drawn_svg(256) + "\n")
    print("wrote", folder)
