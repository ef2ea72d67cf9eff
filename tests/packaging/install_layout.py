"""What the Linux program's install tree holds, relative to its prefix."""
ICON_SIZES = (16, 32, 48, 64, 128, 256)
PROGRAM = "bin/zelq-conv"
DESKTOP_ENTRY = "share/applications/zelq-conv.desktop"
METAINFO = "share/metainfo/org.zelq.conv.metainfo.xml"
MANUAL_PAGE = "share/man/man1/zelq-conv.1.gz"
# The manual page in each language of the program beside English, with its headings there.
TRANSLATED_MANUAL_PAGES = {
    "fr": ("NOM", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "CODE DE RETOUR", "FICHIERS", "ENVIRONNEMENT",
           "EXEMPLES"),
    "de": ("BEZEICHNUNG", "ÜBERSICHT", "BESCHREIBUNG", "OPTIONEN", "EXIT-STATUS", "DATEIEN",
           "UMGEBUNGSVARIABLEN", "BEISPIELE"),
    "es": ("NOMBRE", "SINOPSIS", "DESCRIPCIÓN", "OPCIONES", "ESTADO DE SALIDA", "ARCHIVOS", "ENTORNO",
           "EJEMPLOS"),
}


def manual_page(language):
    return "share/man/%s/man1/zelq-conv.1.gz" % language


COMPLETION = "share/bash-completion/completions/zelq-conv"
COPYRIGHT = "share/doc/zelq-conv/copyright"
CHANGELOG = "share/doc/zelq-conv/changelog.gz"
SCALABLE_ICON = "share/icons/hicolor/scalable/apps/zelq-conv.svg"


def icon(size):
    return "share/icons/hicolor/%dx%d/apps/zelq-conv.png" % (size, size)


FILES = {PROGRAM, DESKTOP_ENTRY, METAINFO, MANUAL_PAGE, COMPLETION, COPYRIGHT, CHANGELOG, SCALABLE_ICON} | \
    {icon(size) for size in ICON_SIZES} | {manual_page(language) for language in TRANSLATED_MANUAL_PAGES}
