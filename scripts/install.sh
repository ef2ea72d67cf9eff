#!/bin/sh
# `install.sh DESTDIR PREFIX` installs the Linux program's release build
# (out/release) into DESTDIR/PREFIX, and notes in out/release/installed.txt
# every file it put there and every folder it made, for `make uninstall`.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
destdir=$1 prefix=$2
case $prefix in
  /*) ;;
  *) echo "PREFIX must be an absolute folder: '$prefix'" >&2; exit 1 ;;
esac
build="$here/out/release"
record="$build/installed.txt"
target="$destdir$prefix"

# What the install will put, relative to the prefix: from an install into
# a folder of its own first.
stage=$(mktemp -d "$build/stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
env -u DESTDIR cmake --install "$build" --prefix "$stage" >/dev/null
files=$(cd "$stage" && find . ! -type d | sed 's|^\./||' | sort)

# The folders it will make: every one on the way to a file not there yet.
made=$(printf '%s\n' "$files" | while IFS= read -r file; do
  folder=$(dirname "$file")
  while [ "$folder" != . ]; do
    [ -d "$target/$folder" ] || printf '%s\n' "$target/$folder"
    folder=$(dirname "$folder")
  done
done | sort -u)
# And the prefix itself, with every folder above it that is not there yet.
folder=$target
while [ ! -d "$folder" ]; do
  made=$(printf '%s\n%s' "$folder" "$made")
  folder=$(dirname "$folder")
done

# The folders it makes are 0755 whatever the umask of the one who installs
# (CMake makes them with mkdir, which a umask of 077 would leave 0700: a
# /usr/local/share nobody else could enter); the files have modes of their
# own.
umask 022
DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix" --strip
{
  printf '%s\n' "$files" | while IFS= read -r file; do printf 'file %s\n' "$target/$file"; done
  # The deepest first, so that each is empty when its turn comes.
  printf '%s\n' "$made" | sed '/^$/d' | sort -r | while IFS= read -r folder; do printf 'folder %s\n' "$folder"; done
} >"$record.part"
mv "$record.part" "$record"
