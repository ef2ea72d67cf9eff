#!/bin/sh
# Mounts a 1 MiB tmpfs at out/small-disk for the full-disk tests and prints
# its path; prints nothing where mounting is not allowed (not root).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
disk="$here/out/small-disk"
mkdir -p "$disk"
if ! mountpoint -q "$disk"; then
  [ "$(id -u)" -eq 0 ] || exit 0
  mount -t tmpfs -o size=1m zelq-small-disk "$disk" 2>/dev/null || exit 0
fi
echo "$disk"
