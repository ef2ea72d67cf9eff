#!/usr/bin/python3
"""`catalogues_complete.py LUPDATE SOURCES FOLDER`: every catalogue in FOLDER (zelq-conv_<language>.ts) holds
every translatable text lupdate finds in the files SOURCES lists, each with a finished translation that keeps
its placeholders (%1, %2) and its keyboard accelerator, and no text the sources no longer have; the help
stays within 80 columns. Each catalogue is checked on a copy, brought up to date by lupdate exactly as `make
translations` brings it."""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

LANGUAGES = {"ja", "fr", "de", "es"}


def messages(catalogue):
    """(context, source) -> (translation element) of a catalogue."""
    found = {}
    for context in ElementTree.parse(catalogue).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            found[(name, message.findtext("source"))] = message.find("translation")
    return found


def problems(catalogue, updated):
    kept, current = messages(catalogue), messages(updated)
    for key in sorted(set(current) - set(kept)):
        yield "%s: %r in the context %s is missing (make translations adds it)" % (catalogue.name, key[1], key[0])
    for key in sorted(set(kept) - set(current)):
        yield "%s: %r in the context %s is no longer in the sources" % (catalogue.name, key[1], key[0])
    for (context, source), translation in sorted(current.items()):
        text = translation.text or ""
        where = "%s: %r in the context %s" % (catalogue.name, source, context)
        if translation.get("type") or not text.strip():
            yield "%s is not translated (%s)" % (where, translation.get("type") or "empty")
            continue
        if sorted(re.findall(r"%\d", source)) != sorted(re.findall(r"%\d", text)):
            yield "%s: the translation does not keep the placeholders: %r" % (where, text)
        if re.search(r"&\w", source) and not re.search(r"&\w|\(&\w\)", text):
            yield "%s: the translation has no keyboard accelerator: %r" % (where, text)
        if context == "Options" and any(len(line) > 80 for line in text.splitlines()):
            yield "%s: the help is wider than 80 columns" % where


def main(lupdate, sources_list, folder):
    sources = pathlib.Path(sources_list).read_text().split()
    catalogues = sorted(pathlib.Path(folder).glob("zelq-conv_*.ts"))
    found = {catalogue.stem.removeprefix("zelq-conv_") for catalogue in catalogues}
    failures = ["no catalogue for %s" % language for language in sorted(LANGUAGES - found)]
    with tempfile.TemporaryDirectory() as work:
        for catalogue in catalogues:
            updated = pathlib.Path(work) / catalogue.name
            shutil.copyfile(catalogue, updated)
            subprocess.run([lupdate, "-locations", "none", "-no-obsolete", "-silent"] + sources + ["-ts", str(updated)],
                           check=True)
            failures += problems(catalogue, updated)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
