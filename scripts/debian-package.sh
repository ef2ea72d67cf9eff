#!/bin/bash
# Builds the Debian source and binary packages with Debian's own tools
# (dpkg-buildpackage, debhelper) in a clean copy of the sources under
# out/debian, where they land: zelq-conv_<version>.dsc and .tar.xz, the
# .deb, its debug symbols, .buildinfo and .changes.
#
# The copy holds the files git tracks (every file but out/ outside a
# checkout), as they are in the working tree, with modes 0644, 0755 where
# executable, and the time of scripts/source-date.sh: two builds of one
# source give the same bytes whoever builds them, wherever, whenever and
# with whatever umask.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
version=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
SOURCE_DATE_EPOCH=$("$here/scripts/source-date.sh")
export SOURCE_DATE_EPOCH
umask 022

out="$here/out/debian"
tree="$out/zelq-conv-$version"
rm -rf "$out"
mkdir -p "$tree"

cd "$here"
if git rev-parse --git-dir >/dev/null 2>&1; then
  git ls-files -z
else
  find . -path ./out -prune -o -path ./.git -prune -o ! -type d -print0 | sed -z 's|^\./||'
fi | while IFS= read -r -d '' file; do
  [ -e "$file" ] || [ -L "$file" ] || continue # deleted, not yet committed
  mkdir -p "$tree/$(dirname "$file")"
  if [ -L "$file" ]; then
    cp -P "$file" "$tree/$file"
  elif [ -x "$file" ]; then
    install -m 0755 "$file" "$tree/$file"
  else
    install -m 0644 "$file" "$tree/$file"
  fi
done
find "$tree" -type d -exec chmod 0755 {} +
find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

cd "$tree"
dpkg-buildpackage -us -uc >"$out/build.log" 2>&1 || {
  tail -n 40 "$out/build.log" >&2
  echo "dpkg-buildpackage failed: see $out/build.log" >&2
  exit 1
}
ls "$out"/*.dsc "$out"/*.deb
