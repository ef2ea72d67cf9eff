"""What the Linux program's install tree holds, relative to its prefix."""
ICON_SIZES = (16, 32, 48, 64, 128, 256)
PROGRAM = "bin/zelq-conv"
DESKTOP_ENTRY = "share/applications/zelq-conv.desktop"
METAINFO = "share/metainfo/org.zelq.conv.metainfo.xml"


def icon(size):
    return "share/icons/hicolor/%dx%d/apps/zelq-conv.png" % (size, size)


FILES = {PROGRAM, DESKTOP_ENTRY, METAINFO} | {icon(size) for size in ICON_SIZES}
