#!/bin/sh
# Runs a command (a test run) with a home, XDG folders and a TMPDIR of its
# own under out/test-env: whatever the programs under test, Wine, D-Bus, Qt
# or pytest keep there (settings, caches, a file chooser's history, runtime
# files), the user's home and /tmp stay as they were.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
root="$here/out/test-env"
for folder in home config data cache state runtime tmp; do
  mkdir -p "$root/$folder"
done
# A runtime folder is the user's alone (XDG Base Directory).
chmod 0700 "$root/runtime"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
  XDG_CACHE_HOME="$root/cache" XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/runtime" \
  TMPDIR="$root/tmp"
# No session of the user's is reached from the tests: its bus, its display
# and its Wayland compositor are the tests' own or none.
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY SWAYSOCK XDG_SESSION_TYPE
exec "$@"
