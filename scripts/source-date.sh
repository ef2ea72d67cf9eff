#!/bin/sh
# The time a release build stamps on what it makes (SOURCE_DATE_EPOCH, as
# reproducible-builds.org defines it): the one given, else the last commit's,
# else the newest entry of debian/changelog's, so that two builds of one
# source are the same bytes whoever builds them, wherever and whenever.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "$SOURCE_DATE_EPOCH"
elif git -C "$here" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$here" log -1 --format=%ct
else
  date -d "$(dpkg-parsechangelog -l "$here/debian/changelog" -S Date)" +%s
fi
