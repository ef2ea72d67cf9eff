#!/bin/sh
# Runs a cross-built Windows program under Wine, in the project's own Wine
# prefix. 32-bit programs need the 32-bit Wine loader, which only runs where
# the kernel runs 32-bit Linux programs; 64-bit ones use the 64-bit loader.
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$here/out/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
case "$(file -b "$1")" in
  PE32+*)
    export WINELOADER=/usr/lib/wine/wine64
    exec /usr/lib/wine/wine64 "$@" ;;
  *)
    exec /usr/lib/wine/wine "$@" ;;
esac
