#!/bin/sh
# The full-disk tests' small file system, mounted for one test run only.
#   small-disk.sh mount DIR    mounts a 1 MiB tmpfs at DIR and, once it is
#                              mounted, marks it with the file DIR.mounted
#   small-disk.sh unmount DIR  unmounts it and removes the mark
# Mounting needs root: elsewhere nothing is mounted or marked, and the tests
# that need the disk skip. Neither command fails, so that a test run never
# stops for want of the disk.
set -u
action="${1:-}" disk="${2:-}"
[ -n "$disk" ] || { echo "usage: $0 mount|unmount DIR" >&2; exit 2; }
case "$action" in
  mount)
    rm -f "$disk.mounted"
    mkdir -p "$disk"
    if ! mountpoint -q "$disk"; then
      [ "$(id -u)" -eq 0 ] || exit 0
      mount -t tmpfs -o size=1m zelq-small-disk "$disk" 2>/dev/null || exit 0
    fi
    : >"$disk.mounted" ;;
  unmount)
    rm -f "$disk.mounted"
    if mountpoint -q "$disk"; then umount "$disk" 2>/dev/null || umount -l "$disk" 2>/dev/null; fi
    rmdir "$disk" 2>/dev/null ;;
  *) echo "usage: $0 mount|unmount DIR" >&2; exit 2 ;;
esac
exit 0
