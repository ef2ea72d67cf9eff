"""Locales the tests run programs under, compiled where the tests need them: Debian ships only C.UTF-8
compiled."""

import os
import subprocess


def compiled(folder, name, charmap, as_name=None):
    """The locale `name` with the character set `charmap`, compiled into `folder` as `as_name` (by default
    NAME.CHARMAP) unless it is there already: its folder's name, for LC_ALL with LOCPATH=folder; None where
    localedef cannot make it."""
    as_name = as_name or f"{name}.{charmap}"
    target = os.path.join(folder, as_name)
    if not os.path.isfile(os.path.join(target, "LC_CTYPE")):
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["localedef", "-i", name, "-f", charmap, target], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300)
    return as_name if os.path.isfile(os.path.join(target, "LC_CTYPE")) else None
