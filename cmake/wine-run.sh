#!/bin/sh
# Runs a Windows program (or one of Wine's own, such as wineboot) under
# Wine, in the project's own Wine prefix. 32-bit programs need the 32-bit
# Wine loader, which only runs where the kernel runs 32-bit Linux programs;
# everything else uses the 64-bit loader.
#
# Debian's Wine comes without the preloader that keeps free the addresses
# Wine needs. On x86-64 the kernel puts the 64-bit loader's heap anywhere in
# the gigabyte after the loader, now and then over the page where Wine maps
# the data it shares with every process (0x7ffe0000): that process then
# fails to start ("failed to map the shared user data"), and a program that
# started it sees CreateProcess fail. Without address randomization the
# heap follows the loader and the page stays free. The processes Wine
# starts inherit that. Where the system refuses it (a container's seccomp
# filter, say), the program runs as before.
#
# The one place that knows how the project's Windows programs run under
# Wine: the loader each needs, the environment, Windows' name of a path.
#   wine-run.sh PROGRAM ARGUMENT...   runs PROGRAM
#   wine-run.sh --loader PROGRAM|32   prints the loader PROGRAM (or a 32-bit
#                                     program) needs; fails where it cannot run
#   wine-run.sh --path PATH           prints PATH as Windows names it
here=$(cd "$(dirname "$0")/.." && pwd)

loader_of() {
  case "$1" in
    32) echo /usr/lib/wine/wine ;;
    *) case "$(file -b "$1" 2>/dev/null)" in
         "PE32 "*) echo /usr/lib/wine/wine ;;
         *) echo /usr/lib/wine/wine64 ;;
       esac ;;
  esac
}

case "${1:-}" in
  --loader)
    loader=$(loader_of "${2:-}")
    # 32-bit Wine starts only where the kernel runs 32-bit Linux programs.
    "$loader" --version >/dev/null 2>&1 || exit 1
    echo "$loader"
    exit 0 ;;
  --path)
    # Wine shows this machine's root as drive Z:.
    printf 'Z:%s\n' "$(printf '%s' "${2:-}" | tr / '\\')"
    exit 0 ;;
esac

export WINEPREFIX="${WINEPREFIX:-$here/out/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
fixed=""
setarch -R true 2>/dev/null && fixed="setarch -R"
loader=$(loader_of "$1")
[ "$loader" = /usr/lib/wine/wine ] || export WINELOADER="$loader"
exec $fixed "$loader" "$@"
