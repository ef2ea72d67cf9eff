#!/bin/sh
# Removes what the last `make install` put (out/release/installed.txt):
# its files, then the folders it made, where they are empty.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
record="$here/out/release/installed.txt"
if [ ! -f "$record" ]; then
  echo "Nothing to remove: no $record (make install writes it)."
  exit 0
fi
while IFS= read -r line; do
  kind=${line%% *} path=${line#* }
  case $kind in
    file)
      if [ -f "$path" ] || [ -L "$path" ]; then rm -f -- "$path" && echo "Removed $path"; fi ;;
    folder)
      if [ -d "$path" ] && rmdir -- "$path" 2>/dev/null; then echo "Removed $path/"; fi ;;
  esac
done <"$record"
rm -f -- "$record"
