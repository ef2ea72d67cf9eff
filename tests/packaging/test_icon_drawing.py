"""The larger icons are one design with the hand-drawn pixel maps of the Windows icon."""
import sys

from conftest import SOURCE_DIR
from png_image import read_png

sys.dont_write_bytecode = True  # nothing lands in the source tree
sys.path.insert(0, str(SOURCE_DIR / "resources"))
import hicolor_icon  # noqa: E402
import make_icon  # noqa: E402


def map_pixel(ch):
    if ch == make_icon.TRANSPARENT:
        return (0, 0, 0, 0)
    return tuple(make_icon.PALETTE[make_icon.COLOURS[ch]]) + (255,)


def test_drawing_at_32_pixels_matches_the_32_pixel_map(tmp_path):
    # The redrawn sizes come from shapes, the small ones from pixel maps: drawn at 32 pixels, the
    # shapes must give (nearly) the hand-drawn map, or the icons would differ between sizes.
    path = tmp_path / "drawn.png"
    path.write_bytes(hicolor_icon.drawn_png(32))
    _, _, rows = read_png(path)
    alike = sum(1 for y, line in enumerate(make_icon.ICON_32) for x, ch in enumerate(line)
                if max(abs(a - b) for a, b in zip(rows[y][x], map_pixel(ch))) < 64)
    assert alike / 32**2 > 0.93
